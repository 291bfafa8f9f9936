/*
 * Helpers for reading member properties: two raise the type errors, two convert short dates, and
 * one gathers the current member's fields into a single record. That record is filled from the row
 * tblMain stands on, so the caller must position the table first.
 */
#include "mainwindow/MemberPropertyAccess.h"

#include <QDate>

#include "foundation/Exceptions.h"
#include "mainwindow/MemberPropertyTable.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/SendHistoryAccessors.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

void RaiseIncompatibleVarType() { throw EError(QStringLiteral("Incompatible Var Type")); }

void RaiseIncompatibleTextAccess(int N) { throw EError(QStringLiteral("Incompatible Var Type: %1").arg(N)); }

QString ShortDateOrEmpty(TDateTime Date) { return Date > 0 ? DateToShortText(Date) : QString(); }

// The text must match the short date format in full, apart from outer blanks. On failure Date
// keeps its former value, so check the result before using it.
bool ParseShortDate(const QString& Text, TDateTime& Date) {
  const QDate date = QDate::fromString(Text.trimmed(), ShortDateFormat());
  if (!date.isValid()) return false;
  Date = EncodeDateTime(date);
  return true;
}

TMemberRecordValues ReadMemberRecordValues(TdmML& DM, TDateTime VacationExpiry) {
  TLORNEXTable& m = *DM.tblMain;
  TMemberRecordValues r;
  r.NewUser = m.FieldByName("NewUser")->AsBoolean();
  r.Vacation = m.FieldByName("Vacation")->AsBoolean();
  r.SendRights = m.FieldByName("SendRights")->AsBoolean();
  r.Birthday = DateTimeField(m, "Birthday");
  r.LastBounce = DateTimeField(m, "LastBounce");
  r.BounceCount = m.FieldByName("BounceCount")->AsInteger();
  r.StarStatus = GetCurrentMemberStarLevel(DM);
  r.StarStatusText = GetCurrentMemberStarStatusText(DM);
  const int message = m.FieldByName("AdminSentMsgID")->AsInteger();
  // The subject is looked up only for a positive message ID; otherwise it stays empty.
  r.LastMessageSubject = message > 0 ? GetSentMessageSubject(DM, message) : QString();
  r.VacationSince = DateTimeField(m, "VacationSince");
  // The expiry is supplied by the caller and passed through, not read from the table here.
  r.VacationExpiry = VacationExpiry;
  r.ModifyDate = DateTimeField(m, "ModifyDate");
  r.ReminderSentCount = m.FieldByName("ReminderSentCount")->AsInteger();
  r.LastReminder = DateTimeField(m, "LastReminder");
  return r;
}
