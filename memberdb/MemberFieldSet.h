#pragma once

#include <QString>

class TdmML;

// The "set" action of the field update of members: one field of tblMain's
// current member takes a value given as text, as the field-replace command
// and remote administration pass it. FieldName is "History" (a contact
// history row with Value as its detail), a member-table field (any case) or
// a live custom field. On member fields: "%CURRENT%" stands for the current
// text, "%Group_Join_Date:name" for the date the member joined that group,
// "+n"/"-n" on a whole-number field adds to it, date fields read "TODAY",
// "TODAY+n" ... or a date, Language takes the two-letter code and Sex "F"
// or "M"; the date 15 January 1971 written to LastActivity takes back the
// member's last activity. The value reaches the record through the table
// component, never through SQL text. Raises EError "Invalid field: " for any
// other name, and on any failure to read or write the value (the record
// is then left unchanged).
void SetCurrentMemberFieldValue(TdmML& DM, const QString& FieldName, const QString& Value);

// The day that takes back a member's last activity.
constexpr double TakeBackActivityDate = 25948;  // 15 January 1971
