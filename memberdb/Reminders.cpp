#include "memberdb/Reminders.h"

#include <QSet>
#include <QStringList>

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/ListQuery.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/AutomationSettings.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MemberMessageSenders.h"
#include "memberdb/ReadQuery.h"
#include "memberdb/ReminderCache.h"
#include "memberdb/ReminderInterval.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kProgressCaption = QStringLiteral("Generating Reminders");

TDateTime DateValue(const TField* Field) {
  const QVariant value = Field->AsVariant();
  return value.isNull() ? 0 : QDateTimeToDateTime(value.toDateTime());
}

// Whether a live group has Field (a message choice) 1; read through a query
// of its own so that no cursor of the module moves.
bool LiveGroupWithOwnMessage(TdmML& DM, const char* Field) {
  bool found = false;
  ReadQueryRows(DM,
                QStringLiteral("SELECT %1 FROM %2 WHERE (%3=FALSE) and (%4=1)")
                    .arg(SqlName("Index"), DM.SqlTableName(*DM.tblGroups), SqlName("GroupDeleted"), SqlName(Field)),
                [&](TDataSet&) { found = true; });
  return found;
}

// One reminder due: the member and its group (-1 the default reminder).
using TReminderRows = std::vector<std::pair<int, int>>;

// The rows of a reminder pass, read before any reminder is sent so that the
// sender's own writes and queries cannot disturb the list.
TReminderRows OpenReminderRows(TdmML& DM, const QString& SQL, const QString& ListCaption, bool GroupRows) {
  if (!DM.PerformSQLOpen(SQL, false, ListCaption, kProgressCaption, 4)) throw EError(QStringLiteral("SQL Open error"));
  TReminderRows rows;
  try {
    TLORNEXQuery& q = DM.qryOtherOpen->Query();
    for (q.First(); !q.Eof(); q.Next()) {
      if (GroupRows) {
        rows.emplace_back(q.FieldByName(QStringLiteral("UserID"))->AsInteger(),
                          q.FieldByName(QStringLiteral("GroupID"))->AsInteger());
      } else if (!q.FieldByName(QStringLiteral("Email"))->AsString().trimmed().isEmpty()) {
        rows.emplace_back(q.FieldByName(QStringLiteral("Index"))->AsInteger(), -1);
      }
    }
  } catch (...) {
    DM.PerformSQLClose();
    throw;
  }
  DM.PerformSQLClose();
  return rows;
}

// Sends the reminders of the rows; False when the user cancelled. The grid
// is frozen once there is work (Frozen tells the caller to thaw it).
bool RunReminderPass(TdmML& DM, const TReminderRows& Rows, bool& Frozen,
                     const std::function<QString(const std::pair<int, int>&)>& Text) {
  if (Rows.empty()) return true;
  if (!Frozen && DisplayEnabled(DM)) {
    DisableDisplay(DM);
    Frozen = true;
  }
  const int count = int(Rows.size());
  bool completed = true;
  for (int i = 0; i < count; ++i) {
    if (!MainWindow::ShowProgress(kProgressCaption, Text(Rows[size_t(i)]), 9 * count + i, 10 * count, false, true)) {
      completed = false;
      break;
    }
    QueueReminderMessage(Rows[size_t(i)].first, Rows[size_t(i)].second);
  }
  MainWindow::HideProgress(false);
  return completed;
}

void SetLastReminderOf(TLORNEXTable& Table, bool Count, TDateTime Date) {
  Table.Edit();
  try {
    SetDateTimeField(Table, "LastReminder", Date);
    if (Count) {
      TField* sent = Table.FieldByName(QStringLiteral("ReminderSentCount"));
      sent->SetAsInteger(sent->AsInteger() + 1);
    }
    Table.Post();
  } catch (...) {
    Table.Cancel();
    throw;
  }
}

}  // namespace

int GetRemindersInUse(TdmML& DM) {
  TReminderCache& cache = ReminderCache();
  if (cache.RemindersInUse == 0) cache.RemindersInUse = LiveGroupWithOwnMessage(DM, "SendReminder") ? 2 : 1;
  return cache.RemindersInUse;
}

