#include "gui/importexport/dlgPDFProperties.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

TdlgPDFProperties::TdlgPDFProperties(QWidget* Parent, const QString& Title, const QString& Author,
                                     const QString& Subject)
    : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgPDFProperties"));
  setWindowTitle(QStringLiteral("PDF Document Properties"));
  auto* form = new QFormLayout(this);
  const auto edit = [this, form](const char* Name, const QString& Caption, const QString& Text) {
    auto* e = new QLineEdit(Text, this);
    e->setObjectName(QString::fromLatin1(Name));
    form->addRow(Caption, e);
    return e;
  };
  edtTitle = edit("edtTitle", QStringLiteral("&Title:"), Title);
  edtAuthor = edit("edtAuthor", QStringLiteral("&Author:"), Author);
  edtSubject = edit("edtSubject", QStringLiteral("&Subject:"), Subject);
  btnButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnButtons->setObjectName(QStringLiteral("btnButtons"));
  connect(btnButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(btnButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(btnButtons);
  setMinimumWidth(360);
}
