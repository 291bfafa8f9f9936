#include "gui/memberdb/dlgReplace.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XSpinEdit.h"
#include "gui/memberdb/ConditionEditors.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldUpdate.h"
#include "memberdb/FieldVocabulary.h"
#include "gui/memberdb/FieldVocabularyCombo.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/dmML.h"
#include "foundation/ConditionOperators.h"
#include "ui_dlgReplace.h"

namespace {

// The fields of every list: members' fields, counters, dates, yes/no
// fields, history, groups and custom fields.
constexpr unsigned kFieldLists = floGroups | floCounters | floDates | floHistory | floYesNo | floCustomFields;

// The member-table positions of the named fields.
QSet<int> Positions(std::initializer_list<const char*> Names) {
  QSet<int> positions;
  const TListTableSpec* table = FindListTable(QStringLiteral("qvt_main.dat"));
  if (!table) return positions;
  for (const char* name : Names)
    for (std::size_t i = 0; i < table->Fields.size(); ++i)
      if (QLatin1String(table->Fields[i].Name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
        positions << int(i);
  return positions;
}

TConditionEditors* EditorsIn(QWidget* Holder, const QString& Prefix, const QString& Other) {
  auto* editors = new TConditionEditors(
      TConditionEditorNames{Prefix + QStringLiteral("String"), Prefix + QStringLiteral("Integer"),
                            Other + QStringLiteral("Date"), Prefix + QStringLiteral("Other"), QString(), QString()},
      Holder);
  Holder->layout()->addWidget(editors);
  return editors;
}

bool IsText(const TConditionEditors& Editors) { return Editors.Shown() == TConditionEditor::Text; }

}  // namespace

TdlgReplace::TdlgReplace(TdmML& DM, const QString& SettingsIni, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgReplace>()), fDM(DM), fSettingsIni(SettingsIni) {
  ui->setupUi(this);
  fSetValue = EditorsIn(ui->pnlSetFieldValue, QStringLiteral("edtSetFieldValue"), QStringLiteral("dtSetFieldValue"));
  fSetValue->SpinEdit->setObjectName(QStringLiteral("spnSetFieldValueInteger"));
  fSetValue->ListCombo->setObjectName(QStringLiteral("cmbSetFieldValueOther"));
  fSetValue->TextEdit->setToolTip(
      QStringLiteral("Specify the new value for this field (Can use %CURRENT% to update existing data)"));
  fFindValue = EditorsIn(ui->pnlReplaceTextInValue, QStringLiteral("edtReplaceTextInValue"),
                         QStringLiteral("dtReplaceTextInValue"));
  fFindValue->SpinEdit->setObjectName(QStringLiteral("spnReplaceTextInValueInteger"));
  fFindValue->ListCombo->setObjectName(QStringLiteral("cmbReplaceTextInValueOther"));
  fReplaceValue = EditorsIn(ui->pnlReplaceTextOutValue, QStringLiteral("edtReplaceTextOutValue"),
                            QStringLiteral("dtReplaceTextOutValue"));
  fReplaceValue->SpinEdit->setObjectName(QStringLiteral("spnReplaceTextOutValueInteger"));
  fReplaceValue->ListCombo->setObjectName(QStringLiteral("cmbReplaceTextOutValueOther"));
  fOnlyIfValue = EditorsIn(ui->pnlOnlyIfValue, QStringLiteral("edtOnlyIfValue"), QStringLiteral("dtOnlyIfValue"));
  fOnlyIfValue->SpinEdit->setObjectName(QStringLiteral("spnOnlyIfValueInteger"));
  fOnlyIfValue->ListCombo->setObjectName(QStringLiteral("cmbOnlyIfValueOther"));
  FillFieldLists();
  fMemberCount = DM.DatabaseProperties.DBRecords;

  const auto changed = [this] { ControlChange(); };
  for (QComboBox* c : {ui->cmbAction, ui->cmbSelection, ui->cmbSetFieldField, ui->cmbReplaceTextInField,
                       ui->cmbOnlyIfField, ui->cmbCopyFromField})
    connect(c, &QComboBox::currentIndexChanged, this, changed);
  connect(ui->cmbOnlyIfEvaluator, &QComboBox::currentIndexChanged, this, [this] { cmbOnlyIfEvaluatorChange(); });
  connect(ui->chkOnlyIf, &QCheckBox::toggled, this, changed);
  // The two field lists share the field being changed.
  connect(ui->cmbSetFieldField, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
    if (!fUpdating && ui->cmbReplaceTextInField->findText(Text) >= 0) ui->cmbReplaceTextInField->setCurrentText(Text);
  });
  connect(ui->cmbReplaceTextInField, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
    if (!fUpdating && ui->cmbSetFieldField->findText(Text) >= 0) ui->cmbSetFieldField->setCurrentText(Text);
  });
  connect(ui->lnkEditCustomFieldList, &QLabel::linkActivated, this, [this] { lnkEditCustomFieldListClick(); });
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgReplace::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TdlgReplace::~TdlgReplace() = default;

void TdlgReplace::FillFieldLists() {
  const QSet<int> setExcluded = Positions({"Index", "Domain", "TLD", "Email", "CustomFields"});
  const QSet<int> searchExcluded = Positions({"Index", "Domain", "TLD", "CustomFields"});
  const QSet<int> otherExcluded = Positions({"CustomFields"});
  FillComboWithFieldList(fDM, *ui->cmbSetFieldField, kFieldLists, QString(), setExcluded);
  FillComboWithFieldList(fDM, *ui->cmbReplaceTextInField, kFieldLists, QString(), searchExcluded);
  FillComboWithFieldList(fDM, *ui->cmbOnlyIfField, kFieldLists, QString(), otherExcluded);
  FillComboWithFieldList(fDM, *ui->cmbCopyFromField, kFieldLists, QString(), otherExcluded);
}

bool TdlgReplace::Execute(int ReplaceType, int SelectedCount) {
  fAskedType = ReplaceType;
  fSelected = SelectedCount;
  return exec() == QDialog::Accepted;
}

int TdlgReplace::GetReplaceType() const { return ReplaceTypeOfIndex(ui->cmbAction->currentIndex()); }

bool TdlgReplace::GetAllMembers() const { return ui->cmbSelection->currentIndex() == 1; }

bool TdlgReplace::SetFieldShown() const { return GetReplaceType() != rtReplaceText; }

QString TdlgReplace::FieldName() const {
  return GetMainFieldNameFromDisplayName(SetFieldShown() ? ui->cmbSetFieldField->currentText()
                                                         : ui->cmbReplaceTextInField->currentText());
}

TReplaceState TdlgReplace::State() const {
  TReplaceState s;
  s.Type = GetReplaceType();
  s.AllMembers = GetAllMembers();
  s.Selected = fSelected;
  s.MemberCount = fMemberCount;
  s.Field = FieldName();
  s.FieldIsText = IsText(SetFieldShown() ? *fSetValue : *fFindValue);
  s.OnlyIf = ui->chkOnlyIf->isChecked();
  s.Operator = TConditionEditors::SelectedOperator(*ui->cmbOnlyIfEvaluator);
  s.ConditionIsText = IsText(*fOnlyIfValue);
  s.AppendData = ui->chkAppendData->isVisibleTo(this) && ui->chkAppendData->isChecked();
  s.NewValue = s.Type == rtCopyField ? ui->cmbCopyFromField->currentText() : fSetValue->GetConditionValue();
  s.FindText = fFindValue->GetConditionValue();
  return s;
}

void TdlgReplace::showEvent(QShowEvent* Event) {
  if (!Event->spontaneous()) FormShow();
  QDialog::showEvent(Event);
}

void TdlgReplace::FormShow() {
  TReplaceDefaults d;
  try {
    TIniFile ini(fSettingsIni);
    d = TReplaceDefaults::Read(ini);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("TdlgReplace"), QStringLiteral("Reading the defaults: ") + ExceptionMessage(E));
  }
  fUpdating = true;
  ui->cmbSelection->setCurrentIndex(ReplaceAllAtShow(fSelected, d.ReplaceAllMembers) ? 1 : 0);
  ui->cmbAction->setCurrentIndex(ReplaceIndexOfType(ReplaceTypeAtShow(fAskedType, d.ReplaceType)));
  const auto pick = [](QComboBox* Combo, int Index) {
    if (Index >= 0 && Index < Combo->count()) Combo->setCurrentIndex(Index);
  };
  pick(ui->cmbSetFieldField, d.FieldIndex);
  ui->cmbReplaceTextInField->setCurrentText(ui->cmbSetFieldField->currentText());
  pick(ui->cmbOnlyIfField, d.FilterFieldIndex);
  pick(ui->cmbCopyFromField, d.FromFieldIndex);
  ui->chkMatchCase->setChecked(d.MatchCase);
  ui->chkMatchEntireField->setChecked(d.MatchEntireField);
  ui->chkOnlyIf->setChecked(d.Filtered);
  fUpdating = false;
  ControlChange();
  fFindValue->SetValueIntoVisibleEditor(d.ExistingValue);
  fSetValue->SetValueIntoVisibleEditor(d.NewValue);
  fOnlyIfValue->SetValueIntoVisibleEditor(d.FilterValue);
  if (!d.FilterFieldEvaluator.isEmpty()) TConditionEditors::SelectOperator(*ui->cmbOnlyIfEvaluator, d.FilterFieldEvaluator);
  ControlChange();
  for (TConditionEditors* e : {fSetValue, fFindValue, fReplaceValue})
    if (QLineEdit* edit = e->TextEdit->lineEdit()) edit->selectAll();
}

