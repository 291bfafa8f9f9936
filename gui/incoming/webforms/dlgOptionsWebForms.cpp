/*
 * Edits the labels and delimiter of one schema and shows an example message that follows the edits
 * after a short pause. Control edits call Changed, which restarts a delay; a polling timer notices
 * when it has run out and calls RefreshExample. Values reads the controls into one record that
 * serves the example, the checks on OK and StoreInto. SetValues must run before Create Web Form
 * can work, because it supplies the schema that button writes to.
 */
#include "gui/incoming/webforms/dlgOptionsWebForms.h"

#include <QTimer>

#include "dialogs/DialogHost.h"
#include "foundation/UserMessages.h"
#include "foundation/WebFormMapping.h"
#include "gui/incoming/webforms/WebFormWidgets.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "incoming/classify/WebFormParser.h"
#include "incoming/webforms/WebFormExample.h"
#include "incoming/webforms/WebFormField.h"
#include "ui_dlgOptionsWebForms.h"

namespace {
// Counted from the last edit: changes at 0 ms and 400 ms give one rebuild, due at 1150 ms and done
// at the next timer poll.
constexpr int kExampleDelayMs = 750;
constexpr double kDescriptionShare = 0.79;

}  // namespace

TdlgOptionsWebForms::TdlgOptionsWebForms(TWebFormOptionsMode Mode, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgOptionsWebForms>()), fMode(Mode) {
  ui->setupUi(this);
  SetUpControls();
  tmrExample = Named(new QTimer(this), "tmrExample");
  tmrExample->setInterval(kRefreshPollMs);
  connect(tmrExample, &QTimer::timeout, this, [this] { CheckExampleDelay(); });
  tmrExample->start();
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header just
// declares that type.
TdlgOptionsWebForms::~TdlgOptionsWebForms() = default;

void TdlgOptionsWebForms::SetUpControls() {
  ui->grdForms->setRowCount(kWebFormFieldCount);
  // Row p stands for field p, and SetValues and Values rely on this order. The description cell is
  // enabled but not editable; the label cell keeps the default flags and can be typed into.
  for (int p = 0; p < kWebFormFieldCount; ++p) {
    auto* description = new QTableWidgetItem(QString::fromUtf8(WebFormFieldAt(p).Description));
    description->setFlags(Qt::ItemIsEnabled);
    ui->grdForms->setItem(p, 0, description);
    ui->grdForms->setItem(p, 1, new QTableWidgetItem);
  }
  // The subjects page: first in the options, second as a warning for the
  // auto-responder, not at all for a schema alone.
  if (fMode != TWebFormOptionsMode::GeneralOptions) ui->pgcOptions->removeTab(0);
  if (fMode == TWebFormOptionsMode::AutoResponder) {
    ui->pgcOptions->addTab(ui->tabSubjects, QStringLiteral("WARNING"));
    ui->lblSubjects->setText(QStringLiteral("Ensure the subjects of your auto-responder web form messages do NOT "
                                            "contain the following text:"));
    ui->lbxWebSubmissions->setEnabled(false);
    ui->btnEditSubjects->hide();
  }
  // A removed page still exists as a widget, so it is hidden explicitly when the mode has no use
  // for it.
  if (!ShowsSubjectPage(fMode)) ui->tabSubjects->hide();

  // Connected after the cells were created, so that filling the grid above does not start the
  // example delay.
  connect(ui->grdForms, &QTableWidget::itemChanged, this, [this] { Changed(); });
  connect(ui->edtFieldDelimiter, &QLineEdit::textEdited, this, [this] { Changed(); });
  connect(ui->chkFormsCustomFields, &QCheckBox::toggled, this, [this](bool On) {
    ui->lblEditCustomFields->setEnabled(On && EditCustomFieldList);
    Changed();
  });
  connect(ui->lblEditCustomFields, &QPushButton::clicked, this, [this] {
    // A changed custom field list alters the example, though no control of this dialog has
    // changed.
    if (EditCustomFieldList && EditCustomFieldList()) Changed();
  });
  connect(ui->btnEditSubjects, &QPushButton::clicked, this, [this] { EditSubjects(); });
  connect(ui->lbxWebSubmissions, &QListWidget::itemDoubleClicked, this, [this] {
    if (SubjectsEditable(fMode)) EditSubjects();
  });
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgOptionsWebForms::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TdlgOptionsWebForms::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index19.htm")); });
  connect(ui->btnCreateWebForm, &QPushButton::clicked, this, [this] {
    if (!fSchema || !CreateWebForm) return;
    // The wizard should see the labels as typed, so they are written into the caller's schema
    // here, before OK has been pressed.
    StoreInto(*fSchema);
    CreateWebForm(*fSchema);
  });
}

void TdlgOptionsWebForms::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  // The product is cut to whole pixels: a viewport of 501 gives 395.79, so 395.
  ui->grdForms->setColumnWidth(0, static_cast<int>(ui->grdForms->viewport()->width() * kDescriptionShare));
}

