#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Mailing List Encryption": sets, changes or removes the database password.
class TdlgDatabasePassword : public QDialog {
  Q_OBJECT
public:
  explicit TdlgDatabasePassword(QWidget* Parent = nullptr);

  void SetCurrentPassword(const QString& Password);
  // The result: the password to encrypt with, '' for none.
  QString NewPassword() const { return fNewPassword; }
  // Asks for the confirmation of a new password (default: the password
  // prompt in confirm mode); false when cancelled.
  std::function<bool(QString& Password)> AskConfirmation;

  void btnOKClick();

  QCheckBox* chkPassword;
  QLabel *lblPassword, *lblEncryption;
  QLineEdit *edtDatabasePassword, *edtEncryption;
  QPushButton *btnOK, *btnCancel;

private:
  void UpdateEnabled();

  QString fCurrentPassword;
  QString fNewPassword;
};

// Shows the window; on OK NewPassword is the password to encrypt with ('' none).
bool ShowDatabasePasswordDialog(QWidget* Owner, const QString& CurrentPassword, QString& NewPassword);