void TdlgReplace::ControlChange() {
  if (fUpdating) return;
  fUpdating = true;
  // The value editors follow the fields' kinds when a field changed.
  const QString field = FieldName();
  const QString setKey = QString::number(GetReplaceType()) + u'|' + field;
  if (setKey != fEditorsField) {
    fEditorsField = setKey;
    fSetValue->SetupConditionControls(&fDM, false, field, nullptr);
    fFindValue->SetupConditionControls(&fDM, false, field, nullptr);
    fReplaceValue->SetupConditionControls(&fDM, false, field, nullptr);
  }
  const QString condition = GetMainFieldNameFromDisplayName(ui->cmbOnlyIfField->currentText());
  if (condition != fConditionField) {
    fConditionField = condition;
    fOnlyIfValue->SetupConditionControls(&fDM, false, condition, ui->cmbOnlyIfEvaluator);
  }
  const TReplaceLayout l = ReplaceLayoutOf(State());
  ui->lblHeading->setText(l.Heading);
  ui->cmbSelection->setEnabled(l.SelectionEnabled);
  ui->pnlSetField->setVisible(l.SetFieldShown);
  ui->pnlReplaceText->setVisible(l.ReplaceTextShown);
  ui->pnlSetFieldValue->setVisible(!l.CopySourceShown);
  ui->cmbCopyFromField->setVisible(l.CopySourceShown);
  ui->chkMatchCase->setEnabled(l.MatchCaseEnabled);
  ui->chkMatchEntireField->setEnabled(l.MatchEntireFieldEnabled);
  ui->cmbOnlyIfField->setEnabled(l.ConditionEnabled);
  ui->cmbOnlyIfEvaluator->setEnabled(l.ConditionEnabled);
  ui->pnlOnlyIfValue->setEnabled(l.ConditionValueEnabled);
  ui->chkAppendData->setVisible(l.AppendShown);
  ui->chkAppendData->setEnabled(l.AppendEnabled);
  ui->chkAppendData->setChecked(true);
  ui->lnkEditCustomFieldList->setVisible(l.EditCustomFieldsShown);
  fUpdating = false;
}