void TdlgOptionsWebForms::SetValues(TWebFormMapping& Schema, const QStringList& Subjects) {
  // Just the address is kept, so Schema must outlive the use of this dialog.
  fSchema = &Schema;
  // Setting cell text fires itemChanged, which would count as a user edit and start the delay. The
  // delimiter needs no blocker, since textEdited ignores setText.
  const QSignalBlocker blockGrid(ui->grdForms);
  // value(p) yields an empty label when the schema holds fewer entries than the grid has rows.
  for (int p = 0; p < kWebFormFieldCount; ++p) ui->grdForms->item(p, 1)->setText(Schema.Fields.value(p));
  ui->edtFieldDelimiter->setText(Schema.GetFieldDelimiter());
  {
    const QSignalBlocker blockCheck(ui->chkFormsCustomFields);
    ui->chkFormsCustomFields->setChecked(Schema.FormsCustomFields);
  }
  // The toggled handler normally sets this link, but its signal was blocked above, so the state is
  // set by hand.
  ui->lblEditCustomFields->setEnabled(Schema.FormsCustomFields && EditCustomFieldList);
  fDisplayNameEditable = !Schema.IsDefaultSchema();
  ui->edtSchema->setReadOnly(!fDisplayNameEditable);
  ui->edtSchema->setText(Schema.GetDisplayName());
  ui->lbxWebSubmissions->clear();
  if (ShowsSubjectPage(fMode)) ui->lbxWebSubmissions->addItems(Subjects);
  ui->pgcOptions->setCurrentIndex(0);
  RefreshExample();
}

TWebFormOptionsValues TdlgOptionsWebForms::Values() const {
  TWebFormOptionsValues v;
  // Blank labels are kept, so that position p in the list still means field p.
  for (int p = 0; p < kWebFormFieldCount; ++p) v.Labels << ui->grdForms->item(p, 1)->text();
  v.Delimiter = ui->edtFieldDelimiter->text();
  v.CustomFields = ui->chkFormsCustomFields->isChecked();
  v.DisplayName = ui->edtSchema->text();
  v.DisplayNameEditable = fDisplayNameEditable;
  for (int i = 0; i < ui->lbxWebSubmissions->count(); ++i) v.Subjects << ui->lbxWebSubmissions->item(i)->text();
  return v;
}

void TdlgOptionsWebForms::StoreInto(TWebFormMapping& Schema) const {
  const TWebFormOptionsValues v = Values();
  Schema.Fields = v.Labels;
  Schema.FormsFieldDelimiter = v.Delimiter;
  Schema.FormsCustomFields = v.CustomFields;
  // For the default schema the name box is read-only and its text is not stored back.
  if (v.DisplayNameEditable) Schema.DisplayName = v.DisplayName;
}

QStringList TdlgOptionsWebForms::ExampleCustomFields() const {
  return ui->chkFormsCustomFields->isChecked() && CustomFieldNames ? CustomFieldNames() : QStringList();
}

void TdlgOptionsWebForms::RefreshExample() {
  // Drops a pending delay, so that a direct call is not followed by a second rebuild of the same
  // content.
  fExampleDelay.Stop();
  const TWebFormOptionsValues v = Values();
  ui->edtSubject->setText(GetFirstSubjectRule(v.Subjects));
  ui->memExample->setPlainText(BuildWebFormExample(v.Labels, v.Delimiter, ExampleCustomFields()));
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
  ui->lbxWebSubmissions->clear();
  ui->lbxWebSubmissions->addItems(items);
  // The example's subject line shows the first subject rule, so a new list can change it.
  Changed();
}

void TdlgOptionsWebForms::accept() {
  // An empty text means no problem was found; otherwise the dialog stays open with the entries
  // untouched.
  const QString problem = WebFormOptionsProblem(fMode, Values());
  if (!problem.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, problem, TMessageButtons::OK, this);
    return;
  }
  QDialog::accept();
}
