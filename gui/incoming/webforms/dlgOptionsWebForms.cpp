#include "gui/incoming/webforms/dlgOptionsWebForms.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/UserMessages.h"
#include "foundation/WebFormMapping.h"
#include "gui/incoming/webforms/WebFormWidgets.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "incoming/classify/WebFormParser.h"
#include "incoming/webforms/WebFormExample.h"
#include "incoming/webforms/WebFormField.h"

namespace {
constexpr int kExampleDelayMs = 750;
constexpr double kDescriptionShare = 0.79;

}  // namespace

TdlgOptionsWebForms::TdlgOptionsWebForms(TWebFormOptionsMode Mode, QWidget* Parent) : QDialog(Parent), fMode(Mode) {
  setObjectName(QStringLiteral("dlgOptionsWebForms"));
  setWindowTitle(QStringLiteral("Web Form Message Formatting"));
  BuildLayout();
  tmrExample = Named(new QTimer(this), "tmrExample");
  tmrExample->setInterval(kRefreshPollMs);
  connect(tmrExample, &QTimer::timeout, this, [this] { CheckExampleDelay(); });
  tmrExample->start();
}

void TdlgOptionsWebForms::BuildLayout() {
  auto* top = new QVBoxLayout(this);
  pgcOptions = Named(new QTabWidget(this), "pgcOptions");
  top->addWidget(pgcOptions);

  tabSubjects = Named(new QWidget, "tabSubjects");
  auto* subjects = new QVBoxLayout(tabSubjects);
  lblSubjects = Named(new QLabel(tabSubjects), "lblSubjects");
  lblSubjects->setWordWrap(true);
  lbxWebSubmissions = Named(new QListWidget(tabSubjects), "lbxWebSubmissions");
  btnEditSubjects = Named(new QPushButton(QStringLiteral("&Edit..."), tabSubjects), "btnEditSubjects");
  subjects->addWidget(lblSubjects);
  subjects->addWidget(lbxWebSubmissions);
  subjects->addWidget(btnEditSubjects, 0, Qt::AlignRight);
  connect(btnEditSubjects, &QPushButton::clicked, this, [this] { EditSubjects(); });
  connect(lbxWebSubmissions, &QListWidget::itemDoubleClicked, this, [this] {
    if (SubjectsEditable(fMode)) EditSubjects();
  });

  tabFormatting = Named(new QWidget, "tabFormatting");
  auto* formatting = new QVBoxLayout(tabFormatting);
  grdForms = Named(new QTableWidget(kWebFormFieldCount, 2, tabFormatting), "grdForms");
  grdForms->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Label")});
  grdForms->verticalHeader()->hide();
  grdForms->horizontalHeader()->setStretchLastSection(true);
  for (int p = 0; p < kWebFormFieldCount; ++p) {
    auto* description = new QTableWidgetItem(QString::fromUtf8(WebFormFieldAt(p).Description));
    description->setFlags(Qt::ItemIsEnabled);
    grdForms->setItem(p, 0, description);
    grdForms->setItem(p, 1, new QTableWidgetItem);
  }
  connect(grdForms, &QTableWidget::itemChanged, this, [this] { Changed(); });
  formatting->addWidget(grdForms);
  auto* form = new QFormLayout;
  edtFieldDelimiter = Named(new QLineEdit(tabFormatting), "edtFieldDelimiter");
  edtFieldDelimiter->setMaxLength(10);
  form->addRow(QStringLiteral("Character separating field name and value:"), edtFieldDelimiter);
  connect(edtFieldDelimiter, &QLineEdit::textEdited, this, [this] { Changed(); });
  auto* custom = new QHBoxLayout;
  chkFormsCustomFields = Named(new QCheckBox(QStringLiteral("Also add any custom fields"), tabFormatting),
                               "chkFormsCustomFields");
  lblEditCustomFields = Named(new QPushButton(QStringLiteral("Edit Custom Field List"), tabFormatting),
                              "lblEditCustomFields");
  lblEditCustomFields->setFlat(true);
  lblEditCustomFields->setCursor(Qt::PointingHandCursor);
  custom->addWidget(chkFormsCustomFields);
  custom->addWidget(lblEditCustomFields);
  custom->addStretch();
  form->addRow(custom);
  connect(chkFormsCustomFields, &QCheckBox::toggled, this, [this](bool On) {
    lblEditCustomFields->setEnabled(On && EditCustomFieldList);
    Changed();
  });
  connect(lblEditCustomFields, &QPushButton::clicked, this, [this] {
    if (EditCustomFieldList && EditCustomFieldList()) Changed();
  });
  edtSchema = Named(new QLineEdit(tabFormatting), "edtSchema");
  form->addRow(QStringLiteral("Schema Display Name:"), edtSchema);
  formatting->addLayout(form);

  // The subjects page: first in the options, second as a warning for the
  // auto-responder, not at all for a schema alone.
  if (fMode == TWebFormOptionsMode::GeneralOptions)
    pgcOptions->addTab(tabSubjects, QStringLiteral("Web Submission Subjects"));
  pgcOptions->addTab(tabFormatting, QStringLiteral("Formatting"));
  if (fMode == TWebFormOptionsMode::AutoResponder) pgcOptions->addTab(tabSubjects, QStringLiteral("WARNING"));
  if (!ShowsSubjectPage(fMode)) {
    tabSubjects->setParent(this);
    tabSubjects->hide();
  }
  if (fMode == TWebFormOptionsMode::AutoResponder) {
    lblSubjects->setText(QStringLiteral("Ensure the subjects of your auto-responder web form messages do NOT "
                                        "contain the following text:"));
    lbxWebSubmissions->setEnabled(false);
    btnEditSubjects->hide();
  } else {
    lblSubjects->setText(
        QStringLiteral("Messages with the following subjects will be processed as web form submissions:"));
  }

  auto* example = Named(new QGroupBox(QStringLiteral("Example Web Form Message"), this), "grpExample");
  auto* exampleLayout = new QFormLayout(example);
  edtSubject = Named(new QLineEdit(example), "edtSubject");
  edtSubject->setReadOnly(true);
  memExample = Named(new QPlainTextEdit(example), "memExample");
  memExample->setReadOnly(true);
  exampleLayout->addRow(QStringLiteral("Subject:"), edtSubject);
  exampleLayout->addRow(memExample);
  top->addWidget(example);

  auto* buttons = new QHBoxLayout;
  btnCreateWebForm = Named(new QPushButton(QStringLiteral("Create &Web Form..."), this), "btnCreateWebForm");
  btnHelp = Named(new QPushButton(QStringLiteral("&Help"), this), "btnHelp");
  btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
  btnOK->setDefault(true);
  buttons->addWidget(btnCreateWebForm);
  buttons->addWidget(btnHelp);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  top->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &TdlgOptionsWebForms::accept);
  connect(btnCancel, &QPushButton::clicked, this, &TdlgOptionsWebForms::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index19.htm")); });
  connect(btnCreateWebForm, &QPushButton::clicked, this, [this] {
    if (!fSchema || !CreateWebForm) return;
    StoreInto(*fSchema);
    CreateWebForm(*fSchema);
  });
  resize(560, 640);
}

