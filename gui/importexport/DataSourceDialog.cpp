/*
 * Lets the user edit an ODBC connection string with the password kept apart from the rest.
 * SetConnectionString splits the string into the two fields, and ConnectionString joins them again
 * after OK. Splitting and joining must agree on the brace rules, or a password with special
 * characters would change on its way through the dialog.
 */
#include "gui/importexport/DataSourceDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

// Walks the text part by part. "DSN=Members;PWD={a;b}}c};UID=admin" returns
// "DSN=Members;UID=admin" and sets Password to "a;b}c". When several password keys occur, the last
// one wins.
QString SplitConnectionPassword(const QString& Text, QString& Password) {
  Password.clear();
  QStringList kept;
  // Braced values may hold ";" (a "}" in them is doubled).
  static const QRegularExpression kPart(QStringLiteral("\\s*([^=;]*?)\\s*=\\s*(\\{(?:[^}]|\\}\\})*\\}|[^;]*)\\s*(?:;|$)"));
  qsizetype pos = 0;
  while (pos < Text.size()) {
    const QRegularExpressionMatch m = kPart.match(Text, pos, QRegularExpression::NormalMatch,
                                                  QRegularExpression::AnchorAtOffsetMatchOption);
    // An empty match would leave pos where it is and loop forever, so it is handled like no match,
    // which moves past the next ";".
    if (!m.hasMatch() || m.capturedLength() == 0) {
      // Not "key=value": kept as it stands.
      const qsizetype end = Text.indexOf(u';', pos);
      const QString piece = Text.mid(pos, end < 0 ? -1 : end - pos).trimmed();
      if (!piece.isEmpty()) kept << piece;
      pos = end < 0 ? Text.size() : end + 1;
      continue;
    }
    const QString key = m.captured(1);
    QString value = m.captured(2);
    if (key.compare(QStringLiteral("PWD"), Qt::CaseInsensitive) == 0 ||
        key.compare(QStringLiteral("Password"), Qt::CaseInsensitive) == 0) {
      // Only the password loses its braces; other values are kept with theirs, so
      // "DRIVER={SQLite3}" survives unchanged.
      if (value.startsWith(u'{') && value.endsWith(u'}')) value = value.mid(1, value.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
      Password = value;
    } else if (!key.isEmpty()) {
      kept << key + u'=' + value;
    }
    pos = m.capturedEnd();
  }
  return kept.join(u';');
}

QString JoinConnectionPassword(const QString& Text, const QString& Password) {
  if (Password.isEmpty()) return Text;
  QString value = Password;
  // Outer spaces need braces as much as ";" does, since the split trims around values. "a;b}c"
  // becomes "{a;b}}c}".
  if (value.contains(u';') || value.contains(u'{') || value.contains(u'}') || value != value.trimmed())
    value = u'{' + value.replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}';
  QString text = Text.trimmed();
  // Avoids a doubled separator: "DSN=Members;" and "DSN=Members" both give "DSN=Members;PWD=...".
  if (!text.isEmpty() && !text.endsWith(u';')) text += u';';
  return text + QStringLiteral("PWD=") + value;
}

TdlgDataSource::TdlgDataSource(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgDataSource"));
  setWindowTitle(QStringLiteral("Data Source"));
  auto* layout = new QVBoxLayout(this);
  auto* hint = new QLabel(QStringLiteral("Enter the ODBC connection string of the data source, for example "
                                         "\"DSN=Members;UID=admin\" or \"DRIVER={SQLite3};Database=/home/me/members.db\"."),
                          this);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  auto* form = new QFormLayout;
  edtConnectionString = new QLineEdit(this);
  edtConnectionString->setObjectName(QStringLiteral("edtConnectionString"));
  edtConnectionString->setMinimumWidth(420);
  form->addRow(QStringLiteral("&Connection string:"), edtConnectionString);
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  edtPassword->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("&Password:"), edtPassword);
  layout->addLayout(form);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  Buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // OK needs a connection string that is more than blanks; a password alone does not enable it.
  auto updateOk = [this] { Buttons->button(QDialogButtonBox::Ok)->setEnabled(!edtConnectionString->text().trimmed().isEmpty()); };
  connect(edtConnectionString, &QLineEdit::textChanged, this, updateOk);
  // The box starts empty without having sent textChanged, so the first state is set by hand.
  updateOk();
}

void TdlgDataSource::SetConnectionString(const QString& Text) {
  QString password;
  // The split fills password while this line runs, so the password field has to be set after it.
  edtConnectionString->setText(SplitConnectionPassword(Text, password));
  edtPassword->setText(password);
}

QString TdlgDataSource::ConnectionString() const {
  return JoinConnectionPassword(edtConnectionString->text().trimmed(), edtPassword->text());
}

bool PromptForConnectionString(QWidget* Parent, const QString& Current, QString& Result) {
  TdlgDataSource dialog(Parent);
  dialog.SetConnectionString(Current);
  // On Cancel, Result keeps what the caller had in it.
  if (dialog.exec() != QDialog::Accepted) return false;
  Result = dialog.ConnectionString();
  return true;
}
