#pragma once

#include <QString>

class TdmML;

// The values of the member on which tblMain stands by field name, as
// personalization and conditions read them.

// TdmML.GetCurrentMemberFieldValue: the value of a member-table field by
// name (any case), in the form personalization shows (ForCondition: the
// plain form conditions compare): "PostalAddress" the postal block and
// Address with "|" between lines, Index the "UID" address (the number),
// LastGroupJoined and GroupMembership group names, Language the language
// name, Sex "Male"/"Female", dates in the default form (the short date)
// and '' before day 1, empty first, last or full names completed from the
// others while GuessFirstLastName is on (MemberRecordServices). Another name is a custom field of that name (blanks also as
// "_"). For a name that is neither, with ShowErrors the user decides
// whether to go on (True); without it False.
bool GetCurrentMemberFieldValue(TdmML& DM, const QString& FieldName, bool ForCondition, QString& Value,
                                bool ShowErrors);
// The postal block of the current member, lines separated by CR LF, made
// as the postal block settings say (MemberRecordServices).
QString GetCurrentMemberPostalAddress(TdmML& DM);
