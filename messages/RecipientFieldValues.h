#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

enum class TMergeTarget;

// The fields a message uses and one recipient's values for them. Values are
// name=value lines: the field name in capitals, or for a condition its key
// (ConditionKey in capitals) with "True" or "False".

// The group name meaning "no group given: the member's own groups".
inline const QString kMembersFieldsGroup = QStringLiteral("Members_Fields");

// Where GetPersonalizationFieldsForCurrentUser reads the values.
enum TRecipientValueMode : int {
  rvmCurrentMember = 0,  // the member on which the member table stands
  rvmRecipientFile = 1,  // the current row of the recipients file
  rvmExample = 2,        // "EXAMPLE_" + the field name, for previews
};

// Fields becomes the placeholders of Text (sorted ignoring case, each once;
// with FieldsOnly without modifiers) and, unless FieldsOnly, one
// "CONDITION:" + condition entry per conditional block, inner blocks first.
// False when the conditional text has syntax errors; with ShowErrors they
// are shown. Defaults (when given) receives the fields' defaults.
bool GetPersonalizationFieldsUsedInMessage(QStringList& Fields, const QString& Text, bool ShowErrors,
                                           QStringList* Defaults, bool FieldsOnly);
// Adds to Values (emptied first with ClearFirst) the recipient's values of
// Fields from the source Mode names. GroupName is the value of "%Group%";
// kMembersFieldsGroup takes the member's groups. False when collecting
// stopped: a condition that does not parse (ShowErrors), a field unknown to
// the member database or the recipients file that the user chose not to go
// on with, or no recipients file at all.
bool GetPersonalizationFieldsForCurrentUser(int Mode, QStringList& Values, const QStringList& Fields,
                                            const QString& GroupName, bool ShowErrors, bool ClearFirst);
bool GetMemberFieldValues(QStringList& Values, const QStringList& Fields, const QString& GroupName,
                          bool ShowErrors, bool ClearFirst);
bool GetFileRecipientFieldValues(QStringList& Values, const QStringList& Fields, bool ShowErrors, bool ClearFirst);
// Always clears first and shows nothing.
bool GetExampleFieldValues(QStringList& Values, const QStringList& Fields);

// The values a preview gives every recipient, for the fields no recipient
// holds (an acknowledgement's SUCCESS): Fixed holds FIELD=value lines.
// FieldsNotFixed is Fields without the entries on a fixed field (what the
// recipients are asked for); SetFixedFieldValues sets in Values each entry
// of Fields on a fixed field: the field's value, or the condition's result
// with that value.
QStringList FieldsNotFixed(const QStringList& Fields, const QStringList& Fixed);
void SetFixedFieldValues(QStringList& Values, const QStringList& Fields, const QStringList& Fixed);

// Values becomes EMAIL and, from FullName when it is not empty, FULLNAME,
// FIRSTNAME and LASTNAME. With AddMissing each other non-computed field of
// Fields gets its own name as value (COMPANY=COMPANY), for test messages.
void BuildMemberFieldValues(QStringList& Values, const QString& Email, const QString& FullName, bool AddMissing,
                            const QStringList* Fields);

// Personalizes Text for one recipient of a message the program sends by
// itself: the values come from the recipient, its address record, the
// result texts, the group, Date, the sender and ExtraValues (name=value
// lines), and with IncludeMemberFields from the member of that address
// where there is one; earlier values win. The text is merged as Target
// says: an HTML body as HTML, so values are escaped and never markup.
// "CONDITION:SUCCESS=TRUE" holds Success.
void PersonalizeForAddress(const QString& Text, TMergeTarget Target, const TSmtpAddress& Recipient,
                           const TQVTAddress& Address, const QString& Language, bool Success,
                           const QString& ResultText, const QString& ResultInEnglish, const QString& GroupName,
                           TDateTime Date, const QStringList* ExtraValues, const TSmtpAddress& Sender,
                           const QString& Signature, const QString& DateFormat, const QString& DateCurrentYear,
                           bool IncludeMemberFields, QString& Result);

// The placeholder holds "FullName", "FirstName" or "LastName" (any case).
bool IsNameField(const QString& Placeholder);