void TdlgReplace::cmbOnlyIfEvaluatorChange() {
  if (fUpdating) return;
  fOnlyIfValue->UpdateConditionValueControls(
      StrToConditionOperator(TConditionEditors::SelectedOperator(*ui->cmbOnlyIfEvaluator)));
  ui->pnlOnlyIfValue->setEnabled(ReplaceLayoutOf(State()).ConditionValueEnabled);
}

void TdlgReplace::lnkEditCustomFieldListClick() {
  if (!ShowCustomFieldListDialog(fDM, nullptr)) return;
  fUpdating = true;
  FillFieldLists();
  fUpdating = false;
  fEditorsField.clear();
  fConditionField.clear();
  ControlChange();
}

void TdlgReplace::accept() {
  QString message;
  switch (CheckReplaceOK(State(), message)) {
    case TReplaceOK::Close: break;
    case TReplaceOK::Stay: return;
    case TReplaceOK::Refuse:
      ShowUserMessage(TMessageKind::Error, message, TMessageButtons::OK, this);
      return;
    case TReplaceOK::AskClear:
      if (ShowUserMessage(TMessageKind::Information, message, TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
        return;
      break;
  }
  QDialog::accept();
}

void TdlgReplace::done(int Result) {
  SaveDefaults();
  QDialog::done(Result);
}

void TdlgReplace::SaveDefaults() {
  const TReplaceState s = State();
  TReplaceDefaults d;
  d.ReplaceAllMembers = s.AllMembers;
  d.MatchCase = ui->chkMatchCase->isChecked();
  d.MatchEntireField = ui->chkMatchEntireField->isChecked();
  d.AppendData = ui->chkAppendData->isChecked();
  d.Filtered = s.OnlyIf;
  d.ReplaceType = s.Type;
  d.FieldIndex = ui->cmbSetFieldField->currentIndex();
  d.FilterFieldIndex = ui->cmbOnlyIfField->currentIndex();
  d.FromFieldIndex = ui->cmbCopyFromField->currentIndex();
  d.ExistingValue = s.FindText;
  d.NewValue = s.Type == rtCopyField ? QString() : s.NewValue;
  d.FilterValue = fOnlyIfValue->GetConditionValue();
  d.FilterFieldEvaluator = s.Operator;
  // Failures here are ignored: the choices are only remembered.
  try {
    TIniFile ini(fSettingsIni);
    d.Write(ini);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("TdlgReplace"), QStringLiteral("Saving the defaults: ") + ExceptionMessage(E));
  }
}

void TdlgReplace::ProcessCurrentMember() {
  const TReplaceState s = State();
  const bool onlyIf = s.OnlyIf;
  const QString value =
      s.Type == rtCopyField ? GetMainFieldNameFromDisplayName(ui->cmbCopyFromField->currentText())
                            : (s.Type == rtReplaceText ? fReplaceValue->GetConditionValue() : s.NewValue);
  UpdateFieldOfCurrentMember(
      fDM, s.Type, s.Field, onlyIf ? s.Operator : QString(), onlyIf ? fOnlyIfValue->GetConditionValue() : QString(),
      onlyIf ? GetMainFieldNameFromDisplayName(ui->cmbOnlyIfField->currentText()) : QString(),
      ReplaceFlags(ui->chkMatchCase->isEnabled() && ui->chkMatchCase->isChecked(),
                   ui->chkMatchEntireField->isEnabled() && ui->chkMatchEntireField->isChecked(), s.AppendData),
      value, s.FindText, fAddGroupChangesToRemovedList);
}
