#pragma once

#include <QString>

class TdmML;

// The member database's answers to the message code about the member on
// which tblMain stands: its field values by name for personalization and
// conditions, its groups, and finding a member by address.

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
// The postal block of the current member, lines separated by CR LF.
QString GetCurrentMemberPostalAddress(TdmML& DM);

// Installs DM as the member database of the recipient field values
// (RecipientMemberServices); Uninstall restores the defaults when DM's
// services are the installed ones.
void InstallMessageMemberServices(TdmML& DM);
void UninstallMessageMemberServices(TdmML& DM);
