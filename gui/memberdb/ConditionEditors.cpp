/*
 * Holds the value editors of one condition and keeps one of them visible. SetupConditionControls
 * works out the field's kind, fills the matching editor and the operator combo, then lets
 * UpdateConditionValueControls adjust the editor to the selected operator. Show() records the
 * visible editor in fShown, and GetConditionValue and SetValueIntoVisibleEditor act on that editor
 * alone. Refills of the list, checked and operator combos run with signals blocked. Later operator
 * changes are not followed here: the owner has to call UpdateConditionValueControls for them.
 */
#include "gui/memberdb/ConditionEditors.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardItemModel>

#include "foundation/DateRoutines.h"
#include "gui/controls/XSpinEdit.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/memberdb/GroupTree.h"
#include "memberdb/FieldVocabulary.h"
#include "foundation/ConditionOperators.h"

TConditionEditors::TConditionEditors(const TConditionEditorNames& Names, QWidget* Parent) : QWidget(Parent) {
  auto* Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  TextEdit = new QComboBox(this);
  TextEdit->setEditable(true);
  TextEdit->setInsertPolicy(QComboBox::NoInsert);
  TextEdit->setObjectName(Names.TextEdit);
  SpinEdit = new TXSpinEdit(this);
  SpinEdit->setObjectName(Names.SpinEdit);
  SpinEdit->MinValue = -2147483647;
  SpinEdit->MaxValue = 2147483647;
  DatePicker = new QDateEdit(this);
  DatePicker->setObjectName(Names.DatePicker);
  DatePicker->setCalendarPopup(true);
  DatePicker->setDate(QDate::currentDate());
  ListCombo = new QComboBox(this);
  ListCombo->setObjectName(Names.ListCombo);
  CheckedCombo = nullptr;
  GroupTreeCombo = nullptr;
  if (!Names.CheckedCombo.isEmpty()) {
    CheckedCombo = new QComboBox(this);
    CheckedCombo->setObjectName(Names.CheckedCombo);
    fCheckedModel = new QStandardItemModel(CheckedCombo);
    CheckedCombo->setModel(fCheckedModel);
    CheckedCombo->setEditable(true);
    // A combo has a line edit only while it is editable, so setEditable comes first; read-only
    // then stops the user from typing over the joined text.
    CheckedCombo->lineEdit()->setReadOnly(true);
    // Runs for each item whose tick changes, so setting several ticks in a row emits Changed
    // several times, with the text growing step by step.
    connect(fCheckedModel, &QStandardItemModel::itemChanged, this, [this] {
      CheckedCombo->lineEdit()->setText(CheckedItems().join(u','));
      emit Changed();
    });
  }
  if (!Names.GroupTreeCombo.isEmpty()) {
    GroupTreeCombo = new TXjvCheckTreeViewComboBox(this);
    GroupTreeCombo->setObjectName(Names.GroupTreeCombo);
  }
  // EditorWidget gives null for an optional editor that was left out, so it is skipped here and in
  // Show(). Hidden widgets take no room in the layout, which lets the visible one fill it.
  for (TConditionEditor E : {TConditionEditor::Text, TConditionEditor::Number, TConditionEditor::Date,
                             TConditionEditor::List, TConditionEditor::CheckedList, TConditionEditor::GroupTree})
    if (QWidget* W = EditorWidget(E)) Layout->addWidget(W, 1);
  connect(TextEdit, &QComboBox::editTextChanged, this, &TConditionEditors::Changed);
  connect(SpinEdit, &QLineEdit::textChanged, this, &TConditionEditors::Changed);
  connect(DatePicker, &QDateEdit::dateChanged, this, &TConditionEditors::Changed);
  connect(ListCombo, &QComboBox::currentTextChanged, this, &TConditionEditors::Changed);
  Show(TConditionEditor::Text);
}

QWidget* TConditionEditors::EditorWidget(TConditionEditor Editor) const {
  switch (Editor) {
    case TConditionEditor::Text: return TextEdit;
    case TConditionEditor::Number: return SpinEdit;
    case TConditionEditor::Date: return DatePicker;
    case TConditionEditor::List: return ListCombo;
    case TConditionEditor::CheckedList: return CheckedCombo;
    case TConditionEditor::GroupTree: return GroupTreeCombo;
  }
  return TextEdit;
}

