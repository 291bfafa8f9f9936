#include "mainwindow/SearchPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>

#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XSpinEdit.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/memberdb/ConditionEditors.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/HistoryCriteria.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/MemberSearch.h"
#include "memberdb/dmML.h"
#include "foundation/ConditionOperators.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kRecentHeading = QStringLiteral("!Recently Used");
const QStringList kHeadings = {"Common Fields", "Address Fields", "Sending Fields", "Other Fields", "Custom Fields",
                               "History"};
constexpr unsigned kFieldOptions = 247;  // every option but the "History" entry
constexpr int kSearchTextItems = 20;
constexpr int kShownSteps = 10;

bool IsCategory(const QString& Name) {
  return Name == QLatin1String("Common Fields") || Name == QLatin1String("Address Fields");
}
bool NeedsValue(int Operator) { return Operator != coHasValue && Operator != coHasNoValue; }
bool IsRange(int Operator) { return Operator == coBetween || Operator == coNotBetween; }

}  // namespace

TSearchPanel::TSearchPanel(THost Host, QWidget* Parent) : QWidget(Parent), fHost(std::move(Host)) {
  setObjectName(QStringLiteral("SearchPanel"));
  auto* Grid = new QGridLayout(this);
  Grid->setContentsMargins(0, 0, 0, 0);
  cmbSearchField = new QComboBox(this);
  cmbSearchField->setObjectName(QStringLiteral("cmbSearchField"));
  cmbSearchField->setModel(new QStandardItemModel(cmbSearchField));
  cmbSearchField->setMaxVisibleItems(24);
  cmbSearchEvaluator = new QComboBox(this);
  cmbSearchEvaluator->setObjectName(QStringLiteral("cmbSearchEvaluator"));
  edtValues = new TConditionEditors({QStringLiteral("edtSearchString"), QStringLiteral("spnSearchInteger"),
                                     QStringLiteral("dtSearchDate"), QStringLiteral("cmbSearchOtherSingle"),
                                     QStringLiteral("cmbSearchOtherMulti"), QStringLiteral("cmbSearchGroups")},
                                    this);
  edtValues->TextEdit->addItems({QStringLiteral("gmail.com"), QStringLiteral("hotmail.com")});
  edtValues->TextEdit->setCurrentIndex(-1);
  edtValues->TextEdit->setEditText(QString());
  lblSearchAnd = new QLabel(QStringLiteral("And"), this);
  lblSearchAnd->setObjectName(QStringLiteral("lblSearchAnd"));
  edtSecondValues = new TConditionEditors({QStringLiteral("edtSearchSecondString"),
                                           QStringLiteral("spnSearchSecondInteger"),
                                           QStringLiteral("dtSearchSecondDate"), QStringLiteral("cmbSearchSecondOther"),
                                           QString(), QString()},
                                          this);
  cmbSearchType = new QComboBox(this);
  cmbSearchType->setObjectName(QStringLiteral("cmbSearchType"));
  cmbSearchType->addItems({QStringLiteral("New search"), QStringLiteral("Search within results "),
                           QStringLiteral("Add to current results"), QStringLiteral("Remove from results")});
  btnSearch = new QPushButton(QStringLiteral("Search"), this);
  btnSearch->setObjectName(QStringLiteral("btnSearch"));
  btnClear = new QPushButton(QStringLiteral("Clear"), this);
  btnClear->setObjectName(QStringLiteral("btnClear"));
  lblSearchResults = new QLabel(QStringLiteral("Currently:"), this);
  lblSearchResults->setObjectName(QStringLiteral("lblSearchResults"));
  lbxSearchResults = new QListWidget(this);
  lbxSearchResults->setObjectName(QStringLiteral("lbxSearchResults"));

  Grid->addWidget(cmbSearchField, 0, 0, 1, 2);
  Grid->addWidget(cmbSearchEvaluator, 1, 0, 1, 2);
  Grid->addWidget(edtValues, 2, 0, 1, 2);
  Grid->addWidget(lblSearchAnd, 3, 0, 1, 2);
  Grid->addWidget(edtSecondValues, 4, 0, 1, 2);
  Grid->addWidget(cmbSearchType, 5, 0, 1, 2);
  Grid->addWidget(btnSearch, 6, 0);
  Grid->addWidget(btnClear, 6, 1);
  Grid->addWidget(lblSearchResults, 7, 0, 1, 2);
  Grid->addWidget(lbxSearchResults, 8, 0, 1, 2);

  connect(cmbSearchField, &QComboBox::currentIndexChanged, this, [this] {
    if (!fSettingUp) cmbSearchFieldChange();
  });
  connect(cmbSearchEvaluator, &QComboBox::currentIndexChanged, this, [this] {
    if (!fSettingUp) cmbSearchEvaluatorChange();
  });
  for (TConditionEditors* Editors : {edtValues, edtSecondValues})
    connect(Editors, &TConditionEditors::Changed, this, [this] {
      if (!fSettingUp) SearchControlChange();
    });
  connect(cmbSearchType, &QComboBox::currentIndexChanged, this, [this] {
    if (!fSettingUp) SearchControlChange();
    UpdateSearchResultsList();
  });
  connect(btnSearch, &QPushButton::clicked, this, &TSearchPanel::StartSearch);
  connect(btnClear, &QPushButton::clicked, this, &TSearchPanel::btnClearClick);
  for (QWidget* Editor : {static_cast<QWidget*>(edtValues->TextEdit), static_cast<QWidget*>(edtValues->SpinEdit),
                          static_cast<QWidget*>(edtSecondValues->TextEdit)})
    Editor->installEventFilter(this);
  btnSearch->setDefault(true);
  btnClear->setEnabled(false);
  SetupValueControls(true);
  UpdateSearchResultsList();
  fBuilt = true;
}

