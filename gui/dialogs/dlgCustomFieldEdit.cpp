#include "gui/dialogs/dlgCustomFieldEdit.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <exception>

#include "dialogs/CustomFieldRules.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/CustomFields.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "ui_dlgCustomFieldEdit.h"

QIcon CustomFieldTypeIcon(int Type) {
  QStyle* style = QApplication::style();
  switch (Type) {
    case cftNumber: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case cftDate: return style->standardIcon(QStyle::SP_FileDialogInfoView);
    case cftCheckbox: return style->standardIcon(QStyle::SP_DialogApplyButton);
    default: return style->standardIcon(QStyle::SP_FileIcon);
  }
}

TdlgCustomFieldEdit::TdlgCustomFieldEdit(TdmML& DM, bool EditMode, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgCustomFieldEdit>()), fDM(DM), fEditMode(EditMode) {
  ui->setupUi(this);
  for (int type : {cftText, cftNumber, cftDate, cftCheckbox})
    ui->cmbFieldType->addItem(CustomFieldTypeIcon(type), GetCustomFieldTypeName(type), type);
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgCustomFieldEdit::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  if (EditMode) {
    setWindowTitle(QStringLiteral("Edit Custom Field"));
    ui->lblHeading->setText(QStringLiteral("Edit Custom Field:"));
    TLORNEXTable& list = *DM.tblCustomFieldList;
    fRememberedName = list.FieldByName("Name")->AsString();
    fFieldID = list.FieldByName("Index")->AsInteger();
    ui->edtFieldName->setText(fRememberedName);
    const int at = ui->cmbFieldType->findData(list.FieldByName("Type")->AsInteger());
    ui->cmbFieldType->setCurrentIndex(at < 0 ? 0 : at);
    ui->memDescription->setPlainText(list.FieldByName("Description")->AsString());
  } else {
    setWindowTitle(QStringLiteral("Create Custom Field"));
    ui->lblHeading->setText(QStringLiteral("Create Custom Field:"));
  }
}

TdlgCustomFieldEdit::~TdlgCustomFieldEdit() = default;

QString TdlgCustomFieldEdit::FieldName() const { return ui->edtFieldName->text().trimmed(); }

int TdlgCustomFieldEdit::FieldType() const { return ui->cmbFieldType->currentData().toInt(); }

bool TdlgCustomFieldEdit::Save() {
  const QString name = FieldName();
  if (!CheckCustomFieldName(fDM, name, fRememberedName)) return false;
  const QString description = ui->memDescription->toPlainText();
  if (!fEditMode) {
    fFieldID = CreateCustomField(fDM, name, FieldType(), description);
    if (fFieldID > 0) return true;
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered creating your custom field: ") + name,
                    TMessageButtons::OK, this);
    return false;
  }
  TLORNEXTable& list = *fDM.tblCustomFieldList;
  try {
    list.Edit();
    list.FieldByName("Name")->SetAsString(name);
    list.FieldByName("Type")->SetAsInteger(FieldType());
    list.FieldByName("Description")->SetAsString(description);
    list.Post();
    ClearCustomFieldCaches();
    return true;
  } catch (const std::exception& E) {
    try {
      list.Cancel();
    } catch (...) {
    }
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered modifying your custom field: ") + ExceptionMessage(E),
                    TMessageButtons::OK, this);
    return false;
  }
}

void TdlgCustomFieldEdit::accept() {
  if (Save()) QDialog::accept();
}
