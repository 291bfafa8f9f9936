/*
 * Builds the caption and value lines that describe either the whole list or the group tblGroups
 * stands on. GetListSummary first calls WritePendingGroupCounters, then adds the header, the
 * group's counters, the totals and extremes, and last the settings. The extremes come from
 * ScanStatistics, one pass in date order over the tblStats rows that keeps them as TMark pairs of
 * value and date. Both SQL reads go through the data module's one qryOtherOpen, so one result is
 * closed before the next is opened. A standard exception after that first call replaces the lines
 * with a single error line.
 */
#include "memberdb/PendingGroupCounters.h"
#include "memberdb/ListSummary.h"

#include <cmath>
#include <limits>

#include "foundation/DebugLogHook.h"
#include "foundation/NumberRoutines.h"
#include "memberdb/DatabaseCopy.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupRecordAccessors.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ListQuery.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"
#include "memberdb/StatisticsRows.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// A date the statistics and counters can be said to be "on".
bool RealDate(TDateTime D) { return D > 1; }

// A null becomes 0, which RealDate rejects, so a MAX over no dates ends as a count without a date.
// The statistics' Date column holds a bare date and the group counters' columns a date with time,
// hence the two conversions.
TDateTime VariantDate(const QVariant& V) {
  if (V.isNull()) return 0;
  if (V.typeId() == QMetaType::QDate) return EncodeDateTime(V.toDate());
  return QDateTimeToDateTime(V.toDateTime());
}

// A high (or low) value and the date of the row it came from.
struct TMark {
  // Date 0 means that no row has been taken yet; Value says nothing until then.
  int Value = 0;
  TDateTime Date = 0;
  // Later rows win ties.
  void High(int V, TDateTime D) {
    // The tie rule relies on rows arriving in date order: 5, then 7, then 7 again leaves 7 with
    // the third row's date. The first row is taken whatever its value.
    if (Date == 0 || V >= Value) *this = {V, D};
  }
  void Low(int V, TDateTime D) {
    // A negative value is no usable low, and taking one would shut out the real ones after it.
    if (V < 0) return;
    if (Date == 0 || V <= Value) *this = {V, D};
  }
};

// A mark for which no row was found keeps Date 0, and GetListSummary then leaves its line out.
struct TScan {
  TMark MaxMembers, MinMembers, Subscribes, Unsubscribes, Deletes;
  TMark AdminSent, OtherSent, Responses, Undeliverable;
  TMark GroupSize;
  // The ID of the group that GroupSize belongs to; the two must change together.
  int GroupSizeGroup = -1;
};

// Takes whole kilobytes. The divisor 1024.0 keeps the fraction: 1536 is formatted from 1.5, where
// an integer division would give 1.
QString SizeText(qint64 Kilobytes) {
  if (Kilobytes < 1) return IntToStrSep(Kilobytes * 1024) + QStringLiteral(" bytes");
  if (Kilobytes < 1024) return IntToStrSep(Kilobytes) + QStringLiteral(" KB");
  return FloatToStrFixed(1, true, Kilobytes / 1024.0) + QStringLiteral(" MB");
}

// The date is added only to a count above 0 that has a real one, so 12 without a date reads just
// "12".
QString CounterText(int Count, TDateTime Last) {
  QString text = IntToStrSep(Count);
  if (Count > 0 && RealDate(Last)) text += QStringLiteral(", last ") + DateToShortText(Last);
  return text;
}

