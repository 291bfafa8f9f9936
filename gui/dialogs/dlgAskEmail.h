#pragma once

#include <QDialog>

#include "foundation/SmtpAddress.h"

class QLabel;
class QLineEdit;

// "Specify E-mail Address": one name (optional) and address. OK refuses an
// empty address and asks before keeping one that fails the address check.
class TdlgAskEmail : public QDialog {
  Q_OBJECT
public:
  explicit TdlgAskEmail(QWidget* Parent = nullptr);

  void SetMessage(const QString& Message);
  void SetAddress(const TSmtpAddress& Address);
  TSmtpAddress Address() const;

  void accept() override;

private:
  QLabel* lblMessage;
  QLineEdit* edtName;
  QLineEdit* edtEmail;
};

// The address check without restrictions, by the program's settings.
bool IsAcceptableAddress(const TSmtpAddress& Address);

// Shows the dialog with Message over Address; on OK Address takes the typed
// name and e-mail and the result is true, except for a restricted address,
// which gets an error box and false.
bool AskEmailAddress(QWidget* Owner, const QString& Message, TSmtpAddress& Address);