void TSearchPanel::Log(const QString& Text) const {
  if (fHost.Log) fHost.Log(QStringLiteral("PerformSearch"), Text);
}

bool TSearchPanel::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
      StartSearch();
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

bool TSearchPanel::HandlesEnterItself(const QWidget* W) const {
  for (; W; W = W->parentWidget())
    if (W == edtValues->TextEdit || W == edtValues->SpinEdit || W == edtSecondValues->TextEdit) return true;
  return false;
}

QString TSearchPanel::FieldTextAt(int Index) const { return cmbSearchField->itemData(Index).toString(); }

QString TSearchPanel::CurrentFieldText() const { return FieldTextAt(cmbSearchField->currentIndex()); }

void TSearchPanel::SetRecentSearchFields(const QStringList& Fields) {
  fRecentFields = Fields.mid(0, MaxRecentSearchFields);
}

void TSearchPanel::LoadSearchFieldCombo() {
  TdmML* DM = fHost.Database ? fHost.Database() : nullptr;
  const QString Selected = CurrentFieldText();
  QStringList Fields;
  for (const QString& Heading : kHeadings) {
    if (!Fields.isEmpty()) Fields << QString();
    Fields << "!" + Heading;
    if (Heading == QLatin1String("History")) {
      FillHistoryCriteria(Fields);
    } else if (DM) {
      QStringList InCategory;
      FillFieldList(*DM, InCategory, kFieldOptions, Heading, {});
      Fields << InCategory;
    }
  }
  QStringList Items;
  QStringList Recent;
  for (const QString& Field : fRecentFields)
    if (Fields.contains(Field)) Recent << Field;
  fRecentFields = Recent;
  if (!Recent.isEmpty()) Items << kRecentHeading << Recent << QString();
  Items << Fields;

  fSettingUp = true;
  FillFieldModel(Items);
  int Index = cmbSearchField->findData(Selected);
  if (Index < 0) Index = 0;
  cmbSearchField->setCurrentIndex(Index);
  fSettingUp = false;
  SetupValueControls(true);
}

void TSearchPanel::FillFieldModel(const QStringList& Items) {
  auto* Model = static_cast<QStandardItemModel*>(cmbSearchField->model());
  Model->clear();
  for (const QString& Text : Items) {
    QString Shown = Text;
    if (Shown.startsWith(u'!')) Shown.remove(0, 1);
    if (IsHistoryCriterion(Text)) {
      int Icon = -1;
      Shown = GetHistoryCriterionDisplay(ParseHistoryCriterion(Text), Icon);
    } else if (IsCustomFieldsFieldName(Text) || Text == QLatin1String("Custom Fields")) {
      if (!Text.startsWith(u'!')) Shown = QStringLiteral("Any Custom Field");
    }
    auto* Item = new QStandardItem(Shown);
    Item->setData(Text, Qt::UserRole);
    if (Text.isEmpty()) {
      Item->setFlags(Qt::NoItemFlags);
    } else if (Text.startsWith(u'!')) {
      QFont Bold = font();
      Bold.setBold(true);
      Item->setFont(Bold);
      Item->setForeground(palette().color(QPalette::Dark));
      if (!IsCategory(Text.mid(1))) Item->setFlags(Qt::ItemIsEnabled);
    }
    Model->appendRow(Item);
  }
}

