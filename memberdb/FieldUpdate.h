#pragma once

#include <QString>

class TdmML;

// The field update of members: one field of tblMain's current member
// changed by the field-replace command and remote administration, one
// member at a time.

// Actions.
constexpr int fuSet = 0;      // the field becomes Value
constexpr int fuReplace = 1;  // TextToReplace becomes Value within the field
constexpr int fuCopy = 3;     // the field takes the value of the field Value names
// Flags.
constexpr unsigned fufMatchCase = 1;   // comparisons respect case
constexpr unsigned fufWholeField = 2;  // replace only when the whole value is TextToReplace
constexpr unsigned fufAppend = 4;      // set on the notes adds Value as a new line

// Applies the action when the condition holds: with a ConditionField, its
// value (plain form) must stand in the relation Operator (an operator text
// such as "=" or "*=") to ConditionValue. FieldName is "History" (with set:
// a history row 14012 with Value as detail), "GROUP" (any case; set or
// replace: the member's groups become exactly those Value lists, tagged
// with source code 118), a member-table field or a custom field. Values
// are understood as SetCurrentMemberFieldValue understands them
// ("%CURRENT%", "+n" on whole numbers, "TODAY+n", the take-back date ...).
// Raises EError before any change for "Text to replace unspecified",
// "Unknown Field: " (the condition field), "Invalid field: " (the target)
// and "Field not found: " (the copy source); a failed write raises too.
void UpdateFieldOfCurrentMember(TdmML& DM, int Mode, const QString& FieldName, const QString& Operator,
                                const QString& ConditionValue, const QString& ConditionField, unsigned Flags,
                                const QString& Value, const QString& TextToReplace,
                                bool AddGroupChangesToRemovedList = false);

// The set action without a condition; AppendNotes sets the append flag.
void SetFieldOfCurrentMember(TdmML& DM, const QString& FieldName, const QString& Value, bool AppendNotes);
