#pragma once

#include <QDialog>

#include <vector>

#include "foundation/StopDeliveryConditions.h"
#include "incoming/setup/TaskListRules.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TLinkLabel;

// "Tasks": one list of automatic tasks (folder tasks, responder rules or
// delayed messages): add, clone, edit, delete, rename, tick and run them.
class TdlgTaskListEdit : public QDialog {
  Q_OBJECT
public:
  TdlgTaskListEdit(TTaskListKind Kind, const QString& TaskFile, const QString& DefaultAddress,
                   const QString& GroupName, const QString& Title, const QString& BaseName, QWidget* Parent = nullptr);

  // Reads the entries again and selects Section ('' keeps the row).
  void Reload(const QString& Section = QString());
  // The section of the selected entry ('' none).
  QString SelectedSection() const;
  void btnAddClick(bool Clone);
  void btnEditClick();
  void btnDeleteClick();
  void RenameSelected();
  void SetAllChecked(bool Checked);
  void btnOKClick();
  void RunClick();
  bool SaveList();

  QLabel* lblHeading;
  QLabel* lblNote;
  QListWidget* lvTasks;
  QPushButton* btnAdd;
  QPushButton* btnClone;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QPushButton* btnSelectAll;
  QPushButton* btnDeselectAll;
  TLinkLabel* lnkRun;
  QCheckBox* chkSendAcknowledgements;
  QCheckBox* chkSendDoubleOptIn;
  QLabel* lblStopConditions;
  QPushButton* btnStopConditions;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

private:
  bool EditEntry(const QString& Section, const QString& Source, bool IsNew);
  std::vector<TTaskListEntry> CheckedEntries() const;
  void RunRule(const QString& Section);
  void RunDelayed(const QString& Section);
  bool NeedSelection() const;

  TTaskListKind fKind;
  QString fFile;
  QString fDefaultAddress;
  QString fGroup;
  QString fTitle;
  QString fBaseName;
  TTaskListTexts fTexts;
  std::vector<TTaskListEntry> fEntries;  // in list order
  TStopDeliveryConditions fStops;        // delayed lists
};

// Opens the list of one kind over TaskFile; True when closed with OK.
bool EditTaskList(TTaskListKind Kind, const QString& TaskFile, const QString& DefaultAddress, const QString& GroupName,
                  const QString& Title, const QString& BaseName, QWidget* Owner = nullptr);
