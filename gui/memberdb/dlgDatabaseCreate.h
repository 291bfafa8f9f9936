#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TCreateFolderProposal;

// "Create Mailing List Database": the name, the folder (proposed from the
// name until the user edits it), own settings and an optional password.
class TdlgDatabaseCreate : public QDialog {
  Q_OBJECT
public:
  explicit TdlgDatabaseCreate(QWidget* Parent = nullptr);
  ~TdlgDatabaseCreate() override;

  QString DatabaseName() const;
  QString Folder() const;
  // '' unless the password box is checked.
  QString Password() const;
  bool FolderTyped() const;

  void btnDBPathClick();
  void btnOKClick();

  QLineEdit *edtDatabaseName, *edtDBPath, *edtDatabasePassword;
  QPushButton *btnDBPath, *btnOK, *btnCancel;
  QCheckBox *chkEachDBHasOwnSettings, *chkPassword;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  std::unique_ptr<TCreateFolderProposal> fProposal;
};

// Shows the window; on OK the folder (made when missing), name and password.
bool ShowDatabaseCreateDialog(QWidget* Owner, QString& Folder, QString& Name, QString& Password);