QString TSearchPanel::GetSearchFieldName() const {
  const QString Text = CurrentFieldText();
  if (Text.isEmpty()) return QString();
  if (Text.startsWith(u'!')) return IsCategory(Text.mid(1)) ? Text.mid(1) : QString();
  if (IsHistoryCriterion(Text)) return Text;
  return GetMainFieldNameFromDisplayName(Text);
}

int TSearchPanel::GetSearchOperator() const {
  return StrToConditionOperator(TConditionEditors::SelectedOperator(*cmbSearchEvaluator));
}

void TSearchPanel::SetSearchOperator(int Code) {
  static const char* const kTexts[] = {"=", "<>", "*=", "*<>", "<", "<=", ">", ">=", "<>~", "=~", ">*<", "*</>*"};
  if (Code < 0 || Code > 11) throw EError(QStringLiteral("Unknown Evaluator"));
  TConditionEditors::SelectOperator(*cmbSearchEvaluator, QString::fromLatin1(kTexts[Code]));
}

QString TSearchPanel::GetSearchValue() const {
  if (!NeedsValue(GetSearchOperator())) return QString();
  if (edtValues->Shown() == TConditionEditor::Text) {
    QString Text = edtValues->TextEdit->currentText();
    static const QRegularExpression kOr(QStringLiteral(" OR "), QRegularExpression::CaseInsensitiveOption);
    return Text.replace(kOr, QStringLiteral(","));
  }
  if (edtValues->Shown() == TConditionEditor::Date && edtValues->Kind() == fvkAnnualDate) {
    const QDate Date = edtValues->DatePicker->date();
    return QString::number(Date.month() * 100 + Date.day());
  }
  return edtValues->GetConditionValue(true);
}

QString TSearchPanel::GetSearchSecondValue() const {
  if (!IsRange(GetSearchOperator())) return QString();
  if (edtSecondValues->Shown() == TConditionEditor::Date && edtValues->Kind() == fvkAnnualDate) {
    const QDate Date = edtSecondValues->DatePicker->date();
    return QString::number(Date.month() * 100 + Date.day());
  }
  return edtSecondValues->GetConditionValue(true);
}

void TSearchPanel::SetSearchValue(const QString& Value, bool Partial) {
  switch (edtValues->Shown()) {
    case TConditionEditor::Date: edtValues->DatePicker->setDate(QDate::currentDate()); return;
    case TConditionEditor::List: {
      QComboBox& Combo = *edtValues->ListCombo;
      int Index = Combo.findText(Value, Qt::MatchFixedString);
      if (Index < 0 && Partial) Index = Combo.findText(Value, Qt::MatchContains);
      if (Index < 0) throw EError(QStringLiteral("The specified value cannot be found"));
      Combo.setCurrentIndex(Index);
      return;
    }
    case TConditionEditor::CheckedList: {
      QStringList Checked;
      for (int I = 0; I < edtValues->CheckedCombo->count(); ++I) {
        const QString Item = edtValues->CheckedCombo->itemText(I);
        if (Item.compare(Value, Qt::CaseInsensitive) == 0 || (Partial && Item.contains(Value, Qt::CaseInsensitive)))
          Checked << Item;
      }
      if (Checked.isEmpty()) throw EError(QStringLiteral("The specified value cannot be found"));
      edtValues->SetCheckedItems(Checked);
      return;
    }
    case TConditionEditor::Number: {
      bool Ok = false;
      const int Number = Value.trimmed().toInt(&Ok);
      edtValues->SpinEdit->SetValue(Ok ? Number : 0);
      return;
    }
    default: edtValues->SetValueIntoVisibleEditor(Value);
  }
}

bool TSearchPanel::SearchPossible() const {
  if (GetSearchFieldName().isEmpty()) return false;
  if (!NeedsValue(GetSearchOperator())) return true;
  try {
    return !GetSearchValue().trimmed().isEmpty();
  } catch (const std::exception&) {
    return false;
  }
}

void TSearchPanel::SetSearchCancelled(bool Value, bool KeepAbortFlag) {
  if (!KeepAbortFlag && Value) SetQueryAbort(true);
  btnSearch->setEnabled(Value && SearchPossible());
}

void TSearchPanel::SearchControlChange() {
  SetSearchCancelled(true, false);
  btnClear->setEnabled(true);
}