int GetWelcomeMessagesInUse(TdmML& DM) {
  if (AutomationSettings().SendWelcomeMessageForUnassignedGroups()) return 2;
  TReminderCache& cache = ReminderCache();
  if (cache.WelcomeMessagesInUse == 0)
    cache.WelcomeMessagesInUse = LiveGroupWithOwnMessage(DM, "SendWelcomeMessage") ? 2 : 1;
  return cache.WelcomeMessagesInUse;
}

QString GetReminderGroupIDs(TdmML& DM, bool UseCache) {
  TReminderCache& cache = ReminderCache();
  if (UseCache && !cache.ReminderGroupIDs.isEmpty())
    return cache.ReminderGroupIDs == QLatin1String("X") ? QString() : cache.ReminderGroupIDs;
  QStringList ids;
  try {
    ReadQueryRows(DM,
                  QStringLiteral("SELECT %1 FROM %2 WHERE (%3=FALSE) and (%4=%5)")
                      .arg(SqlName("Index"), DM.SqlTableName(*DM.tblGroups), SqlName("GroupDeleted"),
                           SqlName("SendReminder"))
                      .arg(1),
                  [&](TDataSet& Row) { ids << QString::number(Row.Field(0)->AsInteger()); });
  } catch (const std::exception&) {
    throw EError(QStringLiteral("Group list retrieval error"));
  }
  const QString list = ids.join(u',');
  cache.ReminderGroupIDs = list.isEmpty() ? QStringLiteral("X") : list;
  return list;
}

void SetCurrentMemberLastReminder(TdmML& DM, int GroupID, bool Count, TDateTime Date, bool RaiseOnError) {
  const TDateTime date = Date < 1 ? CurrentDateTime() : Date;
  try {
    TLORNEXTable& main = *DM.tblMain;
    const int memberID = main.FieldByName(QStringLiteral("Index"))->AsInteger();
    if (GroupID >= 0) {
      if (!LocateMemberGroupLink(DM, memberID, GroupID))
        throw EError(QStringLiteral("Unable to locate group record for member"));
      SetLastReminderOf(*DM.tblLinks, Count, date);
    }
    SetLastReminderOf(main, Count, date);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SetCurrentMemberLastReminder"), "Error: " + ExceptionMessage(e));
    if (RaiseOnError) throw EError(QStringLiteral("Unable to set Last Reminder date"));
  }
}

void SetNextReminderDateForCurrentMember(TdmML& DM, int GroupID, bool RaiseOnError, TDateTime NextDate) {
  const TDateTime last = ShiftByReminderInterval(NextDate, AutomationSettings().SendReminderFrequency(), -1);
  SetCurrentMemberLastReminder(DM, GroupID, false, last, RaiseOnError);
}

TDateTime GetNextReminderDateForCurrentUser(TdmML& DM, int MemberID, int GroupID) {
  TDateTime result = 0;
  try {
    const int memberID = MemberID == -1 ? DM.tblMain->FieldByName(QStringLiteral("Index"))->AsInteger() : MemberID;
    if (GroupID >= 0) {
      if (!LocateGroupByID(DM, GroupID, true)) throw EError(QStringLiteral("Unable to locate group"));
      if (DM.tblGroups->FieldByName(QStringLiteral("SendReminder"))->AsInteger() != 1) return 0;
      if (!LocateMemberGroupLink(DM, memberID, GroupID))
        throw EError(QStringLiteral("Unable to locate group record for member"));
      result = DateTimeField(*DM.tblLinks, "LastReminder");
    } else {
      if (!AutomationSettings().SendReminderForUnassignedGroups()) return 0;
      if (MemberID != -1 && !LocateMemberID(DM, MemberID, true)) throw EError(QStringLiteral("Unable to locate member"));
      result = DateTimeField(*DM.tblMain, "LastReminder");
    }
    if (result >= 1) result = ShiftByReminderInterval(result, AutomationSettings().SendReminderFrequency(), 1);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetNextReminderDateForCurrentUser"), "Error: " + ExceptionMessage(e));
  }
  return result;
}

