#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Specify Password": one database password, masked until the toggle is
// released; in confirm mode it asks for the new password again.
class TdlgAskPassword : public QDialog {
  Q_OBJECT
public:
  explicit TdlgAskPassword(QWidget* Parent = nullptr);

  void SetConfirmMode(bool Confirm);
  QString Password() const;
  void btnOKClick();

  QLabel* lblPassword;
  QLineEdit* edtPassword;
  QToolButton* SpeedButton1;
  QPushButton *btnOK, *btnCancel;
};

// Shows the prompt (Mode 1: the confirmation); on OK Password takes the text.
bool ShowAskPasswordDialog(QWidget* Owner, QString& Password, int Mode);
