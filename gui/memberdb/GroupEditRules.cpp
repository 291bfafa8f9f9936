/*
 * Holds the rules behind editing a group: checking its name and messages, and preparing its
 * history for display. ValidateGroupEdit corrects the caller's name and properties in place and
 * tells whether the edit may be saved. GroupHistoryStatements returns SQL for the caller to run in
 * order, which rebuilds a temporary table from monthly totals and single history entries. The
 * small functions after it supply texts, icons, address lists and chart dates.
 */
#include "gui/memberdb/GroupEditRules.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

#include "foundation/Exceptions.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryCriteria.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/ListQuery.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Shared by the statements that drop, create, fill and index the table, so they must run against
// the same name.
const QString kHistoryTable = QStringLiteral("\"\\Memory\\GroupHistory\"");
TServiceHook<QString(int, int)> gMessageFile{"SetGroupMessageFileHook", "the group message file names"};

}  // namespace

// Returns a reference so that callers can change the setting through it. A kind outside the listed
// ones ends up at DoubleOptOut.
int& GroupMessageChoice(TGroupProperties& P, int Kind) {
  switch (Kind) {
    case gmkSubscribeAck: return P.SubscribeAck;
    case gmkUnsubscribeAck: return P.UnsubscribeAck;
    case gmkWelcome: return P.Welcome;
    case gmkReminder: return P.Reminder;
    case gmkDoubleOptIn: return P.DoubleOptIn;
    default: return P.DoubleOptOut;
  }
}

void SetGroupMessageFileHook(std::function<QString(int, int)> Hook) { gMessageFile.Set(std::move(Hook)); }

QString GroupMessageFileName(int Kind, int FileID) {
  // Without a provider the name is empty, which ValidateGroupEdit sees as a file that does not
  // exist.
  return gMessageFile.Provided() ? gMessageFile(Kind, FileID) : QString();
}

bool ValidateGroupEdit(TdmML& DM, bool IsNew, int GroupID, QString& Name, TGroupProperties& Properties) {
  Name = Name.trimmed();
  TLORNEXTable& groups = *DM.tblGroups;
  QString stored;
  if (!IsNew) {
    if (!LocateGroupByID(DM, GroupID, false)) throw EError(QStringLiteral("Cannot locate group"));
    // Must be read while the table stands on the edited group, because the name search below moves
    // it.
    stored = groups.FieldByName("Group")->AsString();
  }
  bool ok = true;
  if (Name.isEmpty()) {
    GroupDialogs::ShowInformation(QStringLiteral("You have not specified a name for this group."));
    ok = false;
  } else if (IsNew || Name.compare(stored, Qt::CaseInsensitive) != 0) {
    // Relies on GroupExists leaving the table on the record it found, whose index then tells
    // another group from this one.
    const bool taken = GroupExists(DM, Name, false) && groups.FieldByName("Index")->AsInteger() != GroupID;
    // Puts the table back on the edited group after the search, before a taken name can return.
    if (!IsNew) LocateGroupByID(DM, GroupID, false);
    if (taken) {
      GroupDialogs::ShowInformation(
          QStringLiteral("There is already a group in your mailing list with the name, \"%1\".").arg(Name));
      return false;
    }
  }
  if (!Name.isEmpty() && !ValidateGroupName(Name, true, true, true)) {
    // Offers a corrected name but still fails the check, so the user sees the change first: a
    // rejected "My Group" comes back as "My_Group".
    Name.replace(' ', '_');
    ok = false;
  }
  // Indexed directly by kind, so the order must follow the gmk values, starting with the subscribe
  // acknowledgement at 0.
  static const char* const kQuestions[] = {
      "You have not specified your subscribe acknowledgement message. Do you want to use the default message?",
      "You have not specified your unsubscribe acknowledgement message. Do you want to use the default message?",
      "You have not specified your welcome message. Do you want to use the default message?",
      "You have not specified your reminder message. Do you want to use the default message?",
      "You have not specified your subscribe double opt-in message. Do you want to use the default message?",
      "You have not specified your unsubscribe double opt-out message. Do you want to use the default message?"};
  const int fileID = IsNew ? 0 : GroupID;
  for (int kind = gmkSubscribeAck; kind <= gmkDoubleOptOut; ++kind) {
    int& choice = GroupMessageChoice(Properties, kind);
    // A choice of 1 needs its message file; other choices pass unchecked. Yes falls back to 0, the
    // default message, while No fails the check, though the remaining kinds are still asked about.
    if (choice != 1 || QFileInfo::exists(GroupMessageFileName(kind, fileID))) continue;
    if (ShowUserMessage(TMessageKind::Question, QString::fromLatin1(kQuestions[kind]), TMessageButtons::YesNo) ==
        TMessageAnswer::Yes)
      choice = 0;
    else
      ok = false;
  }
  return ok;
}

QString DropGroupHistoryStatement() { return QStringLiteral("DROP TABLE IF EXISTS %1;").arg(kHistoryTable); }

