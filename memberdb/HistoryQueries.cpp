/*
 * Builds the filters and SQL that read history back, and runs the query for a member's last
 * activity. The two update builders turn codes, dates or a message reference into a condition on
 * history rows, and MarkMembersSQL wraps it in the UPDATE of the member table; they return the
 * text and execute nothing. Field names are looked up in the table schema and codes are parsed to
 * integers before they enter a statement. Bad input raises EError in the builders, while the month
 * filter shows its errors and GetLastActivityDate logs them.
 */
#include "memberdb/HistoryQueries.h"

#include <QStringList>

#include <array>
#include <span>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/HistoryActivity.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/ListQuery.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/SqlDateConditions.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The rows that repeat a bulk event once per recipient or per group.
constexpr std::array<int, 12> RecipientItemCodes{6005, 5007, 6014, 6017, 6019, 8005,
                                                 5008, 6020, 6002, 6021, 6022, 6023};

QString JoinNumbers(std::span<const int> Codes) {
  QStringList Items;
  for (int Code : Codes) Items << QString::number(Code);
  return Items.join(u',');
}

// A comma list of codes, each read as a whole number and written back.
QString NormalizedCodes(const QString& Codes) {
  QStringList Items;
  // Empty parts are dropped, so "8000, 8003," becomes "8000,8003"; a part of blanks alone is not
  // empty and raises the error below.
  for (const QString& Item : Codes.split(u',', Qt::SkipEmptyParts)) {
    bool Ok = false;
    const int Code = Item.trimmed().toInt(&Ok);
    if (!Ok) throw EError("Invalid history code: " + Item.trimmed());
    Items << QString::number(Code);
  }
  return Items.join(u',');
}

// The mark field as it enters a statement: a field of the member table only.
QString MarkField(const QString& FieldName) {
  // The name returned is the schema's own spelling, not the caller's text, so nothing but a known
  // field name can reach the SQL.
  if (const TListTableSpec* Members = FindListTable(QStringLiteral("qvt_main.dat")))
    for (const TListFieldSpec& Field : Members->Fields)
      if (FieldName.compare(QLatin1String(Field.Name), Qt::CaseInsensitive) == 0) return SqlName(QLatin1String(Field.Name));
  throw EError("Invalid field: " + FieldName);
}

// Members and history rows are matched by e-mail without regard to case, not by member ID, so rows
// stored with UserID 0 count for the member who has that address. Condition stands inside the
// subquery and must name its fields with the H2 alias, because M2 is the member table being
// updated.
QString MarkMembersSQL(TdmML& DM, const QString& FieldName, int Value, const QString& Condition, bool Negate,
                       int Restrict) {
  const QString Field = MarkField(FieldName);
  // Restrict 0 is a real restriction, to members whose field is 0; only a negative value leaves
  // the clause out.
  const QString Restriction =
      Restrict >= 0 ? QStringLiteral(" AND (M2.%1=%2)").arg(Field).arg(Restrict) : QString();
  return QStringLiteral("UPDATE %1 M2 set %2=%3  WHERE UPPER(M2.\"Email\") %4 (SELECT UPPER(\"Email\") FROM %5 H2 WHERE %6)%7")
      .arg(DM.SqlTableName(*DM.tblMain), Field, QString::number(Value), Negate ? "NOT IN" : "IN",
           DM.SqlTableName(*DM.tblHistory), Condition, Restriction);
}

}  // namespace

QString HistoryMonthFilterText(int Month, int Year, bool ExcludeRecipientItems) {
  // QDate rejects a month such as 13, so the error is raised before any filter text is made.
  const QDate First(Year, Month, 1);
  if (!First.isValid()) throw EError(QStringLiteral("Invalid month: %1/%2").arg(Month).arg(Year));
  const QDate Next = First.addMonths(1);
  // Half open: a row dated at midnight on the first of the next month belongs to that month alone.
  QString Filter = QStringLiteral("((%1 >= %2) AND (%1 < %3))")
                       .arg(SqlName("Date"), DateTimeToSQLStr(true, EncodeDateTime(First)),
                            DateTimeToSQLStr(true, EncodeDateTime(Next)));
  // The exclusions are joined by AND, since a row must differ from every listed code; joined by OR
  // they would let all rows through.
  if (ExcludeRecipientItems) {
    QStringList Conditions;
    for (int Code : RecipientItemCodes) Conditions << QStringLiteral("(%1 <> %2)").arg(SqlName("HistoryCode")).arg(Code);
    Filter += " AND " + Conditions.join(" AND ");
  }
  return Filter;
}

void SetHistoryMonthFilter(TdmML& DM, int Month, int Year, bool ExcludeRecipientItems) {
  try {
    TLORNEXTable& History = *DM.tblHistory;
    // The text is built before SetFilter is called, so an invalid month leaves the table's
    // previous filter in place.
    History.SetFilter(HistoryMonthFilterText(Month, Year, ExcludeRecipientItems));
    History.SetFiltered(true);
    LogFilterOptimization(History);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, "Date filtering error: " + ExceptionMessage(e));
  }
}

