/*
 * Reads and writes fields of the record tblGroups stands on, and lists the IDs of the largest or
 * smallest groups through a query of its own. The setters only fill fields: the caller locates the
 * record, opens the edit before them and posts after them. The image index has held-back counters
 * written first, because it judges the group by its member count and last join.
 */
#include "memberdb/PendingGroupCounters.h"
#include "memberdb/GroupRecordAccessors.h"

#include <QStringList>

#include <exception>
#include <vector>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

int Mode(TdmML& DM, const char* Field) { return DM.tblGroups->FieldByName(Field)->AsInteger(); }

void SetMode(TdmML& DM, const char* Field, int Value) { DM.tblGroups->FieldByName(Field)->SetAsInteger(Value); }

}  // namespace

TSmtpAddress GetCurrentGroupReplyAddress(TdmML& DM) {
  const QString Email = DM.tblGroups->FieldByName("ReplyEmail")->AsString();
  if (!Email.contains(u'@')) return EmptySmtpAddress();
  return TSmtpAddress{DM.tblGroups->FieldByName("ReplyName")->AsString(), Email};
}

// The name is stored even when the e-mail is dropped for lack of an "@";
// GetCurrentGroupReplyAddress then still answers with an empty address.
void SetCurrentGroupReplyAddress(TdmML& DM, const TSmtpAddress& Address) {
  const QString Email = GetSmtpAddressEmail(Address);
  SetTextField(*DM.tblGroups, "ReplyEmail", Email.contains(u'@') ? Email : QString());
  SetTextField(*DM.tblGroups, "ReplyName", Address.Name);
}

int GetCurrentGroupImageIndex(TdmML& DM) {
  WritePendingGroupCounters(DM);
  TLORNEXTable& Groups = *DM.tblGroups;
  // The tests run in order of rank: a locked group shows 99 even when it has no members.
  if (Groups.FieldByName("Locked")->AsBoolean()) return 99;
  if (Groups.FieldByName("MemberCount")->AsInteger() == 0) return 161;
  const TDateTime LastJoin = DateTimeField(Groups, "LastJoinDate");
  // A date of 0 means no join is recorded, and such a group gets 95 rather than counting as very
  // old.
  if (LastJoin > 0) {
    const double Days = CurrentDateTime() - LastJoin;
    // The longer span must be tested first: 1200 days give 162 and 400 days give 97, but the other
    // way round both would give 97.
    if (Days > 1095) return 162;
    if (Days > 365) return 97;
  }
  return 95;
}

int GetCurrentGroupWelcomeMessageMode(TdmML& DM) { return Mode(DM, "SendWelcomeMessage"); }
void SetCurrentGroupWelcomeMessageMode(TdmML& DM, int Value) { SetMode(DM, "SendWelcomeMessage", Value); }
int GetCurrentGroupSubscribeAckMode(TdmML& DM) { return Mode(DM, "SendSubscribeAck"); }
void SetCurrentGroupSubscribeAckMode(TdmML& DM, int Value) { SetMode(DM, "SendSubscribeAck", Value); }
int GetCurrentGroupUnsubscribeAckMode(TdmML& DM) { return Mode(DM, "SendUnsubscribeAck"); }
void SetCurrentGroupUnsubscribeAckMode(TdmML& DM, int Value) { SetMode(DM, "SendUnsubscribeAck", Value); }
int GetCurrentGroupDoubleOptInMode(TdmML& DM) { return Mode(DM, "SendDoubleOptIn"); }
void SetCurrentGroupDoubleOptInMode(TdmML& DM, int Value) { SetMode(DM, "SendDoubleOptIn", Value); }
int GetCurrentGroupDoubleOptOutMode(TdmML& DM) { return Mode(DM, "SendDoubleOptOut"); }
void SetCurrentGroupDoubleOptOutMode(TdmML& DM, int Value) { SetMode(DM, "SendDoubleOptOut", Value); }
int GetCurrentGroupReminderMode(TdmML& DM) { return Mode(DM, "SendReminder"); }
void SetCurrentGroupReminderMode(TdmML& DM, int Value) { SetMode(DM, "SendReminder", Value); }

QString GroupMessageModeText(int Value) {
  switch (Value) {
    case gmmDefault: return QStringLiteral("Default");
    case gmmCustom: return QStringLiteral("Custom");
    case gmmNone: return QStringLiteral("None");
    default: return QString();
  }
}

QString GetTopGroupIDs(TdmML& DM, int Count, bool FromSmallest) {
  std::vector<int> IDs;
  try {
    TLORNEXQuery Query;
    Query.SetDatabaseName(DM.DBML->DatabaseName());
    Query.SetSessionName(DM.DBML->SessionName());
    const QString Index = SqlName("Index"), Members = SqlName("MemberCount");
    Query.SetSQLText(QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%4 = FALSE) AND (%2 > 0) ORDER BY %2")
                         .arg(Index, Members, DM.SqlTableName(*DM.tblGroups), SqlName("GroupDeleted")));
    Query.Open();
    for (Query.First(); !Query.Eof(); Query.Next()) IDs.push_back(Query.FieldByName("Index")->AsInteger());
  } catch (const std::exception&) {
    throw EError(QStringLiteral("Group list retrieval error"));
  }
  QStringList Result;
  // The query sorts upwards, so the largest groups are taken from the end. With IDs 4, 7, 2 by
  // rising size and Count 2, the result is "4,7" from the smallest and "2,7" from the largest.
  for (int i = 0; i < static_cast<int>(IDs.size()) && Result.size() < Count; ++i)
    Result << QString::number(FromSmallest ? IDs[i] : IDs[IDs.size() - 1 - i]);
  return Result.isEmpty() ? QStringLiteral("-1") : Result.join(u',');
}