int SendReminderMessages(TdmML& DM) {
  const QString tag = QStringLiteral("SendReminderMessages");
  MainWindow::SetOperationCancelled(false);
  MainWindow::SetSearchCancelled(false);
  TAutomationSettings& settings = AutomationSettings();
  if (settings.SendReminderFrequency() < 1) settings.SetSendReminderFrequency(12);
  const int frequency = EffectiveReminderFrequency(settings.SendReminderFrequency());
  bool frozen = false;
  try {
    const bool groupReminders = GetRemindersInUse(DM) == 2;
    const bool defaultReminders = settings.SendReminderForUnassignedGroups();
    if ((groupReminders || defaultReminders) && !MemberMessageSendersProvided())
      throw EError(QStringLiteral("the reminder sender is not installed"));
    const QString cutoff = DateTimeToSQLStr(true, ShiftByReminderInterval(CurrentDateTime(), frequency, -1));
    bool completed = true;
    if (groupReminders) {
      const QString ids = GetReminderGroupIDs(DM, false);
      if (!ids.isEmpty()) {
        const QString sql = QStringLiteral("SELECT %1,%2,%3 FROM %4 WHERE (%3 IN (%5)) AND ((%1 <= %6) OR (%1 IS NULL))")
                                .arg(SqlName("LastReminder"), SqlName("UserID"), SqlName("GroupID"),
                                     DM.SqlTableName(*DM.tblLinks), ids, cutoff);
        const TReminderRows rows =
            OpenReminderRows(DM, sql, QStringLiteral("Generating group reminder list..."), true);
        completed = RunReminderPass(DM, rows, frozen, [](const std::pair<int, int>& Row) {
          return QStringLiteral("Generating group reminders for member #%1").arg(Row.first);
        });
      }
    }
    if (completed && defaultReminders) {
      const QString sql = QStringLiteral("SELECT %1,%2,%3 FROM %4 WHERE (%1 <= %5) OR (%1 IS NULL)")
                              .arg(SqlName("LastReminder"), SqlName("Index"), SqlName("Email"),
                                   DM.SqlTableName(*DM.tblMain), cutoff);
      const TReminderRows rows = OpenReminderRows(DM, sql, QStringLiteral("Generating default reminder list..."), false);
      RunReminderPass(DM, rows, frozen, [](const std::pair<int, int>& Row) {
        return QStringLiteral("Generating reminders for member: %1").arg(Row.first);
      });
    }
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
  }
  if (frozen) EnableDisplay(DM);
  return 0;
}

void tblLinks_DisplayCalcFields(TdmML& DM, TDataSet& DataSet) {
  const TDateTime last = DateValue(DataSet.FieldByName(QStringLiteral("LastReminder")));
  TField* shown = DataSet.FieldByName(QStringLiteral("LastReminderDisplay"));
  if (DataSet.FieldByName(QStringLiteral("ReminderSentCount"))->AsInteger() >= 2 && last > 0)
    shown->SetAsVariant(DateTimeToQDateTime(last));
  TField* next = DataSet.FieldByName(QStringLiteral("NextReminder"));
  try {
    // The list parsed once per cached text, not once per row.
    static QString parsedText;
    static QSet<int> parsed;
    const QString list = GetReminderGroupIDs(DM, true);
    if (list != parsedText) {
      parsed.clear();
      for (const QString& id : list.split(u',', Qt::SkipEmptyParts)) parsed.insert(id.toInt());
      parsedText = list;
    }
    if (last > 0 && parsed.contains(DataSet.FieldByName(QStringLiteral("GroupID"))->AsInteger()))
      next->SetAsVariant(DateTimeToQDateTime(
          ShiftByReminderInterval(last, AutomationSettings().SendReminderFrequency(), 1)));
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("tblLinks_DisplayCalcFields"), "Error: " + ExceptionMessage(e));
  }
}