void TSearchPanel::SetupValueControls(bool FieldChanged) {
  fSettingUp = true;
  if (FieldChanged) {
    const QString Field = GetSearchFieldName();
    const QString Setup = IsCategory(Field) ? QStringLiteral("TEXT") : Field.isEmpty() ? QStringLiteral("TEXT") : Field;
    TdmML* DM = fHost.Database ? fHost.Database() : nullptr;
    edtValues->SetupConditionControls(DM, true, Setup, cmbSearchEvaluator);
    edtSecondValues->SetupConditionControls(DM, true, Setup, nullptr);
  }
  const int Operator = GetSearchOperator();
  edtValues->UpdateConditionValueControls(Operator);
  edtSecondValues->UpdateConditionValueControls(Operator);
  const bool Range = IsRange(Operator);
  edtSecondValues->setVisible(Range);
  lblSearchAnd->setVisible(Range);
  if (Range) {
    const bool DateShown = edtValues->Shown() == TConditionEditor::Date;
    edtSecondValues->DatePicker->setVisible(DateShown);
    edtSecondValues->SpinEdit->setVisible(edtValues->Shown() == TConditionEditor::Number);
    edtSecondValues->TextEdit->setVisible(edtValues->Shown() == TConditionEditor::Text);
    if (DateShown) edtSecondValues->FollowDateFormat(*edtValues);
  }
  edtValues->TextEdit->setEnabled(NeedsValue(Operator));
  fSettingUp = false;
  if (fBuilt && fHost.SetLastUsageTime) fHost.SetLastUsageTime(QStringLiteral("SE"));
  if (FieldChanged) {
    btnClear->setEnabled(true);
    if (!SearchPossible()) btnSearch->setEnabled(false);
  }
}

void TSearchPanel::cmbSearchFieldChange() {
  SetSearchCancelled(true, false);
  SetupValueControls(true);
  SetSearchCancelled(true, true);
}

void TSearchPanel::cmbSearchEvaluatorChange() {
  SetSearchCancelled(true, false);
  SetupValueControls(false);
  SetSearchCancelled(true, true);
}

void TSearchPanel::btnClearClick() {
  if (fHost.SetLastUsageTime) fHost.SetLastUsageTime(QStringLiteral("CC"));
  fSettingUp = true;
  cmbSearchType->setCurrentIndex(stNewSearch);
  edtValues->TextEdit->setEditText(QString());
  edtValues->SetCheckedItems({});
  if (edtValues->GroupTreeCombo) edtValues->GroupTreeCombo->UncheckAll();
  fSettingUp = false;
  btnClear->setEnabled(false);
  UpdateSearchResultsList();
}

void TSearchPanel::StartSearch() {
  if (btnSearch->isEnabled()) PerformSearch(cmbSearchType->currentIndex());
}

