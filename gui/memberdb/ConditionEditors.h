#pragma once

#include <QString>
#include <QWidget>

#include "gui/memberdb/ConditionEditorRules.h"

class QComboBox;
class QDateEdit;
class QStandardItemModel;
class TXSpinEdit;
class TXjvCheckTreeViewComboBox;
class TdmML;

// The object names of the value editors, so that each form names them as
// its own components. An empty name leaves the optional editors out.
struct TConditionEditorNames {
  QString TextEdit, SpinEdit, DatePicker, ListCombo, CheckedCombo, GroupTreeCombo;
};

// The value editors of a condition on a member field, lying on top of each
// other (one shown at a time): a text edit, a number spin edit, a date
// picker, a list combo and, when named, a checked list combo and a group
// tree combo. The search bar, the conditional-text dialog and the
// field-replace dialog share it, so that all three offer the same editors
// and operators for a field.
class TConditionEditors : public QWidget {
  Q_OBJECT
public:
  TConditionEditors(const TConditionEditorNames& Names, QWidget* Parent = nullptr);

  // Prepares the editors and, when given, the operator combo for the field
  // ("TEXT" for free text): the kind's editor shows, the operator list is
  // the kind's (the search bar's with ForSearchBar), the selected operator
  // stays when the list did not change and becomes "*=" (or the first) when
  // it did; then UpdateConditionValueControls with that operator.
  void SetupConditionControls(TdmML* DM, bool ForSearchBar, const QString& FieldName, QComboBox* OperatorCombo);
  // Adapts the editors to the operator (code 0..11): the list kinds use
  // their list editor only for "=" and "<>".
  void UpdateConditionValueControls(int Operator);
  // The value of the visible editor: the date picker's date (in the short
  // date form, or with IsoDate as yyyy-mm-dd), the spin edit's number, the
  // list combo's text, the checked items, the checked groups, or the text.
  QString GetConditionValue(bool IsoDate = false) const;
  // Puts Value into the visible editor; a value the editor cannot take (a
  // text that is no number or date, an entry not in the list) leaves it as
  // it was. False then.
  bool SetValueIntoVisibleEditor(const QString& Value);

  int Kind() const { return fKind; }
  TConditionEditor Shown() const { return fShown; }
  // The operator text of the combo's selected item.
  static QString SelectedOperator(const QComboBox& OperatorCombo);
  static void SelectOperator(QComboBox& OperatorCombo, const QString& Operator);
  // The checked items of the checked combo.
  QStringList CheckedItems() const;
  void SetCheckedItems(const QStringList& Items);
  // Takes the display format of another picker, starting at today when empty.
  void FollowDateFormat(const TConditionEditors& Other);

  QComboBox* TextEdit;
  TXSpinEdit* SpinEdit;
  QDateEdit* DatePicker;
  QComboBox* ListCombo;
  QComboBox* CheckedCombo;                    // may be null
  TXjvCheckTreeViewComboBox* GroupTreeCombo;  // may be null

signals:
  // A value editor changed.
  void Changed();

private:
  void Show(TConditionEditor Editor);
  QWidget* EditorWidget(TConditionEditor Editor) const;
  void FillList(TdmML* DM, QComboBox& Combo, bool Editable);

  QStandardItemModel* fCheckedModel = nullptr;
  int fKind = 1;
  TConditionEditor fShown = TConditionEditor::Text;
};