// For a list, rows are told apart by group number: -1 holds the list's own figures, -99 the
// message figures, and numbers above 0 single groups. For a group, the WHERE clause lets only its
// own rows through, so just the first branch applies.
TScan ScanStatistics(TdmML& DM, bool IsList, int GroupID, TDateTime FromDate) {
  TScan scan;
  QString where;
  // The floor drops the time of day, since the column holds bare dates: a start of 45000.75 must
  // still include the row of day 45000.
  if (FromDate > 0) where = QStringLiteral(" WHERE %1>=%2").arg(SqlName("Date"), DateToSQLStr(true, std::floor(FromDate)));
  // This condition opens the WHERE clause or continues it, depending on whether a start date came
  // first. The ID goes in by its own arg call and fills %3.
  if (!IsList)
    where += QStringLiteral("%1(%2=%3)").arg(where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" and "),
                                            SqlName("Group"))
                 .arg(GroupID);
  // %1 serves as the first column and as the sort key. The ascending order is what lets TMark give
  // a tie to the latest date.
  const QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9%10 ORDER BY %1")
                          .arg(SqlName("Date"), SqlName("Group"), SqlName("Subscribes"), SqlName("Unsubscribes"),
                               SqlName("Bounces"), SqlName("Deletes"), SqlName("Movement"),
                               SqlName("UniqueRecordTotal"), DM.SqlTableName(*DM.tblStats))
                          .arg(where);
  if (!DM.PerformSQLOpen(sql, false, QString(), QString(), 0)) {
    DM.PerformSQLClose();
    throw std::runtime_error("the statistics could not be read");
  }
  TLORNEXQuery& q = DM.qryOtherOpen->Query();
  const int own = IsList ? -1 : GroupID;
  for (q.First(); !q.Eof(); q.Next()) {
    const TDateTime date = VariantDate(q.Field(0)->AsVariant());
    const int group = q.Field(1)->AsInteger();
    const int subs = q.Field(2)->AsInteger(), unsubs = q.Field(3)->AsInteger(), bounces = q.Field(4)->AsInteger(),
              deletes = q.Field(5)->AsInteger(), movement = q.Field(6)->AsInteger();
    const int total = q.Field(7)->AsInteger();
    if (group == own) {
      // A total below 0 is not a member count and must touch neither extreme; the row's other
      // figures are still used.
      if (total >= 0) {
        scan.MaxMembers.High(total, date);
        scan.MinMembers.Low(total, date);
      }
      scan.Subscribes.High(subs, date);
      scan.Unsubscribes.High(unsubs, date);
      scan.Deletes.High(deletes, date);
    } else if (IsList && group == -99) {
      // In the -99 rows the columns carry other figures: Subscribes is read as admin messages,
      // Unsubscribes as member messages, Deletes as responses and Bounces as undeliverable
      // messages.
      scan.AdminSent.High(subs, date);
      scan.OtherSent.High(unsubs, date);
      scan.Responses.High(deletes, date);
      scan.Undeliverable.High(bounces, date);
    } else if (IsList && group > 0 && total >= 0) {
      // The same rule as TMark::High, written out because the group's ID has to be stored whenever
      // the mark changes.
      if (scan.GroupSize.Date == 0 || total >= scan.GroupSize.Value) {
        scan.GroupSize = {total, date};
        scan.GroupSizeGroup = group;
      }
    }
    (void)movement;
  }
  DM.PerformSQLClose();
  return scan;
}

}  // namespace

// "Custom" shows whatever the switch says; other choices read "-" while it is off. With it on, 2
// reads "None", and values such as 0 or 7 read "Default".
QString GroupMessageChoiceText(int Choice, bool SwitchOn) {
  if (Choice == 1) return QStringLiteral("Custom");
  if (Choice == 2) return SwitchOn ? QStringLiteral("None") : QStringLiteral("-");
  return SwitchOn ? QStringLiteral("Default") : QStringLiteral("-");
}

// The separator is added even when the value is empty, as in the error line. With "=" the pair
// Locked and True gives "Locked=True".
QStringList ListSummaryText(const std::vector<TSummaryLine>& Lines, const QString& Separator) {
  QStringList text;
  for (const auto& [caption, value] : Lines) text << caption + Separator + value;
  return text;
}