void TdlgOptionsWebForms::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  grdForms->setColumnWidth(0, static_cast<int>(grdForms->viewport()->width() * kDescriptionShare));
}

void TdlgOptionsWebForms::SetValues(TWebFormMapping& Schema, const QStringList& Subjects) {
  fSchema = &Schema;
  const QSignalBlocker blockGrid(grdForms);
  for (int p = 0; p < kWebFormFieldCount; ++p) grdForms->item(p, 1)->setText(Schema.Fields.value(p));
  edtFieldDelimiter->setText(Schema.GetFieldDelimiter());
  {
    const QSignalBlocker blockCheck(chkFormsCustomFields);
    chkFormsCustomFields->setChecked(Schema.FormsCustomFields);
  }
  lblEditCustomFields->setEnabled(Schema.FormsCustomFields && EditCustomFieldList);
  fDisplayNameEditable = !Schema.IsDefaultSchema();
  edtSchema->setReadOnly(!fDisplayNameEditable);
  edtSchema->setText(Schema.GetDisplayName());
  lbxWebSubmissions->clear();
  if (ShowsSubjectPage(fMode)) lbxWebSubmissions->addItems(Subjects);
  pgcOptions->setCurrentIndex(0);
  RefreshExample();
}

TWebFormOptionsValues TdlgOptionsWebForms::Values() const {
  TWebFormOptionsValues v;
  for (int p = 0; p < kWebFormFieldCount; ++p) v.Labels << grdForms->item(p, 1)->text();
  v.Delimiter = edtFieldDelimiter->text();
  v.CustomFields = chkFormsCustomFields->isChecked();
  v.DisplayName = edtSchema->text();
  v.DisplayNameEditable = fDisplayNameEditable;
  for (int i = 0; i < lbxWebSubmissions->count(); ++i) v.Subjects << lbxWebSubmissions->item(i)->text();
  return v;
}

void TdlgOptionsWebForms::StoreInto(TWebFormMapping& Schema) const {
  const TWebFormOptionsValues v = Values();
  Schema.Fields = v.Labels;
  Schema.FormsFieldDelimiter = v.Delimiter;
  Schema.FormsCustomFields = v.CustomFields;
  if (v.DisplayNameEditable) Schema.DisplayName = v.DisplayName;
}

QStringList TdlgOptionsWebForms::ExampleCustomFields() const {
  return chkFormsCustomFields->isChecked() && CustomFieldNames ? CustomFieldNames() : QStringList();
}

void TdlgOptionsWebForms::RefreshExample() {
  fExampleDelay.Stop();
  const TWebFormOptionsValues v = Values();
  edtSubject->setText(GetFirstSubjectRule(v.Subjects));
  memExample->setPlainText(BuildWebFormExample(v.Labels, v.Delimiter, ExampleCustomFields()));
}

void TdlgOptionsWebForms::CheckExampleDelay() {
  if (fExampleDelay.Due()) RefreshExample();
}

void TdlgOptionsWebForms::Changed() { fExampleDelay.Restart(kExampleDelayMs); }

void TdlgOptionsWebForms::EditSubjects() {
  QStringList items = Values().Subjects;
  if (!EditEntryList(this, QStringLiteral("Edit Web Submission Subjects"), 0, items,
                     QStringLiteral("Note: Add each subject on a new line"),
                     QStringLiteral("Messages with the following subjects will be processed as web form submissions:")))
    return;
  lbxWebSubmissions->clear();
  lbxWebSubmissions->addItems(items);
  Changed();
}

void TdlgOptionsWebForms::accept() {
  const QString problem = WebFormOptionsProblem(fMode, Values());
  if (!problem.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, problem, TMessageButtons::OK, this);
    return;
  }
  QDialog::accept();
}
