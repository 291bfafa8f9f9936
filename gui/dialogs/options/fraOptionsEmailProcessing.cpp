#include "gui/dialogs/options/fraOptionsEmailProcessing.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/options/OptionsModel.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "gui/incoming/webforms/SchemaCombo.h"

TfraOptionsEmailProcessing::TfraOptionsEmailProcessing(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent) {
  auto* top = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("Web Form Messages"), this);
  box->setObjectName(QStringLiteral("grpWebFormMessages"));
  auto* l = new QVBoxLayout(box);
  chkProcessWebFormMessages =
      new QCheckBox(QStringLiteral("Process web forms submitted from your web site (and received as emails)"), box);
  chkProcessWebFormMessages->setObjectName(QStringLiteral("chkProcessWebFormMessages"));
  auto* row = new QHBoxLayout;
  lblWebFormFormat = new QLabel(QStringLiteral("Web Form Format:"), box);
  cmbWebFormFormat = new TSchemaCombo(box);
  cmbWebFormFormat->setObjectName(QStringLiteral("cmbWebFormFormat"));
  btnWebFormFormat = new QPushButton(QStringLiteral("Edit Format..."), box);
  btnWebFormFormat->setObjectName(QStringLiteral("btnWebFormFormat"));
  btnCreateWebForm = new QPushButton(QStringLiteral("Create Web Form..."), box);
  btnCreateWebForm->setObjectName(QStringLiteral("btnCreateWebForm"));
  row->addWidget(lblWebFormFormat);
  row->addWidget(cmbWebFormFormat, 1);
  row->addWidget(btnWebFormFormat);
  row->addWidget(btnCreateWebForm);
  l->addWidget(chkProcessWebFormMessages);
  l->addLayout(row);
  top->addWidget(box);
  top->addStretch();
  const TOptionsWindowServices& s = Context.Services;
  for (auto [button, service] :
       {std::pair{btnWebFormFormat, bool(s.EditWebFormFormat)}, std::pair{btnCreateWebForm, bool(s.CreateWebForm)}})
    if (!service) button->setToolTip(QStringLiteral("Not available yet"));
  connect(chkProcessWebFormMessages, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
  connect(btnWebFormFormat, &QPushButton::clicked, this, [this] {
    this->Context().Services.EditWebFormFormat(cmbWebFormFormat->Schema());
    FillSchemaCombo(cmbWebFormFormat);
  });
  connect(btnCreateWebForm, &QPushButton::clicked, this,
          [this] { this->Context().Services.CreateWebForm(cmbWebFormFormat->Schema()); });
}

void TfraOptionsEmailProcessing::ShowValues() {
  const TEmailProcessingPageValues& v = Context().Model.Values().EmailProcessing;
  chkProcessWebFormMessages->setChecked(v.ProcessWebForms);
  cmbWebFormFormat->SetSchema(v.WebFormSchema);
  UpdateEnabled();
}

void TfraOptionsEmailProcessing::StoreValues() {
  TEmailProcessingPageValues& v = Context().Model.Values().EmailProcessing;
  v.ProcessWebForms = chkProcessWebFormMessages->isChecked();
  v.WebFormSchema = cmbWebFormFormat->Schema();
}

void TfraOptionsEmailProcessing::UpdateEnabled() {
  const bool on = chkProcessWebFormMessages->isChecked();
  const TOptionsWindowServices& s = Context().Services;
  lblWebFormFormat->setEnabled(on);
  cmbWebFormFormat->setEnabled(on);
  btnWebFormFormat->setEnabled(on && s.EditWebFormFormat);
  btnCreateWebForm->setEnabled(on && s.CreateWebForm);
}
