#include "memberdb/UpgradeDataSteps.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/BatchCommits.h"
#include "memberdb/CustomFields.h"
#include "memberdb/ListQuery.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kCaption = QStringLiteral("Upgrading Database");
constexpr int kVersion600Steps = 27;
// Walking steps show their progress every this many rows.
constexpr int kRowsPerProgress = 256;

QString Table(const TUpgradeStepContext& C, const char* FileName) {
  return SqlTablePath(C.Folder, QString::fromLatin1(FileName));
}

QString Name(const char* Field) { return SqlName(QString::fromLatin1(Field)); }

void Run(TUpgradeStepContext& C, const QString& SQL) {
  if (C.Module.ExecuteSQLQuery(SQL, nullptr, 0, QString(), QString(), false) != TSqlResult::Done)
    throw EError("The statement could not be run: " + SQL);
}

void Progress(const QString& Text, int Position, int Max) {
  MainWindow::ShowProgress(kCaption, Text, Position, Max, false, false);
}

// Opens a module table for the step when it is closed, and closes it again
// at the end of the step when it opened it.
class TTableUse {
public:
  explicit TTableUse(TLORNEXTable& Table) : fTable(Table), fOpened(!Table.Active()) {
    if (fOpened) fTable.Open();
  }
  ~TTableUse() {
    if (!fOpened) return;
    try {
      fTable.Close();
    } catch (...) {
    }
  }
  TTableUse(const TTableUse&) = delete;
  TTableUse& operator=(const TTableUse&) = delete;

private:
  TLORNEXTable& fTable;
  bool fOpened;
};

// Walks every row of Table with the progress Text, handing each to Row; the
// rows' changes are committed in batches, not one by one.
void WalkRows(TdmML& DM, TLORNEXTable& Table, const QString& Text, const std::function<void(TLORNEXTable&)>& Row) {
  const int count = Table.RecordCount();
  int row = 0;
  Progress(Text, 0, count);
  TBatchCommits commits(DM);
  for (Table.First(); !Table.Eof(); Table.Next()) {
    if (++row % kRowsPerProgress == 0) Progress(Text, row, count);
    Row(Table);
    commits.RowDone();
  }
  commits.Finish();
  Progress(Text, count, count);
}

// Copies Source over Dest when Source exists, with its ".skd" companion.
void CopyMessage(const QString& Source, const QString& Dest, bool WithSchedule) {
  const auto copy = [](const QString& From, const QString& To) {
    if (SafeFileExists(From) && !CopyFileChecked(From, To, true)) throw EError("Cannot copy " + From + " to " + To);
  };
  copy(Source, Dest);
  if (WithSchedule) copy(ChangeFileExt(Source, QStringLiteral(".skd")), ChangeFileExt(Dest, QStringLiteral(".skd")));
}

// A group name that can stand as a file name in one folder.
bool UsableAsFileName(const QString& Name) {
  return !Name.isEmpty() && Name != QLatin1String(".") && Name != QLatin1String("..") && !Name.contains(u'/') &&
         !Name.contains(QChar(0));
}

}  // namespace

QString MobileDigits(const QString& Number) {
  QString digits;
  for (const QChar c : Number)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits.right(15);
}

void Version600Step(TUpgradeStepContext& C) {
  Progress(QStringLiteral("Updating fields of Sending History table"), 21, kVersion600Steps);
  Run(C, QStringLiteral("UPDATE %1 SET %2=''").arg(Table(C, "qvt_sent.dat"), Name("RecipientString")));
  Progress(QStringLiteral("Updating fields of Membership table"), 22, kVersion600Steps);
  Run(C, QStringLiteral("UPDATE %1 SET %2=1").arg(Table(C, "qvt_link.dat"), Name("SubscribeCount")));
  Progress(QStringLiteral("Updating fields of Sending Tasks table"), 23, kVersion600Steps);
  const QString tasks = Table(C, "qvt_task.dat");
  Run(C, QStringLiteral("UPDATE %1 SET %2=0").arg(tasks, Name("MessageType")));
  if (!C.Settings.OverrideCharSet.isEmpty())
    Run(C, QStringLiteral("UPDATE %1 SET %2=%3").arg(tasks, Name("CharSet"), SqlText(C.Settings.OverrideCharSet)));
  Run(C, QStringLiteral("UPDATE %1 SET %2=%3").arg(tasks, Name("RecipientSentSuccess"), Name("RecipientSent")));
  Progress(QStringLiteral("Updating fields of Statistics table"), 24, kVersion600Steps);
  TLORNEXTable& stats = *C.Module.tblStats;
  TTableUse use(stats);
  TBatchCommits commits(C.Module);
  for (stats.First(); !stats.Eof(); stats.Next()) {
    const QDate day = stats.FieldByName("Date")->AsVariant().toDate();
    const TDateTime date = EncodeDateTime(day);
    EditRecord(stats, [&](TLORNEXTable& Row) {
      Row.FieldByName("Week")->SetAsInteger(GetYearWeek(date));
      Row.FieldByName("Month")->SetAsInteger(GetYearMonth(date));
      Row.FieldByName("Quarter")->SetAsInteger(GetYearQuarter(date));
      Row.FieldByName("Year")->SetAsInteger(GetYear(date));
    });
    commits.RowDone();
  }
  commits.Finish();
}