std::vector<TSummaryLine> GetListSummary(TdmML& DM, const TListSummaryOptions& O) {
  std::vector<TSummaryLine> lines;
  // Called before any counter is read, and outside the try: an exception from here reaches the
  // caller instead of becoming the error line.
  WritePendingGroupCounters(DM);
  // Declared outside the try so that the catch block can still add its line after clearing the
  // others.
  const auto add = [&lines](const QString& Caption, const QString& Value) { lines.emplace_back(Caption, Value); };
  try {
    const TDatabaseProperties& p = DM.DatabaseProperties;
    TLORNEXTable& g = *DM.tblGroups;
    int groupID = -1;
    if (!O.IsList) {
      // Being at both ends at once means the table is empty, so there is no current record to
      // read.
      if (g.Eof() && g.Bof()) throw std::runtime_error("no group");
      groupID = g.FieldByName("Index")->AsInteger();
    }
    if (O.ShowHeader) {
      if (O.IsList) {
        add("Name", p.DatabaseName);
        add("Created", DateToShortText(p.CreateDate));
        add("Membership",
            QStringLiteral("%1 members in %2 groups").arg(IntToStrSep(p.UniqueRecords), IntToStrSep(p.Groups)));
        const QString folder = p.GetDatabaseFolder();
        add("Location", folder);
        int files = 0;
        // Kept in a variable first because the call also fills files, which the next line prints.
        const int kilobytes = CountDatabaseFiles(folder, files);
        if (kilobytes > 0) add("Size", QStringLiteral("%1 (%2 files)").arg(SizeText(kilobytes)).arg(files));
        add("*Statistics", QString());
      } else {
        add("Name", g.FieldByName("Group")->AsString());
        add("Created", DateToShortText(DateTimeField(g, "CreationDate")));
        add("Mailing List", p.DatabaseName);
        const QString description = g.FieldByName("Description")->AsString();
        if (!(O.ForLinesOnly && description.isEmpty())) add("Description", description);
      }
    }
    if (!O.IsList) {
      const int count = g.FieldByName("MemberCount")->AsInteger();
      // A count of 0 or less must not become the divisor; the share then reads 0%. Otherwise it is
      // rounded: 25 members of 200 are 12.5, shown as 13%.
      const int unique = std::max(p.UniqueRecords, 0);
      add("Membership", QStringLiteral("%1 (%2% of List)")
                            .arg(IntToStrSep(count))
                            .arg(unique > 0 ? int(std::lround(count * 100.0 / unique)) : 0));
      const auto counter = [&](const char* Caption, const char* Count, const char* Date) {
        add(QLatin1String(Caption), CounterText(g.FieldByName(Count)->AsInteger(), DateTimeField(g, Date)));
      };
      counter("Subscribes", "JoinCount", "LastJoinDate");
      counter("Unsubscribes", "UnsubscribeCount", "LastUnsubscribeDate");
      counter("Bounce Removals", "BounceCount", "LastBounceDate");
      counter("Deletions", "DeleteCount", "LastDeleteDate");
      counter("Admin Messages", "AdminSentCount", "AdminSentDate");
      if (O.Switches.MemberSending) counter("Member Messages", "UserSentCount", "UserSentDate");
    }
    if (!O.SkipStatistics) {
      // The group counters are totals with one last date each and cannot be cut to a period, so
      // with a start date these lines are left out.
      if (O.IsList && O.FromDate <= 0) {
        // Count and date alternate, and the pairs stand in the order of the captions below; a
        // change here needs the same change there.
        const QStringList fields = {"JoinCount",   "LastJoinDate",   "UnsubscribeCount", "LastUnsubscribeDate",
                                    "BounceCount", "LastBounceDate", "DeleteCount",      "LastDeleteDate",
                                    "AdminSentCount", "AdminSentDate", "UserSentCount",  "UserSentDate"};
        QStringList parts;
        // Even positions are summed and odd ones take the latest date: 2 gives
        // SUM(UnsubscribeCount), 3 gives MAX(LastUnsubscribeDate).
        for (int i = 0; i < fields.size(); ++i)
          parts << QStringLiteral("%1(%2)").arg(i % 2 ? "MAX" : "SUM", SqlName(fields[i]));
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3=FALSE")
                                .arg(parts.join(", "), DM.SqlTableName(g), SqlName("GroupDeleted"));
        if (!DM.PerformSQLOpen(sql, false, QString(), QString(), 0)) {
          DM.PerformSQLClose();
          throw std::runtime_error("the group totals could not be read");
        }
        TLORNEXQuery& q = DM.qryOtherOpen->Query();
        q.First();
        const char* const captions[] = {"Total Subscribes",    "Total Unsubscribes",   "Total Bounce Removals",
                                        "Total Deletions",     "Total Admin Messages", "Total Member Messages"};
        // Caption i belongs to columns 2i and 2i+1, so "Total Bounce Removals" (2) reads columns 4
        // and 5. The member messages come last so that the loop can simply stop before them.
        for (int i = 0; i < 6 && !q.Eof(); ++i) {
          if (i == 5 && !O.Switches.MemberSending) break;
          add(QLatin1String(captions[i]),
              CounterText(q.Field(2 * i)->AsInteger(), VariantDate(q.Field(2 * i + 1)->AsVariant())));
        }
        // Must happen before ScanStatistics, which opens its own statement on the same query.
        DM.PerformSQLClose();
      }
      const TScan s = ScanStatistics(DM, O.IsList, groupID, O.FromDate);
      // A mark without a real date gives no line. For a value of 0, HideZero drops the line and
      // NoDateForZero shortens it to "0"; with neither set it reads "0 on" and the date.
      const auto mark = [&](const char* Caption, const TMark& M, bool NoDateForZero, bool HideZero) {
        if (!RealDate(M.Date) || (HideZero && M.Value == 0)) return;
        add(QLatin1String(Caption), NoDateForZero && M.Value == 0
                                        ? QStringLiteral("0")
                                        : QStringLiteral("%1 on %2").arg(IntToStrSep(M.Value), DateToShortText(M.Date)));
      };
      mark("Max Membership", s.MaxMembers, false, false);
      if (O.FromDate > 0) mark("Min Membership", s.MinMembers, false, false);
      // A real date here also proves that GroupSizeGroup holds a group's ID and no longer -1.
      if (O.IsList && RealDate(s.GroupSize.Date)) {
        const QString name = GroupIDTextToName(g, QString::number(s.GroupSizeGroup), false, true);
        add("Max Group Size", QStringLiteral("%1, %2 on %3")
                                  .arg(name, IntToStrSep(s.GroupSize.Value), DateToShortText(s.GroupSize.Date)));
      }
      mark("Most Subscribes", s.Subscribes, true, false);
      mark("Most Unsubscribes", s.Unsubscribes, true, false);
      mark("Most Deletions", s.Deletes, true, true);
      if (O.IsList) {
        mark("Most Admin Messages", s.AdminSent, true, false);
        mark("Most Member Messages", s.OtherSent, false, false);
        mark("Most Responses", s.Responses, false, false);
        mark("Most Undeliverable", s.Undeliverable, true, true);
      }
    }
    if (!O.IsList && O.ShowSettings) {
      const auto yesNo = [](bool B) { return B ? QStringLiteral("True") : QStringLiteral("False"); };
      add("Locked", yesNo(g.FieldByName("Locked")->AsBoolean()));
      if (O.Switches.MemberSending) add("User Sending", yesNo(g.FieldByName("UsersCanSendTo")->AsBoolean()));
      const auto choice = [&](const char* Caption, const char* Field, bool On) {
        add(QLatin1String(Caption), GroupMessageChoiceText(g.FieldByName(Field)->AsInteger(), On));
      };
      choice("Welcome Message", "SendWelcomeMessage", O.Switches.Welcome);
      choice("Subscribe Message", "SendSubscribeAck", O.Switches.SubscribeAck);
      choice("Unsubscribe Message", "SendUnsubscribeAck", O.Switches.UnsubscribeAck);
      choice("Double Opt-In", "SendDoubleOptIn", O.Switches.DoubleOptIn);
      choice("Double Opt-Out", "SendDoubleOptOut", O.Switches.DoubleOptOut);
      choice("Reminder Message", "SendReminder", O.Switches.Reminder);
      add("Reply Address", GetSmtpAddressText(GetCurrentGroupReplyAddress(DM)));
      const int profile = g.FieldByName("ExtraInt")->AsInteger();
      QString profileName = QStringLiteral("Default");
      // The callback is tested before use because calling an empty std::function throws, which
      // would turn the whole summary into the error line.
      if (profile > 0 && !O.SendingProfileName) {
        profileName = QString::number(profile);
      } else if (profile > 0) {
        const QString name = O.SendingProfileName(profile);
        if (!name.isEmpty()) profileName = name;
      }
      add("Sending Profile", profileName);
    }
  } catch (const std::exception& e) {
    // The failure may have come while a result was open, for example in the middle of the
    // statistics scan.
    DM.PerformSQLClose();
    lines.clear();
    add(QStringLiteral("Statistics Error: ") + QString::fromUtf8(e.what()), QString());
  }
  return lines;
}