QStringList GroupHistoryStatements(TdmML& DM, int GroupID) {
  QStringList sql;
  // Comes first so that rows of a previously shown group do not remain, as CREATE IF NOT EXISTS
  // would keep an old table.
  sql << DropGroupHistoryStatement();
  sql << QStringLiteral(
             "CREATE TABLE IF NOT EXISTS %1 (\"Date\" DATE, \"Email\" CHAR(40), \"HistoryCode\" INTEGER, \"Detail\" "
             "MEMO, \"Month\" INTEGER, \"Movement\" INTEGER,  \"DBRecordTotal\"  INTEGER);")
             .arg(kHistoryTable);
  // The monthly rows are the edited group's own, one INSERT per month.
  struct TMonth {
    TDateTime Date = 0;
    int Month = 0, Movement = 0, Total = 0;
  };
  std::vector<TMonth> months;
  // The order by date is essential: the loop below compares a row just with the month before it,
  // so unsorted rows would split a month into several entries.
  const QString read = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE (%6=%7) and (%4>1) ORDER BY %1")
                           .arg(SqlName("Date"), SqlName("Month"), SqlName("Movement"), SqlName("DBRecordTotal"),
                                DM.SqlTableName(*DM.tblStats), SqlName("Group"))
                           .arg(GroupID);
  if (DM.PerformSQLOpen(read, false, QString(), QString(), 0)) {
    TLORNEXQuery& q = DM.qryOtherOpen->Query();
    for (q.First(); !q.Eof(); q.Next()) {
      const int month = q.Field(1)->AsInteger();
      // Two rows of one month with movements 5 and -2 and totals 105 and 103 become one entry with
      // the later date, movement 3 and total 105.
      if (months.empty() || months.back().Month != month) months.push_back({0, month, 0, 0});
      TMonth& m = months.back();
      m.Date = EncodeDateTime(q.Field(0)->AsVariant().toDate());
      m.Movement += q.Field(2)->AsInteger();
      m.Total = std::max(m.Total, q.Field(3)->AsInteger());
    }
  }
  // Called whether or not the query could be opened.
  DM.PerformSQLClose();
  // Code 123 marks a monthly row, and GroupHistoryImageIndex relies on it to choose the icon by
  // movement.
  for (const TMonth& m : months)
    sql << QStringLiteral(
               "INSERT INTO %1 (\"Date\", \"Email\", \"HistoryCode\", \"Detail\", \"Month\", \"Movement\", "
               "\"DBRecordTotal\") VALUES (%2, '', 123, '', %3, %4, %5);")
               .arg(kHistoryTable, DateToSQLStr(true, m.Date))
               .arg(m.Month)
               .arg(m.Movement)
               .arg(m.Total);
  const QString filter = GetGroupHistoryFilter(GroupID);
  // An empty filter leaves out the single entries and keeps the monthly rows. In the entries
  // copied here DBRecordTotal carries the history record's Index and not a member total, so a
  // reader must look at HistoryCode first.
  if (!filter.isEmpty())
    sql << QStringLiteral(
               "INSERT INTO %1 \r\nSELECT H2.%2 AS \"Date\", H2.%3 AS \"Email\", H2.%4 AS \"HistoryCode\", H2.%5 AS "
               "\"Detail\", 0 AS \"Month\", 0 AS \"Movement\", H2.%6 AS \"DBRecordTotal\" \r\nFROM %7 H2 WHERE %8;")
               .arg(kHistoryTable, SqlName("Date"), SqlName("Email"), SqlName("HistoryCode"), SqlName("Detail"),
                    SqlName("Index"), DM.SqlTableName(*DM.tblHistory), filter);
  // Created after the inserts, so the index is built once over the finished rows, newest date
  // first.
  sql << QStringLiteral("CREATE NOCASE INDEX \"ByDate\" ON %1 (\"Date\" DESC);").arg(kHistoryTable);
  return sql;
}

QString GroupMembershipRowText(int Movement, int Total) {
  // A movement of 0 reads as an increase; -3 with a total of 97 gives "Membership decreased to
  // 97".
  return (Movement < 0 ? QStringLiteral("Membership decreased to %1") : QStringLiteral("Membership increased to %1"))
      .arg(IntToStrSep(Total));
}

int GroupHistoryImageIndex(int Code, int Movement) {
  // Monthly rows get icon 124 for a loss and 123 otherwise; other codes use their usual history
  // icon.
  if (Code == 123) return Movement < 0 ? 124 : 123;
  return GetHistoryIcon(Code);
}

QString DelayedMessagesWarningText(bool Welcome) {
  return QStringLiteral(
             "ADVANCED OPTION WARNING\r\n\r\nThis is an advanced function that allows you to send additional, "
             "delayed messages after the initial %1 message.\r\n\r\nDo you want to continue?")
      .arg(Welcome ? QStringLiteral("Welcome") : QStringLiteral("Reminder"));
}

QStringList AddressListWithFirst(const QStringList& List, const QString& Address) {
  QStringList list{Address};
  // Drops entries equal to Address apart from case, so it appears once and in the given spelling:
  // "a" with the list b, A, c gives a, b, c.
  for (const QString& entry : List)
    if (entry.compare(Address, Qt::CaseInsensitive) != 0) list << entry;
  return list;
}

void GroupChartPeriod(TDateTime& EndDate, TDateTime Now, int Days, TDateTime& StartDate) {
  // Clamped before the start is derived, so the period keeps its full length. With Now at day 100,
  // an end of 120 and 30 days, it runs from 70 to 100, and the caller's EndDate is changed too.
  if (EndDate > Now) EndDate = Now;
  StartDate = EndDate - Days;
}
