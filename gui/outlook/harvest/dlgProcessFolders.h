#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

#include "outlook/OutlookFolderTree.h"
#include "outlook/harvest/HarvestWizardRules.h"
#include "outlook/harvest/OE5Store.h"
#include "outlook/processing/AddressCollection.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TfraEmailsAdd;
struct TProcessAddressesHost;

namespace Ui {
class TdlgProcessFolders;
}

// What the harvesting wizard reads and sets of the program.
struct THarvestWizardHost {
  int EmailSoftware = 1;                              // [Settings] EmailSoftware
  QString* DefaultAddressRetrievalFields = nullptr;   // [Defaults] DefaultAddressRetrievalFields
  bool* ProcessOnlyPrimaryAddress = nullptr;          // [Settings] ProcessOnlyPrimaryAddress
  QString OE5StoreFolder;                             // the old mail store's folder
  QString EudoraDataFolder;                           // the nickname books' data folder
  QString ContactsFolder;                             // the contact files' folder
  QString ProfileName, ProfilePassword;               // the Simple MAPI log-on
  const TProcessAddressesHost* Addresses = nullptr;  // the second page's frame; null: no second page
  std::function<void()> SaveDatabase;                 // when the wizard closes
};

// "Check Outlook for Messages": collects addresses from the mode's source
// and shows them on its second page in the add-and-remove frame. The
// collected list and the detail lists live as long as the wizard.
class TdlgProcessFolders : public QDialog {
  Q_OBJECT
public:
  explicit TdlgProcessFolders(const THarvestWizardHost& Host, QWidget* Parent = nullptr);
  ~TdlgProcessFolders() override;

  // Set before the wizard shows or StartRetrieval runs.
  void SetMode(THarvestMode Mode) { fMode = Mode; }
  THarvestMode Mode() const { return fMode; }
  void SetEntryIDs(const QStringList& EntryIDs) { fEntryIDs = EntryIDs; }
  // Without the second page "Next" closes the wizard with OK.
  void SetSecondPage(bool SecondPage) { fSecondPage = SecondPage && fHost.Addresses; }

  // The address-book modes read their source; the others fill the folder
  // tree. False when the reading failed or was cancelled.
  bool StartRetrieval();
  const QStringList& Addresses() const { return fAddresses; }
  const TAddressDetailLists& Details() const { return fDetails; }
  bool ContactsChosen() const { return fContacts; }

  void btnNextClick();
  void btnPreviousClick();
  void btnFinishClick();
  void trvOLFoldersClick();

  QStackedWidget* pgcWiz;
  QLabel* lblHeading;
  QLabel* lblFolder;
  QTreeWidget* trvOLFolders;
  QCheckBox* chkIncludeSubfolders;
  QWidget* pnlRetrieveFrom;
  QCheckBox* chkSender;
  QCheckBox* chkRecipients;
  QCheckBox* chkBody;
  QCheckBox* chkAttachments;
  QCheckBox* chkPrimaryOnly;
  TfraEmailsAdd* EmailsAddFrame = nullptr;
  QPushButton* btnPrevious;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  QPushButton* btnFinish;

public slots:
  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void FormShow();
  void ShowInboxTree(const QString& RootText);
  void FillOutlookTree();
  void FillOE5Tree();
  void UpdateCaption();
  TAddressSources Sources() const;
  void SetSources(const TAddressSources& S);
  bool ProcessNode(QTreeWidgetItem* Item);
  bool ReadInbox();
  void trvOLFoldersExpanded(QTreeWidgetItem* Item);

  std::unique_ptr<Ui::TdlgProcessFolders> ui;
  const THarvestWizardHost& fHost;
  THarvestMode fMode = THarvestMode::OutlookFolder;
  bool fSecondPage = false;
  bool fContacts = false;
  bool fShown = false;
  QStringList fEntryIDs;
  QStringList fAddresses;
  TAddressDetailLists fDetails;
  TOutlookFolderTree fTree;
  QList<TOE5FolderInfo> fOE5Folders;
};
