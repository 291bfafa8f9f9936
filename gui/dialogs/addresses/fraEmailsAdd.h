#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "importexport/ImportContext.h"

struct TImportFileOptions;

class QMenu;
class TdmML;
class TManualEntryAckCheckboxes;
class TXjvCheckTreeViewComboBox;
struct TAutomatedMessages;
struct TDoubleOptInSettings;

namespace Ui {
class TfraEmailsAdd;
}

// What "Add/Remove Addresses" needs of the program.
struct TProcessAddressesHost {
  TdmML& DM;
  TImportSettings ImportSettings;
  int EmailSoftware = 0;                      // [Settings] EmailSoftware
  bool AlwaysShowProcessingFailures = false;  // [Settings] AlwaysShowProcessingFailures
  TAutomatedMessages* Automated = nullptr;    // the remembered acknowledgement box
  TDoubleOptInSettings* OptIn = nullptr;      // the remembered confirmation box
  // The main window's current groups for adding (true) or removing.
  std::function<QString(bool Adding)> CurrentGroups;
  // The main window remembers the groups last used for adding or removing.
  std::function<void(bool Adding, const QString& Groups)> RememberGroups;
  // "Show as Selection": the main window filters its grid to the lines' addresses.
  std::function<bool(const QStringList& Lines)> ShowAddressesAsSelection;
  // The import run (ImportFile unless a test replaces it).
  std::function<int(TImportContext&, const QStringList&, const TImportFileOptions&)> Import;
};

// The frame of "Add/Remove Addresses": the addresses, one a line, what to
// do with them, the groups or the kind of failure, and the processing.
class TfraEmailsAdd : public QWidget {
  Q_OBJECT
public:
  TfraEmailsAdd(const TProcessAddressesHost& Host, QWidget* Parent = nullptr);
  ~TfraEmailsAdd() override;

  void SetHeading(const QString& Heading);
  // The opener's per-entry lists; Keys switches categories mode on unless
  // CategoriesMode is false (details without categories).
  void SetEntryLists(const QStringList* Groups, const QStringList* Details, const QStringList* Keys,
                     bool CategoriesMode = true);
  void AppendAddresses(const QStringList& Addresses);
  QStringList Lines() const;
  int Action() const;
  void SetAction(int Action);
  QString GroupText() const;
  void SetGroupText(const QString& Text);
  TXjvCheckTreeViewComboBox& GroupCombo() { return *cmbGroups; }
  // The paste of the opener: false when the clipboard held nothing.
  bool PasteSequence();
  // Loads a file into the editor; false when it found no address.
  bool ImportFromFile();
  // OK: true when the addresses were processed.
  bool ProcessAddressList();
  void ActionChange();
  void GroupTextChange();
  QMenu* GetFromMenu() const { return fGetFrom; }
  // Creates a group and chooses it in the group combo.
  void AddNewGroupToCombo();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void EditorChange();
  void SetupAckBoxes();

  std::unique_ptr<Ui::TfraEmailsAdd> ui;
  const TProcessAddressesHost& fHost;
  TXjvCheckTreeViewComboBox* cmbGroups = nullptr;
  QMenu* fGetFrom = nullptr;
  std::unique_ptr<TManualEntryAckCheckboxes> fBoxes;
  QStringList fEntryGroups, fEntryDetails, fEntryKeys;
  bool fHasEntryLists = false;
  bool fCategories = false;
};