void TConditionEditors::Show(TConditionEditor Editor) {
  // A missing optional editor falls back to the text edit, so fShown always names a widget that
  // exists.
  if (!EditorWidget(Editor)) Editor = TConditionEditor::Text;
  for (TConditionEditor E : {TConditionEditor::Text, TConditionEditor::Number, TConditionEditor::Date,
                             TConditionEditor::List, TConditionEditor::CheckedList, TConditionEditor::GroupTree})
    if (QWidget* W = EditorWidget(E)) W->setVisible(E == Editor);
  fShown = Editor;
}

void TConditionEditors::FillList(TdmML* DM, QComboBox& Combo, bool Editable) {
  QStringList Items;
  // Reads fKind, which must already be that of the new field.
  FillConditionValueList(DM, Items, fKind);
  // Without the blocker, clearing and refilling would emit Changed for values the user did not
  // choose.
  const QSignalBlocker Block(&Combo);
  Combo.clear();
  Combo.setEditable(Editable);
  Combo.addItems(Items);
}

QString TConditionEditors::SelectedOperator(const QComboBox& OperatorCombo) {
  return OperatorCombo.currentData().toString();
}

void TConditionEditors::SelectOperator(QComboBox& OperatorCombo, const QString& Operator) {
  const int Index = OperatorCombo.findData(Operator);
  // An operator that is not offered selects the first entry.
  OperatorCombo.setCurrentIndex(Index < 0 ? 0 : Index);
}

void TConditionEditors::SetupConditionControls(TdmML* DM, bool ForSearchBar, const QString& FieldName,
                                               QComboBox* OperatorCombo) {
  QStringList OldList;
  QString OldSelected;
  if (OperatorCombo) {
    // The old operator texts are taken from the item data before the combo is refilled; the
    // captions would not do, as they vary with the kind.
    for (int I = 0; I < OperatorCombo->count(); ++I) OldList << OperatorCombo->itemData(I).toString();
    OldSelected = SelectedOperator(*OperatorCombo);
  }
  fKind = ConditionFieldKind(DM, FieldName);
  TConditionEditor Editor = ConditionEditorForKind(fKind, CheckedCombo != nullptr, GroupTreeCombo != nullptr);
  try {
    switch (Editor) {
      case TConditionEditor::Date:
        if (!DatePicker->date().isValid()) DatePicker->setDate(QDate::currentDate());
        // An annual date hides its year on screen only: the picker still holds a full date, and
        // GetConditionValue formats it without regard to this display format.
        DatePicker->setDisplayFormat(fKind == fvkAnnualDate ? QStringLiteral("MMM d") : ShortDateFormat());
        break;
      case TConditionEditor::List:
        FillList(DM, *ListCombo, fKind == fvkCountry);
        // Filling the combo makes the first country current; the edit is emptied so that none is
        // preselected.
        if (fKind == fvkCountry) ListCombo->setEditText(QString());
        break;
      case TConditionEditor::CheckedList: {
        QStringList Items;
        FillConditionValueList(DM, Items, fKind);
        // Keeps the itemChanged handler from running during the refill. That handler normally
        // writes the joined text, so the line edit has to be cleared by hand afterwards.
        const QSignalBlocker Block(fCheckedModel);
        fCheckedModel->clear();
        for (const QString& Text : Items) {
          auto* Item = new QStandardItem(Text);
          Item->setCheckable(true);
          Item->setCheckState(Qt::Unchecked);
          fCheckedModel->appendRow(Item);
        }
        CheckedCombo->lineEdit()->clear();
        break;
      }
      case TConditionEditor::GroupTree:
        if (DM) InitGroupsTreeComboFromTable(*DM, *GroupTreeCombo, false, true);
        GroupTreeCombo->SetText(QString());
        break;
      default: break;
    }
  } catch (const std::exception&) {
    // Choices that cannot be loaded do not end the setup: the operators below are still filled for
    // fKind.
    Editor = TConditionEditor::Text;
  }
  Show(Editor);
  if (OperatorCombo) {
    const QStringList NewList = ConditionOperatorsForKind(fKind, ForSearchBar);
    const QString Selected = OperatorAfterListChange(OldList, OldSelected, NewList);
    // The owner's handlers on this combo stay quiet during the refill, which is why the editor is
    // updated by an explicit call at the end.
    const QSignalBlocker Block(OperatorCombo);
    OperatorCombo->clear();
    for (const QString& Operator : NewList) OperatorCombo->addItem(ConditionOperatorItemCaption(Operator, fKind), Operator);
    SelectOperator(*OperatorCombo, Selected);
    // May replace the editor shown just above. From a number to a country field the operator
    // becomes "*=", so the text edit takes over from the country list until "=" or "<>" is picked.
    UpdateConditionValueControls(StrToConditionOperator(Selected));
  }
}

