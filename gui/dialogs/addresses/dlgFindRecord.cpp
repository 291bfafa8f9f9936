/*
 * Searches for a member by up to four field and value pairs. Find runs the search here through
 * FindMember and closes the dialog only on a hit, while Find All passes the first row to the
 * host's own search. Both store the field and the partial box first, and both end in accept(), so
 * fResult is what tells them apart.
 */
#include "gui/dialogs/addresses/dlgFindRecord.h"

#include "gui/dialogs/addresses/ui_dlgFindRecord.h"
#include "memberdb/FieldVocabulary.h"
#include "gui/memberdb/FieldVocabularyCombo.h"

namespace {

constexpr int kRows = 4;
// The fields the rows after the first start on.
const char* const kRowFields[kRows] = {"Email Address", "Member ID", "Full Name", "Company"};

// A text that isn't in the box leaves its selection as it was.
void SelectText(QComboBox& Box, const QString& Text) {
  const int at = Box.findText(Text);
  if (at >= 0) Box.setCurrentIndex(at);
}

}  // namespace

// Host is moved into fHost, so the body has to read fHost; the moved-from parameter may have lost
// its callback.
TdlgFindRecord::TdlgFindRecord(TFindRecordHost Host, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgFindRecord>()), fHost(std::move(Host)) {
  ui->setupUi(this);
  ui->pnlMoreRows->hide();
  // Without remembered settings the defaults of TFindDialogSettings apply.
  const TFindDialogSettings settings = fHost.Settings ? *fHost.Settings : TFindDialogSettings{};
  ui->chkPartial->setChecked(settings.AllowPartialMatches);
  for (int r = 0; r < kRows; ++r) {
    FillComboWithFieldList(fHost.DM, *FieldBox(r), floDates | floYesNo | floCustomFields, QString(), {});
    SelectText(*FieldBox(r), QString::fromLatin1(kRowFields[r]));
    connect(ValueBox(r), &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  }
  // The remembered field is an index into the list and is applied after the loop, which would
  // otherwise set row one back to "Email Address". An index outside the list, such as 30 with 20
  // fields, keeps that default.
  if (settings.DefaultField >= 0 && settings.DefaultField < ui->cmbField1->count())
    ui->cmbField1->setCurrentIndex(settings.DefaultField);
  connect(ui->lblMore, &QLabel::linkActivated, this, [this] { ShowMoreRows(); });
  connect(ui->btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
  connect(ui->btnFindAll, &QPushButton::clicked, this, [this] { btnFindAllClick(); });
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  UpdateButtons();
  ui->edtValue1->setFocus();
}

TdlgFindRecord::~TdlgFindRecord() = default;

QComboBox* TdlgFindRecord::FieldBox(int Row) const {
  QComboBox* boxes[kRows] = {ui->cmbField1, ui->cmbField2, ui->cmbField3, ui->cmbField4};
  return boxes[Row];
}

QLineEdit* TdlgFindRecord::ValueBox(int Row) const {
  QLineEdit* boxes[kRows] = {ui->edtValue1, ui->edtValue2, ui->edtValue3, ui->edtValue4};
  return boxes[Row];
}

void TdlgFindRecord::ShowMoreRows() {
  ui->pnlMoreRows->show();
  // The link goes away once used, so the extra rows stay open until the dialog closes.
  ui->lblMore->hide();
  adjustSize();
}

void TdlgFindRecord::UpdateButtons() {
  bool any = false, others = false;
  for (int r = 0; r < kRows; ++r) {
    const bool filled = !ValueBox(r)->text().isEmpty();
    any = any || filled;
    if (r > 0) others = others || filled;
  }
  ui->btnFind->setEnabled(any);
  // Find All can search for one field only. A value in rows one and three enables Find but not
  // Find All, and so does a value in row two alone.
  ui->btnFindAll->setEnabled(!ui->edtValue1->text().isEmpty() && !others);
}

// Rows without a value are included, so the list has four pairs in row order whatever was filled
// in.
QList<TMemberFindPair> TdlgFindRecord::Pairs() const {
  QList<TMemberFindPair> pairs;
  for (int r = 0; r < kRows; ++r)
    pairs << TMemberFindPair{GetMainFieldNameFromDisplayName(FieldBox(r)->currentText()), ValueBox(r)->text()};
  return pairs;
}

void TdlgFindRecord::StoreSettings() {
  // Settings may be null, and then nothing is remembered.
  if (!fHost.Settings) return;
  fHost.Settings->DefaultField = ui->cmbField1->currentIndex();
  fHost.Settings->AllowPartialMatches = ui->chkPartial->isChecked();
}

void TdlgFindRecord::btnFindClick() {
  StoreSettings();
  // The first option is the reverse of the partial box. When no member is found the dialog stays
  // open for another try, with fResult unchanged.
  if (!FindMember(fHost.DM, Pairs(), TMemberFindOptions{!ui->chkPartial->isChecked(), true, false})) return;
  fResult = frFound;
  accept();
}

void TdlgFindRecord::btnFindAllClick() {
  StoreSettings();
  if (fHost.SearchForFieldValue)
    fHost.SearchForFieldValue(ui->cmbField1->currentText(), ui->edtValue1->text(), ui->chkPartial->isChecked());
  fResult = frSearch;
  accept();
}

// Cancel never touches fResult, so it comes back as frNone.
int FindMemberDialog(TFindRecordHost Host, QWidget* Owner) {
  TdlgFindRecord dlg(std::move(Host), Owner);
  dlg.exec();
  return dlg.FindResult();
}
