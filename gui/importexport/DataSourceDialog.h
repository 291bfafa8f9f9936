#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLineEdit;

// Asks for an ODBC connection string. The password is typed into a field
// of its own that masks it, and joined to the string as "PWD=" on OK.
class TdlgDataSource final : public QDialog {
  Q_OBJECT
public:
  explicit TdlgDataSource(QWidget* Parent = nullptr);

  // Fills the fields from a connection string (its password into the
  // password field).
  void SetConnectionString(const QString& Text);
  // The connection string with the password, when one is typed.
  QString ConnectionString() const;

  QLineEdit* edtConnectionString;
  QLineEdit* edtPassword;
  QDialogButtonBox* Buttons;
};

// The connection string without its password keys, and the password they
// held ('' when none).
QString SplitConnectionPassword(const QString& Text, QString& Password);
// Text with ";PWD=" and the password appended (braced when it needs it);
// Text alone for an empty password.
QString JoinConnectionPassword(const QString& Text, const QString& Password);

// Shows the dialog on Current; true with the new string in Result on OK.
bool PromptForConnectionString(QWidget* Parent, const QString& Current, QString& Result);
