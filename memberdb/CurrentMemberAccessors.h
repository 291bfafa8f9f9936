#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// The current member record of tblMain (and of the look-up cursor
// tblMain_LookUp), read and written field by field with the rules of the
// derived fields: Domain and TLD from Email, MobileRaw from Mobile,
// BirthMonthDay from Birthday. Setters without an Edit argument write into
// the record the caller holds in edit or insert mode.

// Index; "UID" and Index.
int GetCurrentMemberID(TdmML& DM);
QString GetCurrentMemberUID(TdmML& DM);
// FullName and Email.
TSmtpAddress GetCurrentMemberAddress(TdmML& DM);
// Email, or FullName when the e-mail is empty.
QString GetCurrentMemberCaption(TdmML& DM);
// The postal and personal details (the mobile number trimmed).
TQVTAddress GetCurrentMemberAddressRecord(TdmML& DM);
// Mobile, trimmed.
QString GetCurrentMemberMobile(TdmML& DM);
TDateTime GetCurrentMemberBirthday(TdmML& DM);
// Birthday (cleared for 0) and BirthMonthDay (0 for dates before 1).
void SetCurrentMemberBirthday(TdmML& DM, TDateTime Date);
// ModifyDate becomes now.
void SetCurrentMemberModified(TdmML& DM);
// Mobile as given, MobileRaw its search text.
void SetCurrentMemberMobile(TdmML& DM, const QString& Mobile);
// The digits of Mobile, cut from the front to the size of MobileRaw so that
// the last digits are kept.
QString MobileSearchText(const QString& Mobile);
// The trimmed e-mail with its Domain (the domain with its suffix) and TLD
// (the top-level part, two labels under a country code) upper-cased, and
// ModifyDate now. With Edit the record is edited and posted here, and an
// address equal to the stored one (cleaned, ignoring case) changes nothing.
void SetCurrentMemberEmail(TdmML& DM, const QString& Email, bool Edit);
// Writes the member's details group by group: a group of fields is
// overwritten with OverwriteEmpty or when the new values are not empty;
// street address, city, state and ZIP are one group. The names are
// completed first, the country and language guessed. CustomFields (when
// given) are stored after the post and need Edit: without it EError "No
// edit call to SetCustomFieldsOfCurrentUser!".
void SetCurrentMemberFields(TdmML& DM, const QString& FullName, const TQVTAddress& Details, bool Edit,
                            bool OverwriteEmpty, const QString& Notes, const QStringList* CustomFields,
                            const QString& Language);
// FullName and Email of tblMain_LookUp.
TSmtpAddress GetLookupMemberAddress(TdmML& DM);

// The sort order of tblMain by kind: 1 Email, 2 Domain, 3 TLD, 4 FullName,
// 5 LastName, 6 Company, 7 City, 8 State, 9 Country, 10 Language, 11
// BirthMonthDay, 12 MobileRaw; other kinds change nothing.
void SetMainIndexByKind(TdmML& DM, int Kind);
// Sets tblMain's index field names unless they are already these (ignoring case).
void SetMainIndexFieldNames(TdmML& DM, const QString& Names);

// 0 to 3 stars by the measure MemberRecordServices' StarStatusCriteria chooses.
int GetCurrentMemberStarLevel(TdmML& DM);
// "Star Status: <level name> (<what the measure counts>)".
QString GetCurrentMemberStarStatusText(TdmML& DM);

// Sets Field to ValueSQL (an SQL value) in every member row of the
// address, whatever the current filter. False for an empty e-mail, a name
// that is no member-table field, and when the statement failed (logged).
bool UpdateFieldOfEmailAddress(TdmML& DM, const TSmtpAddress& Address, const QString& Field, const QString& ValueSQL);

// The pending-request record of tblPending: FullName and Email (stored trimmed).
TSmtpAddress GetCurrentPendingAddress(TdmML& DM);
void SetCurrentPendingAddress(TdmML& DM, const TSmtpAddress& Address);
