/*
 * Fills three line edits with the given texts and closes through the button box; nothing is
 * written back, so the edited texts are to be read from the public edits.
 */
#include "gui/importexport/dlgPDFProperties.h"

#include <QDialogButtonBox>
#include <QLineEdit>

#include "ui_dlgPDFProperties.h"

TdlgPDFProperties::TdlgPDFProperties(QWidget* Parent, const QString& Title, const QString& Author,
                                     const QString& Subject)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgPDFProperties>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgPDFProperties"));
  edtTitle = ui->edtTitle;
  edtAuthor = ui->edtAuthor;
  edtSubject = ui->edtSubject;
  btnButtons = ui->btnButtons;
  edtTitle->setText(Title);
  edtAuthor->setText(Author);
  edtSubject->setText(Subject);
  connect(btnButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(btnButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setMinimumWidth(360);
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
TdlgPDFProperties::~TdlgPDFProperties() = default;
