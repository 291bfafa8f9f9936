#include "gui/dialogs/options/fraOptionsEmailProcessing.h"

#include "dialogs/options/OptionsModel.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "gui/incoming/webforms/SchemaCombo.h"
#include "ui_fraOptionsEmailProcessing.h"

TfraOptionsEmailProcessing::TfraOptionsEmailProcessing(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsEmailProcessing>()) {
  ui->setupUi(this);
  const TOptionsWindowServices& s = Context.Services;
  for (auto [button, service] : {std::pair{ui->btnWebFormFormat, bool(s.EditWebFormFormat)},
                                 std::pair{ui->btnCreateWebForm, bool(s.CreateWebForm)}})
    if (!service) button->setToolTip(QStringLiteral("Not available yet"));
  connect(ui->chkProcessWebFormMessages, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
  connect(ui->btnWebFormFormat, &QPushButton::clicked, this, [this] {
    this->Context().Services.EditWebFormFormat(ui->cmbWebFormFormat->Schema());
    FillSchemaCombo(ui->cmbWebFormFormat);
  });
  connect(ui->btnCreateWebForm, &QPushButton::clicked, this,
          [this] { this->Context().Services.CreateWebForm(ui->cmbWebFormFormat->Schema()); });
}

TfraOptionsEmailProcessing::~TfraOptionsEmailProcessing() = default;

void TfraOptionsEmailProcessing::ShowValues() {
  const TEmailProcessingPageValues& v = Context().Model.Values().EmailProcessing;
  ui->chkProcessWebFormMessages->setChecked(v.ProcessWebForms);
  ui->cmbWebFormFormat->SetSchema(v.WebFormSchema);
  UpdateEnabled();
}

void TfraOptionsEmailProcessing::StoreValues() {
  TEmailProcessingPageValues& v = Context().Model.Values().EmailProcessing;
  v.ProcessWebForms = ui->chkProcessWebFormMessages->isChecked();
  v.WebFormSchema = ui->cmbWebFormFormat->Schema();
}

void TfraOptionsEmailProcessing::UpdateEnabled() {
  const bool on = ui->chkProcessWebFormMessages->isChecked();
  const TOptionsWindowServices& s = Context().Services;
  ui->lblWebFormFormat->setEnabled(on);
  ui->cmbWebFormFormat->setEnabled(on);
  ui->btnWebFormFormat->setEnabled(on && s.EditWebFormFormat);
  ui->btnCreateWebForm->setEnabled(on && s.CreateWebForm);
}
