#pragma once

#include <QString>
#include <QStringList>

class TdmML;

// Which value editor and which operators a condition on a member field
// offers, apart from the widgets that show them.

// The value editors lying on top of each other.
enum class TConditionEditor { Text, Number, Date, List, CheckedList, GroupTree };

// The operator texts offered for a value kind, in their order; the search
// bar offers ranges and "has (no) value" where the other editors do not.
QStringList ConditionOperatorsForKind(int Kind, bool ForSearchBar);
// The kind of a field: 1 for "TEXT" and when it cannot be told.
int ConditionFieldKind(TdmML* DM, const QString& FieldName);
// The editor a kind shows after a field change, given which of the
// optional editors the form has.
TConditionEditor ConditionEditorForKind(int Kind, bool HasCheckedList, bool HasGroupTree);
// The editor after an operator change: the list kinds (5, 6, 7, 9) keep
// their list editor only for "=" and "<>" (codes 0 and 1) and show the text
// edit for every other operator; other kinds keep Shown.
TConditionEditor ConditionEditorForOperator(int Kind, int Operator, TConditionEditor Shown, bool HasCheckedList,
                                            bool HasGroupTree);
// The operator selected after the operator list changed from OldList to
// NewList: "*=" when the lists differ, else OldSelected; the first of
// NewList when that is not in it.
QString OperatorAfterListChange(const QStringList& OldList, const QString& OldSelected, const QStringList& NewList);
// The caption of an operator text for the field kind: "Before"/"After" for
// "<" and ">" on kinds 1, 3, 5, 6, 7, 9, 13, 14, else "Less than" and
// "Greater than".
QString ConditionOperatorItemCaption(const QString& Operator, int Kind);
// Whether the kind's editor is the date picker, and with "MMM d".
bool IsDateEditorKind(int Kind);
// The choices of a list kind (cleared first): 4 "True", "False"; 5 the
// countries; 6 the known top-level domains; 7 the language names; 8
// "Female", "Male", "Unspecified"; 9 the group names; 12 the recent sent
// messages.
void FillConditionValueList(TdmML* DM, QStringList& Strings, int Kind);
// False for "=~" and "<>~" (any case), True for every other operator.
bool IsNotLikeOperator(const QString& Operator);
