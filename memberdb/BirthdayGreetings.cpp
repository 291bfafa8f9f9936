/*
 * Turns a window of days into ranges of month-day numbers, selects the members whose BirthMonthDay
 * lies in one of them and queues a greeting for each. The rows are copied into a list and the
 * query is closed before the first greeting is queued. An error ends the run with a log line, and
 * the result still tells whether queueing had begun.
 */
#include "memberdb/BirthdayGreetings.h"

#include <QStringList>

#include <cmath>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/ListQuery.h"
#include "memberdb/AutomationSettings.h"
#include "memberdb/MemberMessageSenders.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"

std::vector<std::pair<int, int>> BirthdayMonthDayRanges(TDateTime FromDate, TDateTime ToDate) {
  const double from = std::floor(FromDate), to = std::floor(ToDate);
  if (from > to) return {};
  if (to - from >= 365) return {{101, 1231}};
  const QDate first = DateOfDateTime(from), last = DateOfDateTime(to);
  int start = GetMonthDay(from);
  // 29 February is missing from a common year, so a window from 1 March starts at 229: 1 to 3
  // March 2023 gives {229, 303}.
  if (start == 301 && !QDate::isLeapYear(first.year())) start = 229;
  if (first.year() == last.year()) return {{start, GetMonthDay(to)}};
  // 30 December 2023 to 2 January 2024 gives {1230, 1231} and {101, 102}.
  return {{start, 1231}, {101, GetMonthDay(to)}};
}

bool SendBirthdayGreetings(TdmML& DM, TDateTime FromDate, TDateTime ToDate) {
  const QString tag = QStringLiteral("SendBirthdayGreetings");
  if (!AutomationSettings().SendBirthdayGreetings()) return false;
  bool result = false;
  try {
    const std::vector<std::pair<int, int>> ranges = BirthdayMonthDayRanges(FromDate, ToDate);
    if (ranges.empty()) return false;
    if (!MemberMessageSendersProvided()) throw EError(QStringLiteral("the birthday greeting sender is not installed"));
    QStringList tests;
    for (const auto& [low, high] : ranges)
      tests << QStringLiteral("((%1 >= %2) and (%1 <= %3))").arg(SqlName("BirthMonthDay")).arg(low).arg(high);
    const QString sql = QStringLiteral("SELECT %1,%2,%3,%4 FROM %5 WHERE %6")
                            .arg(SqlName("Email"), SqlName("FullName"), SqlName("Language"), SqlName("Birthday"),
                                 DM.SqlTableName(*DM.tblMain), tests.join(QStringLiteral(" or ")));
    // The members due are read first: the sender writes history and tasks.
    std::vector<TBirthdayGreeting> due;
    if (!DM.PerformSQLOpen(sql, true, QString(), QString(), 0)) throw EError(QStringLiteral("SQL Open error"));
    try {
      TLORNEXQuery& q = DM.qryOtherOpen->Query();
      for (q.First(); !q.Eof(); q.Next()) {
        TBirthdayGreeting g;
        // Field numbers follow the SELECT list: 0 is Email, 1 FullName, 2 Language, 3 Birthday.
        g.Recipient = TSmtpAddress{q.Field(1)->AsString(), q.Field(0)->AsString()};
        g.Language = q.Field(2)->AsString();
        const QVariant birthday = q.Field(3)->AsVariant();
        g.Birthday = birthday.isNull() ? 0 : QDateTimeToDateTime(birthday.toDateTime());
        due.push_back(g);
      }
    } catch (...) {
      // Closes the query on failure too, then lets the outer handler log the error.
      DM.PerformSQLClose();
      throw;
    }
    DM.PerformSQLClose();
    for (const TBirthdayGreeting& g : due) {
      result = true;
      QueueBirthdayGreeting(g);
    }
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
  }
  return result;
}