void TSearchPanel::PerformSearch(int SearchType) {
  Log(QStringLiteral("Commence"));
  if (fHost.SetLastUsageTime) fHost.SetLastUsageTime(QStringLiteral("PS"));
  TdmML* DM = fHost.Database ? fHost.Database() : nullptr;
  TSearchStep Step;
  Step.FieldName = GetSearchFieldName();
  if (Step.FieldName.isEmpty() || !DM || !DM->tblMain || !DM->tblMain->Active()) return;
  const THourglass Wait = ShowHourglass();
  btnSearch->setEnabled(false);
  bool Done = false;
  try {
    SetMainFiltered(*DM, false);
    Step.Kind = IsCategory(Step.FieldName) ? fvkText : GetFieldValueKind(*DM, Step.FieldName);
    Step.Evaluator = GetSearchOperator();
    Step.Value = GetSearchValue();
    Step.Value2 = GetSearchSecondValue();
    Step.SearchType = SearchType;
    int ResultHit = -1;
    const int CurrentHit = fHost.CurrentSearchHit ? fHost.CurrentSearchHit() : -1;
    // The step and its marker in one transaction, so that a cancelled step
    // leaves the previous result as it was.
    const bool OwnTransaction = !DM->InTransaction();
    if (OwnTransaction) DM->StartTransaction();
    QString SQL;
    TSqlResult Result = TSqlResult::Failed;
    try {
      SQL = BuildSearchStepSQL(*DM, Step, CurrentHit, ResultHit);
      if (!SQL.isEmpty()) {
        // The field moves to the top of the recent block.
        const QString FieldText = CurrentFieldText();
        QStringList Items;
        for (int I = 0; I < cmbSearchField->count(); ++I) Items << FieldTextAt(I);
        AddRecentSearchField(Items, FieldText);
        fRecentFields = RecentSearchFieldsOf(Items);
        fSettingUp = true;
        FillFieldModel(Items);
        cmbSearchField->setCurrentIndex(cmbSearchField->findData(FieldText));
        fSettingUp = false;
        if (fHost.RecentFieldsChanged) fHost.RecentFieldsChanged(fRecentFields);
        Result = DM->ExecuteSQLQuery(SQL, nullptr, 2, QStringLiteral("Searching"), QString(), false);
      }
      if (Result == TSqlResult::Done && !QueryAbort()) {
        if (OwnTransaction) DM->CommitTransaction();
      } else if (OwnTransaction) {
        DM->RollbackTransaction();
      }
    } catch (...) {
      if (OwnTransaction) DM->RollbackTransaction();
      throw;
    }
    if (SQL.isEmpty()) {
      QApplication::beep();
      SetSearchCancelled(true, true);
      return;
    }
    if (Result == TSqlResult::Failed) throw EError(QStringLiteral("Search Error"));
    if (Result == TSqlResult::Cancelled || QueryAbort()) {
      Log(QStringLiteral("Search cancelled"));
      if (fHost.ShowResult) fHost.ShowResult();
      SetSearchCancelled(true, true);
      return;
    }
    if (fHost.SetCurrentSearchHit) fHost.SetCurrentSearchHit(ResultHit);
    if (fHost.ShowResult) fHost.ShowResult();
    Log(QStringLiteral("Filtered Count: %1").arg(DM->tblMain->RecordCount()));
    Done = true;
  } catch (const std::exception& E) {
    Log("Search Error: " + ExceptionMessage(E));
    // The view goes back to the result as it was.
    if (fHost.ShowResult) fHost.ShowResult();
    ShowUserMessage(TMessageKind::Information, "An error was encountered performing your search: " + ExceptionMessage(E));
  }
  if (Done) {
    if (edtValues->TextEdit->isVisible() && !edtValues->TextEdit->currentText().isEmpty()) {
      QComboBox& Texts = *edtValues->TextEdit;
      const QString Text = Texts.currentText();
      fSettingUp = true;
      const int Old = Texts.findText(Text);
      if (Old >= 0) Texts.removeItem(Old);
      Texts.insertItem(0, Text);
      while (Texts.count() > kSearchTextItems) Texts.removeItem(Texts.count() - 1);
      Texts.setCurrentIndex(0);
      fSettingUp = false;
    }
    const QString Line = SearchStepLine(DescribeSearchStep(cmbSearchField->currentText(), Step), SearchType);
    if (SearchType == stNewSearch) lbxSearchResults->clear();
    lbxSearchResults->addItem(Line);
    UpdateSearchResultsList();
  }
  SetSearchCancelled(true, true);
  Log(QStringLiteral("End"));
}

void TSearchPanel::SearchForFieldValue(const QString& FieldCaption, const QString& Value, bool RunNow, bool Partial) {
  const int Index = cmbSearchField->findText(FieldCaption, Qt::MatchFixedString);
  if (Index < 0) return;
  cmbSearchField->setCurrentIndex(Index);
  SetSearchOperator(Partial ? coContains : coEqual);
  SetSearchValue(Value, Partial);
  SetSearchCancelled(true, false);
  if (RunNow) StartSearch();
}

QStringList TSearchPanel::SearchSteps() const {
  QStringList Lines;
  for (int I = 0; I < lbxSearchResults->count(); ++I) Lines << lbxSearchResults->item(I)->text();
  return Lines;
}

void TSearchPanel::UpdateSearchResultsList() {
  const bool HasSteps = lbxSearchResults->count() > 0;
  cmbSearchType->setEnabled(HasSteps);
  if (!HasSteps && cmbSearchType->currentIndex() != stNewSearch) {
    const QSignalBlocker Block(cmbSearchType);
    cmbSearchType->setCurrentIndex(stNewSearch);
  }
  const bool Shown = lbxSearchResults->count() >= 2 && cmbSearchType->currentIndex() != stNewSearch;
  lbxSearchResults->setVisible(Shown);
  lblSearchResults->setVisible(Shown);
  if (Shown) {
    const int Rows = std::min(lbxSearchResults->count(), kShownSteps);
    lbxSearchResults->setFixedHeight(Rows * lbxSearchResults->sizeHintForRow(0) + 2 * lbxSearchResults->frameWidth());
    lbxSearchResults->scrollToBottom();
  }
}