void MobileFieldsStep(TUpgradeStepContext& C) {
  TLORNEXTable& members = *C.Module.tblMain;
  TTableUse use(members);
  WalkRows(C.Module, members, QStringLiteral("Updating Mobile fields"), [](TLORNEXTable& Row) {
    const QString mobile = Row.FieldByName("Mobile")->AsString();
    if (mobile.trimmed().isEmpty()) return;
    EditRecord(Row, [&](TLORNEXTable& R) {
      R.FieldByName("Mobile")->SetAsString(mobile);
      R.FieldByName("MobileRaw")->SetAsString(MobileDigits(mobile));
    });
  });
}

void GroupMessagesStep(TUpgradeStepContext& C) {
  const bool own = C.Module.EachDBHasOwnSettings;
  const QString source = own ? C.Folder + "Config/" : GetProductUserFolder();
  const QString groupFolder = source + "GroupMessages/";
  if (!QDir().mkpath(groupFolder)) throw EError("Unable to create folder: " + groupFolder);
  CopyMessage(source + "Welcome/Unassigned^Groups.qvt", source + "Default_Welcome.qvt", true);
  // Crossed on purpose: the old unsubscribe confirmation becomes the
  // subscribe double opt-in template, and the old subscribe confirmation the
  // unsubscribe one.
  CopyMessage(source + "UnsubConfirm.qvt", source + "Default_SubDoubleOpt.qvt", false);
  CopyMessage(source + "SubConfirm.qvt", source + "Default_UnsubDoubleOpt.qvt", false);

  TLORNEXTable& groups = *C.Module.tblGroups;
  TTableUse use(groups);
  WalkRows(C.Module, groups, QStringLiteral("Updating fields of Group table"), [&](TLORNEXTable& Row) {
    const bool welcome = Row.FieldByName("HasWelcomeMessage")->AsVariant().toBool();
    const bool noAcks = Row.FieldByName("DisableAcknowledgements")->AsVariant().toBool();
    const bool noOptIns = Row.FieldByName("DisableDoubleOptIns")->AsVariant().toBool();
    if (!welcome && !noAcks && !noOptIns) return;
    EditRecord(Row, [&](TLORNEXTable& R) {
      if (welcome) R.FieldByName("SendWelcomeMessage")->SetAsInteger(1);
      if (noAcks) {
        R.FieldByName("SendSubscribeAck")->SetAsInteger(2);
        R.FieldByName("SendUnsubscribeAck")->SetAsInteger(2);
      }
      if (noOptIns) {
        R.FieldByName("SendDoubleOptIn")->SetAsInteger(2);
        R.FieldByName("SendDoubleOptOut")->SetAsInteger(2);
      }
    });
    const QString target = groupFolder + QStringLiteral("Group_%1_Welcome.qvt").arg(Row.FieldByName("Index")->AsInteger());
    const QString group = Row.FieldByName("Group")->AsString();
    if (SafeFileExists(target) || !UsableAsFileName(group)) return;
    QString old = source + "Welcome/" + group + ".qvt";
    if (own && !SafeFileExists(old)) old = GetProductUserFolder() + "Welcome/" + group + ".qvt";
    CopyMessage(old, target, true);
  });
}

void CustomFieldsStep(TUpgradeStepContext& C) {
  TdmML& dm = C.Module;
  const bool closed = !dm.tblMain->Active();
  std::optional<TTableUse> members, definitions, values;
  if (closed) {
    members.emplace(*dm.tblMain);
    definitions.emplace(*dm.tblCustomFieldList);
    values.emplace(*dm.tblAssignedCustomFields);
  }
  ClearCustomFieldCaches();
  WalkRows(dm, *dm.tblMain, QStringLiteral("Upgrading Custom Fields"), [&](TLORNEXTable& Row) {
    QStringList lines;
    for (const QString& line : Row.FieldByName("CustomFields")->AsString().split(u'\n', Qt::SkipEmptyParts)) {
      const QString trimmed = line.trimmed();
      if (!trimmed.isEmpty()) lines << trimmed;
    }
    if (!lines.isEmpty() && !SetCustomFieldsOfCurrentUser(dm, lines, nullptr, false))
      throw EError("The custom fields of member " + Row.FieldByName("Index")->AsString() + " could not be stored");
  });
  ClearCustomFieldCaches();
  const QString list = C.Folder + "qvt_cust.ddt", old = C.Folder + "qvt_cust.old";
  if (!SafeFileExists(list)) return;
  if (!SafeDeleteFile(old) || !QFile::rename(list, old)) throw EError("Cannot rename " + list + " to " + old);
}