QString BuildHistoryCodesUpdateSQL(TdmML& DM, const QString& FieldName, int Value, const QString& Codes, int Restrict,
                                   bool Negate, const THistoryDateCondition& Date) {
  const QString DateCondition =
      Date.Evaluator >= 0 ? BuildDateCondition("H2." + SqlName("Date"), Date.Evaluator, Date.Value, Date.Value2)
                          : QString();
  // The normalized list has a comma only between two codes, so the comma decides the form:
  // "8000,8003" gives an "in" condition, "8000" an equality, and an empty list no code condition.
  const QString CodeList = NormalizedCodes(Codes);
  QString CodeCondition;
  if (CodeList.contains(u','))
    CodeCondition = QStringLiteral("%1 in (%2)").arg("H2." + SqlName("HistoryCode"), CodeList);
  else if (!CodeList.isEmpty())
    CodeCondition = QStringLiteral("%1=%2").arg("H2." + SqlName("HistoryCode"), CodeList);
  QString Condition;
  if (!DateCondition.isEmpty() && !CodeCondition.isEmpty())
    Condition = QStringLiteral("(%1) AND (%2)").arg(DateCondition, CodeCondition);
  else
    Condition = DateCondition.isEmpty() ? CodeCondition : DateCondition;
  // Without any condition every row of history counts.
  if (Condition.isEmpty()) Condition = QStringLiteral("1=1");
  // With no codes and no date, Negate selects the members whose address appears in no history row
  // at all.
  return MarkMembersSQL(DM, FieldName, Value, Condition, Negate, Restrict);
}

QString BuildMessageHistoryUpdateSQL(TdmML& DM, const QString& FieldName, int Value, const QString& Criterion,
                                     int MessageRef, bool Negate, int Restrict) {
  QString Codes;
  if (Criterion == QLatin1String("Responded to Message")) {
    // The response method decides which rows count as a response: 1 or 2 takes 8004, 8005 and
    // 8003, 3 takes 8000 and 8003, and any other value 8003 alone. 8003 is in each list because it
    // is the code AddMemberHistoryItem writes when an event counts as a response.
    const int Method = HistoryServices().ResponseMethod();
    Codes = Method == 1 || Method == 2 ? "8004,8005,8003" : Method == 3 ? "8000,8003" : "8003";
  } else if (Criterion == QLatin1String("Read Message")) {
    Codes = "8000";
  } else if (Criterion == QLatin1String("Recipients of Message")) {
    Codes = "6005,5007,6014,6017,6019";
  } else {
    // Criterion only picks a code list and never enters the SQL, so an unknown text has to stop
    // here.
    throw EError("Unexpected field: " + Criterion);
  }
  // The first arg call fills %1 to %3 and the second puts MessageRef into %4, the one placeholder
  // left.
  const QString Condition = QStringLiteral("(%1 IN (%2)) AND (%3=%4)")
                                .arg("H2." + SqlName("HistoryCode"), Codes, "H2." + SqlName("MessageID"))
                                .arg(MessageRef);
  return MarkMembersSQL(DM, FieldName, Value, Condition, Negate, Restrict);
}

TDateTime GetLastActivityDate(TdmML& DM, int UserID, TDateTime FromDate, TDateTime ToDate) {
  if (UserID < 1) return -1;
  const THourglass Wait = ShowHourglass();
  TDateTime Result = -1;
  try {
    QString SQL = QStringLiteral("SELECT %1,%2,%3 FROM %4 WHERE (%5=%6) AND (%7 IN (%8))")
                      .arg(SqlName("Index"), SqlName("HistoryCode"), SqlName("Date"), DM.SqlTableName(*DM.tblHistory),
                           SqlName("UserID"), QString::number(UserID), SqlName("HistoryCode"),
                           JoinNumbers(ActivityHistoryCodes()));
    // An upper limit takes precedence: with ToDate set, both dates form a range even if FromDate
    // is 0. FromDate counts as a limit of its own only when ToDate is not above 0.
    if (ToDate > 0)
      SQL += " AND (" + BuildDateCondition(SqlName("Date"), 10, FromDate, ToDate) + ")";
    else if (FromDate > 0)
      SQL += " AND (" + BuildDateCondition(SqlName("Date"), 4, FromDate, 0) + ")";
    // The last row by date, whatever order the engine reads the rows in.
    SQL += QStringLiteral(" ORDER BY %1,%2").arg(SqlName("Date"), SqlName("Index"));
    if (!DM.PerformSQLOpen(SQL, false, QString(), QString(), 0)) throw EError(QStringLiteral("History retrieval error"));
    TLORNEXQuery& Rows = DM.qryOtherOpen->Query();
    // From here on the query has worked, so an empty result returns 0 and not the -1 of a failure.
    Result = 0;
    if (!Rows.IsEmpty()) {
      // Rows of the same date are ordered by Index, so the one with the highest Index wins.
      Rows.Last();
      if (Rows.FieldByName("HistoryCode")->AsInteger() > 0)
        Result = QDateTimeToDateTime(Rows.FieldByName("Date")->AsVariant().toDateTime());
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetLastActivityDate"), "Error: " + ExceptionMessage(e));
    Result = -1;
  }
  // Runs after success and failure alike, because the query belongs to the data module and would
  // otherwise stay open; the date has been copied out by then.
  DM.PerformSQLClose();
  return Result;
}
