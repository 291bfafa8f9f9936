#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

#include "foundation/SmtpAddress.h"
#include "tasks/RecipientCount.h"
#include "tasks/RecipientSourceFilter.h"
#include "tasks/RecipientTexts.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class IPreviewRecipients;
class TdmML;

// The addresses the recipients dialog shows and hands back for an e-mail.
struct TSendRecipientAddresses {
  bool ToEnabled = false;
  TSmtpAddress To;
  TSmtpAddress Sender;
  bool SenderEnabled = false;
  TSmtpAddress Bcc;
  bool BccEnabled = false;
  TSmtpAddress Cc;
  bool CcEnabled = false;
};

// "Message Recipients": who receives a message (a source with its
// exclusions) and, for e-mail, the displayed To address, a sender override
// and one Cc and one Bcc address. It counts, describes and walks the
// recipients and fills the send list of a task from them. The main window's
// state comes through SendRecipientsHost().
class TdlgSendRecipients : public QDialog {
  Q_OBJECT
public:
  explicit TdlgSendRecipients(QWidget* Owner);
  // Puts back the member table's filter and index and writes the exclusion
  // options back.
  ~TdlgSendRecipients() override;

  // Message type 1 e-mail, 2 SMS, 3 letters; Changed runs after every
  // change of source, group selection, custom list or file.
  void Initialize(int MessageType, std::function<void()> Changed);
  int MessageType() const { return fMessageType; }

  // Source code 0 to 4 (the top bit of the code is ignored).
  int GetRecipientSource() const;
  void SetRecipientSource(int Code);

  // Shows the dialog modally with the e-mail settings group; Addresses
  // comes back with what is enabled and chosen.
  void Execute(TSendRecipientAddresses& Addresses);
  // Shows it with the four addresses disabled (SMS, letters).
  void ExecuteRecipientsOnly();

  void CalculateRecipientCount(int& Count, bool& Estimated);
  int GetRecipientCount();
  QString GetRecipientsCaption(bool LongForm);
  QString GetGroupFilterText() const;
  QString GetSelectedGroups() const;
  QString GetGroupsOrAllGroups() const;
  bool IsShowingSelectedGroups() const;
  int GetExcludeDays() const;
  bool CanBuildRecipientsLater() const;
  // One more administrator message on the addressed groups' counters.
  void IncrementGroupSentCounts();
  void CheckSourceFileChanged();
  bool EditRecipientFile(bool ShowOKCancel);
  // Orders the member table for the send order; the index found at creation
  // comes back when the dialog goes.
  void SortMembersForSending(int SendOrder);

  // The recipient walk (previews, letters, SMS).
  bool FirstRecipient();
  bool NextRecipient();
  bool PriorRecipient();
  bool LastRecipient();
  bool IsFirstRecipient();
  bool IsLastRecipient();
  bool FindRecipient(const QString& Text);
  int CurrentIndex() const { return fIndex; }
  // The current recipient; with CheckExclusion Reason gets the exclusion
  // code (TExclusionReason). False after an error, which is shown. With
  // AskUnknownFields a name of Names that is no member field is asked about.
  bool GetCurrentRecipient(const QStringList& Names, QString& Address, bool CheckExclusion, int& Reason,
                           QStringList& Values, QString& DisplayName, bool AskUnknownFields = false);
  // The walk as the message preview steps through it.
  IPreviewRecipients& PreviewRecipients();

  // Fills the send list (Which as GetSendListTable takes it): the number of
  // recipients in it, or -1.
  int BuildRecipientList(bool Personalized, const QStringList& Fields, int SendOrder, int SendingLogID,
                         int Which = 0);

  QStringList CustomList() const { return fCustomList; }
  void SetCustomList(const QStringList& Lines);
  QStringList ExclusionList() const { return fExclusionList; }
  void SetExclusionList(const QStringList& Lines);
  // The closing checks of "Close": the To-address question and the address
  // checks, then the source questions. False keeps the dialog open.
  bool CanClose();
  const TRecipientCountCache& CountCache() const { return fCountCache; }

  // Components.
  QGroupBox* grpRecipients;
  QRadioButton* rdbRecipientsAllDB;
  QRadioButton* rdbRecipientsCurrentDBFilter;
  QRadioButton* rdbRecipientsLoadFromFile;
  QRadioButton* rdbRecipientsSpecified;
  QRadioButton* rdbRecipientsCheckedInDB;
  QPushButton* btnSelectGroups;
  QPushButton* btnSpecifyFile;
  QPushButton* btnSpecifyAddresses;
  QLabel* lblRecipientCount;
  QGroupBox* grpExclusions;
  QCheckBox* chkExcludeUnsubscribedAddresses;
  QCheckBox* chkLastDays;
  QSpinBox* spnLastDays;
  QCheckBox* chkExcludeMembersWithoutAddresses;
  QPushButton* btnExcludedAddresses;
  QGroupBox* grpEmailSettings;
  QComboBox* cmbToAddress;
  QPushButton* btnToAddress;
  QCheckBox* chkSenderAddress;
  QComboBox* cmbSenderAddress;
  QPushButton* btnSenderAddress;
  QCheckBox* chkCcAddress;
  QComboBox* cmbCcAddress;
  QPushButton* btnCcAddress;
  QCheckBox* chkBccAddress;
  QComboBox* cmbBccAddress;
  QPushButton* btnBccAddress;
  QPushButton* btnClose;
  QPushButton* btnHelp;

  // Handlers, public so that tests and the callers can drive them.
  void rdbRecipientsClick();
  void btnSelectGroupsClick();
  void btnSpecifyAddressesClick();
  void btnExcludedAddressesClick();
  void btnSpecifyFileClick();
  void btnCloseClick();

protected:
  void showEvent(QShowEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

private:
  class TWalkPreview;
  TdmML* Database() const;
  TRecipientSelection Selection() const;
  void UpdateButtons();
  void UpdateAddressControls();
  void UpdateCount();
  void ExclusionChanged();
  void SourceChanged(bool Ask);
  void Changed();
  int WalkCount();
  bool MoveWalkTo(int Index);
  QRadioButton* SourceButton(int Source) const;
  void WriteExclusionOptions();
  bool CheckAddressCombo(QCheckBox* Box, QComboBox* Combo, TSmtpAddress& Address);

  int fMessageType = 1;
  std::function<void()> fChanged;
  QStringList fCustomList;
  QStringList fExclusionList;
  int fIndex = 0;
  int fSource = 0;
  bool fShowAddresses = false;
  bool fShowCheckedAnyway = false;
  TRecipientCountCache fCountCache;
  TRecipientSourceFilter fFilter;
  QString fSavedIndex;       // the member table's index at creation
  bool fIndexChanged = false;
  std::unique_ptr<TWalkPreview> fPreview;
};
