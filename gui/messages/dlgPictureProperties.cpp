#include "gui/messages/dlgPictureProperties.h"

#include <QApplication>

#include "ui_dlgPictureProperties.h"

#include "foundation/UserMessages.h"
#include "messages/editor/PictureMenus.h"

TdlgPictureProperties::TdlgPictureProperties(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgPictureProperties>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgPictureProperties"));
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgPictureProperties::btnOKClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  SetProperties({});
}

TdlgPictureProperties::~TdlgPictureProperties() = default;

void TdlgPictureProperties::SetProperties(const TPictureProperties& Properties) {
  auto side = [](int Value) { return Value > 0 ? QString::number(Value) : QString(); };
  ui->edtWidth->setText(side(Properties.Width));
  ui->edtHeight->setText(side(Properties.Height));
  ui->edtAltText->setText(Properties.AlternateText);
  ui->edtBorder->setText(QString::number(qMax(0, Properties.Border)));
  ui->cmbAlign->clear();
  for (const TPictureMenuItem& item : PictureAlignItems(Properties.Align))
    if (!item.IsSeparator()) ui->cmbAlign->addItem(item.Caption, item.Tag);
  ui->cmbAlign->setCurrentIndex(qMax(0, ui->cmbAlign->findData(PictureAlignTag(Properties.Align))));
}

TPicturePropertiesInput TdlgPictureProperties::Input() const {
  return {ui->edtWidth->text(), ui->edtHeight->text(), ui->edtAltText->text(), ui->edtBorder->text(),
          ui->cmbAlign->currentData().toInt()};
}

void TdlgPictureProperties::btnOKClick() {
  const TPicturePropertiesCheck check = ReadPictureProperties(Input());
  if (!check.Properties) {
    ShowUserMessage(TMessageKind::Warning, check.Error, TMessageButtons::OK, this);
    QLineEdit* field = nullptr;
    switch (check.Field) {
      case TPicturePropertiesField::Width: field = ui->edtWidth; break;
      case TPicturePropertiesField::Height: field = ui->edtHeight; break;
      case TPicturePropertiesField::AlternateText: field = ui->edtAltText; break;
      case TPicturePropertiesField::Border: field = ui->edtBorder; break;
      case TPicturePropertiesField::None: break;
    }
    if (field) {
      field->setFocus();
      field->selectAll();
    }
    return;
  }
  fAccepted = check.Properties;
  accept();
}

std::optional<TPictureProperties> PromptToEditPictureProperties(QWidget* Parent, const TPictureProperties& Properties) {
  TdlgPictureProperties dialog(Parent ? Parent : QApplication::activeWindow());
  dialog.SetProperties(Properties);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Accepted();
}
