#pragma once

#include <QDialog>

#include "incoming/setup/FolderTaskRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TSchemaCombo;
class TXjvCheckTreeViewComboBox;
class TdmML;
class TRetrievalAccounts;

// "Folder Processing Task": what a folder task does with the messages of a
// mail-client folder and with each message afterwards.
class TdlgFolderProcessingTaskEdit : public QDialog {
  Q_OBJECT
public:
  TdlgFolderProcessingTaskEdit(TdmML* DM, TRetrievalAccounts& Accounts, const TFolderTaskForm& Form,
                               QWidget* Parent = nullptr);

  // The state of the controls.
  TFolderTaskForm Form() const;
  // The task as accepted by OK (groups replaced by the action's rules).
  const TFolderTaskForm& Accepted() const { return fForm; }
  // The task's name as the controls stand (rebuilt on every change).
  const QString& DisplayName() const { return fDisplayName; }
  // The OK checks; accepts the dialog when they pass.
  void btnOKClick();
  void btnExportSettingsClick();

  QComboBox* cmbProcessFolder;
  QPushButton* btnSelectProcessFolder;
  QComboBox* cmbAction;
  QLabel* lblGroup;
  TXjvCheckTreeViewComboBox* cmbGroup;
  QPushButton* btnNewGroup;
  QComboBox* cmbBounceType;
  QCheckBox* chkfrom;
  QCheckBox* chkRecipients;
  QCheckBox* chkbody;
  QCheckBox* chkAttachments;
  QLabel* lblWebFormFormat;
  TSchemaCombo* cmbWebFormFormat;
  QPushButton* btnWebFormFormat;
  QPushButton* btnExportSettings;
  QRadioButton* rdbAPMNothing;
  QRadioButton* rdbAPMDelete;
  QRadioButton* rdbAPMMove;
  QComboBox* cmbMoveProcessed;
  QPushButton* btnSelectMoveProcessed;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

private:
  void ActionChanged();
  void UpdateCaption();
  void FillGroups();

  TdmML* fDM;
  TRetrievalAccounts& fAccounts;
  TFolderTaskForm fForm;  // the loaded task; the export settings live here
  QString fDefaultGroup;
  QString fDisplayName;
};

// Edits the task of Section in TaskFile: IsNew false loads it, IsNew with
// SourceSection clones that task, IsNew without starts from the defaults.
// True when the task was written.
bool EditFolderProcessingTask(QWidget* Owner, const QString& TaskFile, const QString& Section,
                              const QString& SourceSection, bool IsNew);