void LastReminderStep(TUpgradeStepContext& C) {
  TLORNEXTable& members = *C.Module.tblMain;
  TTableUse use(members);
  const QVariant now = QDateTime::currentDateTime();
  WalkRows(C.Module, members, QStringLiteral("Upgrading Last Reminder field"), [&](TLORNEXTable& Row) {
    EditRecord(Row, [&](TLORNEXTable& R) { R.FieldByName("LastReminder")->SetAsVariant(now); });
  });
}

void DateFormatStep(TUpgradeStepContext& C) {
  const QString tasks = Table(C, "qvt_task.dat"), text = QStringLiteral("Updating fields of Sending Tasks table");
  Progress(text, 0, 2);
  if (!C.Settings.PersonalizationCustomDateFormat.isEmpty())
    Run(C, QStringLiteral("UPDATE %1 SET %2=%3")
               .arg(tasks, Name("PersonalizedDateFormat"), SqlText(C.Settings.PersonalizationCustomDateFormat)));
  Progress(text, 0, 2);
  if (!C.Settings.PersonalizationCustomDateCurrentYearText.isEmpty())
    Run(C, QStringLiteral("UPDATE %1 SET %2=%3")
               .arg(tasks, Name("PersonalizedDateCurrentYear"),
                    SqlText(C.Settings.PersonalizationCustomDateCurrentYearText)));
}

void StatisticsStep(TUpgradeStepContext& C) {
  const QString stats = Table(C, "qvt_stat.dat"), text = QStringLiteral("Updating fields of Statistics table");
  int position = 0;
  for (const char* field : {"Bounces", "Movement"}) {
    Progress(text, position++, 2);
    Run(C, QStringLiteral("UPDATE %1 SET %2=0 WHERE %3=%4").arg(stats, Name(field), Name("Group")).arg(-99));
  }
}

void ReminderDatesStep(TUpgradeStepContext& C) {
  const QString groups = Table(C, "qvt_grps.dat"), links = Table(C, "qvt_link.dat");
  Run(C, QStringLiteral("UPDATE %1 SET %2=%3").arg(groups, Name("JoinCount"), Name("MemberCount")));
  Progress(QStringLiteral("Updating fields of Membership table"), 0, 1);
  Run(C, QStringLiteral("UPDATE %1 SET %2=%3").arg(links, Name("LastReminder"), Name("InsertionDate")));

  TdmML& dm = C.Module;
  const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE (%3=FALSE) and (%4=%5)")
                             .arg(Name("Index"), groups, Name("GroupDeleted"), Name("SendReminder"))
                             .arg(1);
  if (!dm.PerformSQLOpen(select, false, QString(), QString(), 0)) throw EError(QStringLiteral("Group list retrieval error"));
  QStringList ids;
  TLORNEXQuery& rows = dm.qryOtherOpen->Query();
  for (rows.First(); !rows.Eof(); rows.Next()) ids << QString::number(rows.Field(0)->AsInteger());
  dm.PerformSQLClose();
  if (ids.isEmpty()) return;
  Run(C, QStringLiteral("UPDATE %1 L2 set %2=M2.%2 FROM %1 INNER JOIN %3 M2 ON (L2.%4 = M2.%5) WHERE (L2.%6 in (%7)) "
                        "AND (M2.%2 > L2.%2)")
             .arg(links, Name("LastReminder"), Table(C, "qvt_main.dat"), Name("UserID"), Name("Index"),
                  Name("GroupID"), ids.join(u',')));
}

void MessageIDStep(TUpgradeStepContext& C) {
  Run(C, QStringLiteral("UPDATE %1 SET %2=%3 WHERE %4 in (%5)")
             .arg(Table(C, "qvt_hist.dat"), Name("MessageID"), Name("DetailID"), Name("HistoryCode"),
                  QStringLiteral("5006,5007,6014,6013,6000,6003,6016,6017,6005,6015,6018,6019")));
  TLORNEXTable& history = *C.Module.tblHistory;
  TTableUse use(history);
  struct TFilterEnd {
    TLORNEXTable& Table;
    ~TFilterEnd() {
      try {
        Table.SetFiltered(false);
        Table.SetFilter(QString());
      } catch (...) {
      }
    }
  } filterEnd{history};
  history.SetFilter(QStringLiteral("%1 in (%2)")
                        .arg(Name("HistoryCode"), QStringLiteral("6021,6022,6023,6020,6002,8004,8005,8000,8003")));
  history.SetFiltered(true);
  WalkRows(C.Module, history, QStringLiteral("Upgrading History with MessageID support"), [](TLORNEXTable& Row) {
    bool number = false;
    const int id = Row.FieldByName("Detail")->AsString().trimmed().toInt(&number);
    if (number && id > 0) EditRecord(Row, [id](TLORNEXTable& R) { R.FieldByName("MessageID")->SetAsInteger(id); });
  });
}