void TConditionEditors::UpdateConditionValueControls(int Operator) {
  Show(ConditionEditorForOperator(fKind, Operator, fShown, CheckedCombo != nullptr, GroupTreeCombo != nullptr));
}

QStringList TConditionEditors::CheckedItems() const {
  QStringList Items;
  if (!fCheckedModel) return Items;
  // The result follows the order of the list, not the order in which items were ticked.
  for (int I = 0; I < fCheckedModel->rowCount(); ++I)
    if (fCheckedModel->item(I)->checkState() == Qt::Checked) Items << fCheckedModel->item(I)->text();
  return Items;
}

void TConditionEditors::SetCheckedItems(const QStringList& Items) {
  if (!fCheckedModel) return;
  // Items that are not named are unticked, so an empty list clears all ticks; names missing from
  // the model are ignored.
  for (int I = 0; I < fCheckedModel->rowCount(); ++I)
    fCheckedModel->item(I)->setCheckState(Items.contains(fCheckedModel->item(I)->text()) ? Qt::Checked : Qt::Unchecked);
}

void TConditionEditors::FollowDateFormat(const TConditionEditors& Other) {
  DatePicker->setDisplayFormat(Other.DatePicker->displayFormat());
  if (!DatePicker->date().isValid()) DatePicker->setDate(QDate::currentDate());
}

QString TConditionEditors::GetConditionValue(bool IsoDate) const {
  switch (fShown) {
    case TConditionEditor::Date:
      return IsoDate ? DatePicker->date().toString(Qt::ISODate) : DatePicker->date().toString(ShortDateFormat());
    case TConditionEditor::Number: {
      // A text that is no number is handed on as it stands, so that it is refused, not read as a number.
      bool Ok = false;
      // An empty edit fails the conversion too and comes back as an empty string, not as 0.
      SpinEdit->text().trimmed().toLongLong(&Ok);
      return Ok ? QString::number(SpinEdit->Value()) : SpinEdit->text().trimmed();
    }
    case TConditionEditor::List: return ListCombo->currentText();
    case TConditionEditor::CheckedList: return CheckedItems().join(u',');
    case TConditionEditor::GroupTree: return GroupTreeCombo->Text();
    default: return TextEdit->currentText();
  }
}

bool TConditionEditors::SetValueIntoVisibleEditor(const QString& Value) {
  switch (fShown) {
    case TConditionEditor::Date: {
      // The short date form is tried first and the ISO reading is used only when that fails. The
      // default of -1 stands for "no date", so a negative result is refused.
      const TDateTime Date = IsoTextToDateTimeDef(Value.trimmed(), -1);
      QDate Day = QDate::fromString(Value.trimmed(), ShortDateFormat());
      if (!Day.isValid() && Date >= 0) Day = DateTimeToQDateTime(Date).date();
      if (!Day.isValid()) return false;
      DatePicker->setDate(Day);
      return true;
    }
    case TConditionEditor::Number: {
      bool Ok = false;
      // The text must fit an int: "3000000000" is refused and the edit keeps its number.
      const int Number = Value.trimmed().toInt(&Ok);
      if (!Ok) return false;
      SpinEdit->SetValue(Number);
      return true;
    }
    case TConditionEditor::List: {
      // MatchFixedString ignores case, so "true" selects "True". A text not in the list is
      // accepted only by an editable combo, which FillList sets up for countries.
      const int Index = ListCombo->findText(Value, Qt::MatchFixedString);
      if (Index < 0 && !ListCombo->isEditable()) return false;
      if (Index < 0) ListCombo->setEditText(Value);
      else ListCombo->setCurrentIndex(Index);
      return true;
    }
    // Names are compared exactly, spaces and case included, and the result is true even when none
    // of them is in the list.
    case TConditionEditor::CheckedList: SetCheckedItems(Value.split(u',')); return true;
    case TConditionEditor::GroupTree: GroupTreeCombo->SetText(Value); return true;
    default: TextEdit->setEditText(Value); return true;
  }
}
