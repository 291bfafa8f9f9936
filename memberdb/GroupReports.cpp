#include "memberdb/PendingGroupCounters.h"
#include "memberdb/GroupReports.h"

#include <QVariant>

#include <algorithm>

#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/ListQuery.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

TDateTime DateValue(TLORNEXTable& Groups, const char* Field) {
  const QVariant v = Groups.FieldByName(Field)->AsVariant();
  return v.isNull() ? 0 : QDateTimeToDateTime(v.toDateTime());
}

QString DateText(TDateTime Value) { return DateTimeToText(Value); }

// "N" or "N, last <date>" of a sent counter.
QString FormatCountAndDate(int Count, TDateTime Date) {
  QString text = IntToStrSep(Count);
  if (Count > 0 && Date > 0) text += QStringLiteral(", last ") + DateText(Date);
  return text;
}

QString GroupReport(TLORNEXTable& Groups, const QString& Name, bool WithInstructions) {
  QStringList lines;
  lines << QStringLiteral("Group Report: %1").arg(Name.toUpper()) << QString();
  const QString description = Groups.FieldByName("Description")->AsString();
  if (!description.isEmpty()) lines << QStringLiteral("Description: ") + description;
  lines << QStringLiteral("Number of members: ") + IntToStrSep(Groups.FieldByName("MemberCount")->AsInteger());
  lines << QStringLiteral("Creation date: ") + DateText(DateValue(Groups, "CreationDate"));
  const TDateTime lastJoin = DateValue(Groups, "LastJoinDate");
  if (lastJoin > 0) lines << QStringLiteral("Last member joined: ") + DateText(lastJoin);
  lines << QString();
  lines << QStringLiteral("Messages sent to group: ") +
               FormatCountAndDate(Groups.FieldByName("AdminSentCount")->AsInteger(), DateValue(Groups, "AdminSentDate"));
  const bool membersSend = Groups.FieldByName("UsersCanSendTo")->AsBoolean();
  if (membersSend)
    lines << QStringLiteral("Messages sent by members: ") +
                 FormatCountAndDate(Groups.FieldByName("UserSentCount")->AsInteger(), DateValue(Groups, "UserSentDate"));
  const auto yesNo = [](bool B) { return B ? QStringLiteral("Yes") : QStringLiteral("No"); };
  lines << QStringLiteral("Members can join group: ") + yesNo(!Groups.FieldByName("Locked")->AsBoolean());
  lines << QStringLiteral("Members can send to group: ") + yesNo(membersSend);
  if (WithInstructions)
    lines << QString() << QStringLiteral("To join this list send an e-mail with the subject SUBSCRIBE %1").arg(Name.toUpper());
  return lines.join(kCrLf);
}

QString GroupList(TdmML& DM, bool WithInstructions) {
  FilterGroupsTableToActive(DM, true);
  TLORNEXTable& Groups = *DM.tblGroups;
  struct TEntry {
    QString Name, Description;
    int Count;
  };
  QList<TEntry> entries;
  for (Groups.First(); !Groups.Eof(); Groups.Next()) {
    const int count = Groups.FieldByName("MemberCount")->AsInteger();
    if (count > 0)
      entries << TEntry{Groups.FieldByName("Group")->AsString(), Groups.FieldByName("Description")->AsString(), count};
  }
  FilterGroupsTableToActive(DM, false);
  if (entries.isEmpty()) return QStringLiteral("No active groups could be found");
  std::stable_sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) { return A.Count > B.Count; });
  QString text = QStringLiteral("The following groups are available:") + kCrLf + kCrLf;
  for (const TEntry& e : entries) {
    const QString members = QStringLiteral("%1 members").arg(IntToStrSep(e.Count));
    text += e.Name + QStringLiteral(": ") + (e.Description.isEmpty() ? members : e.Description + ", " + members) + kCrLf;
  }
  if (WithInstructions) {
    const QString first = entries.first().Name.toUpper();
    text += kCrLf +
            QStringLiteral("For detailed information on a specific list send an e-mail with the subject \"GroupInfo\" "
                           "followed by the group name, e.g. GROUPINFO %1")
                .arg(first) +
            kCrLf + kCrLf +
            QStringLiteral("To join a particular list send an e-mail with the subject \"Subscribe\" followed by the "
                           "group name, e.g. SUBSCRIBE %1")
                .arg(first);
  }
  return text;
}

// The trimmed, non-empty pieces of a remote command's comma list.
QStringList RemoteNames(const QString& Names) {
  QStringList result;
  for (const QString& piece : Names.split(u',')) {
    const QString name = piece.trimmed();
    if (!name.isEmpty()) result << name;
  }
  return result;
}

// The texts of one flag action: changed on/off, already on/off, failed with
// a reason, failed without one.
struct TFlagTexts {
  const char* ChangedOn;
  const char* ChangedOff;
  const char* AlreadyOn;
  const char* AlreadyOff;
  const char* Failed;
  const char* Unexpected;
};

bool RemoteSetFlag(const QStringList& Names, bool On, const TFlagTexts& T, const std::function<int(const QString&)>& Set,
                   QString& Report) {
  QStringList lines;
  bool ok = true;
  for (const QString& name : Names) {
    SetLastGroupError(QString());
    const int outcome = Set(name);
    if (outcome == gfChanged) {
      lines << QString::fromLatin1(On ? T.ChangedOn : T.ChangedOff).arg(name);
    } else if (outcome == gfAlreadySo) {
      lines << QString::fromLatin1(On ? T.AlreadyOn : T.AlreadyOff).arg(name);
    } else {
      ok = false;
      const QString error = LastGroupError();
      lines << (error.isEmpty() ? QString::fromLatin1(T.Unexpected).arg(name)
                                : QString::fromLatin1(T.Failed).arg(name, error));
    }
  }
  Report = lines.join(kCrLf);
  return ok;
}

TServiceHook<std::optional<QStringList>(const QString&, const QString&, const QString&)> gEditWordList{
    "SetEditWordListHook", "the word-list editor"};

// The comma list of group IDs, each parsed as an integer and written back;
// EError "Invalid group list" for anything else, so no other text can
// reach a statement.
QString CheckedGroupIDs(const QString& GroupIDs) {
  QStringList ids;
  for (const QString& item : GroupIDs.split(u',')) {
    bool ok = false;
    const int id = item.trimmed().toInt(&ok);
    if (!ok) throw EError(QStringLiteral("Invalid group list: ") + GroupIDs);
    ids << QString::number(id);
  }
  return ids.join(u',');
}

}  // namespace

QString GetGroupInfoText(TdmML& DM, const QString& GroupName, bool WithInstructions) {
  WritePendingGroupCounters(DM);
  const QString name = GroupName.trimmed();
  if (IsAllGroupsName(name, true)) return GroupList(DM, WithInstructions);
  if (GetGroupID(*DM.tblGroups, name, false, false, false) < 1)
    return QStringLiteral("The Group, %1, does not exist").arg(name) + kCrLf + kCrLf + GroupList(DM, WithInstructions);
  TLORNEXTable& Groups = *DM.tblGroups;
  return GroupReport(Groups, Groups.FieldByName("Group")->AsString(), WithInstructions);
}

bool RemoteCreateGroups(TdmML& DM, const QString& Names, QString& Report) {
  QStringList lines;
  bool ok = true;
  for (const QString& name : RemoteNames(Names)) {
    SetLastGroupError(QString());
    if (CreateGroup(DM, false, name, TGroupProperties{}) >= 0) {
      lines << QStringLiteral("Success: Created the group, %1").arg(name);
      continue;
    }
    ok = false;
    const QString error = LastGroupError();
    lines << (error.isEmpty() ? QStringLiteral("ERROR: Unexpected error while creating the group, %1").arg(name)
                              : QStringLiteral("ERROR: Unable to create the group, %1: %2").arg(name, error));
  }
  Report = lines.join(kCrLf);
  return ok;
}

bool RemoteSetGroupsLocked(TdmML& DM, const QString& Names, bool Lock, QString& Report) {
  static const TFlagTexts texts{"Success: Locked the group, %1",
                                "Success: Unlocked the group, %1",
                                "The group, %1, is already locked",
                                "The group, %1, is already unlocked",
                                "ERROR: Unable to change the lock status for the group, %1: %2",
                                "ERROR: Unexpected error while changing lock status for the group, %1"};
  return RemoteSetFlag(RemoteNames(Names), Lock, texts,
                       [&](const QString& Name) { return SetGroupLocked(DM, Name, Lock); }, Report);
}

bool RemoteSetGroupsMemberSending(TdmML& DM, const QString& Names, bool Enable, QString& Report) {
  if (Enable && !MemberDbServices().AllowMemberSending()) {
    Report = QStringLiteral("Member sending has not been configured in Quorvant Options, Member Sending");
    return false;
  }
  static const TFlagTexts texts{"Success: Enabled member sending to the group, %1",
                                "Success: Disabled member sending to the group, %1",
                                "The group, %1, already permits member sending",
                                "The group, %1, already blocks member sending",
                                "ERROR: Unable to change the member sending status for the group, %1: %2",
                                "ERROR: Unexpected error while changing member sending status for the group, %1"};
  return RemoteSetFlag(RemoteNames(Names), Enable, texts,
                       [&](const QString& Name) { return SetGroupMemberSending(DM, Name, Enable); }, Report);
}

QList<TBulkGroupLine> ParseBulkGroupList(const QStringList& Lines) {
  static const QString blanks = QStringLiteral(" \t\r\n");
  const auto trim = [](QString S, const QString& Chars) {
    qsizetype a = 0, b = S.size();
    while (a < b && Chars.contains(S[a])) ++a;
    while (b > a && Chars.contains(S[b - 1])) --b;
    return S.mid(a, b - a);
  };
  QList<TBulkGroupLine> result;
  // The groups placed so far with the position of their line's first "+"
  // (-1 for a line that does not start with one).
  QList<QPair<QString, int>> earlier;
  for (const QString& raw : Lines) {
    QString name = trim(raw, blanks);
    if (name.isEmpty()) continue;
    int plus = -1;
    QString parent;
    if (name.startsWith(u'+')) {
      plus = int(raw.indexOf(u'+'));
      name = trim(name.mid(1), blanks);
      for (qsizetype i = earlier.size() - 1; i >= 0; --i) {
        if (earlier[i].second < plus) {
          parent = earlier[i].first;
          break;
        }
      }
    }
    if (name.isEmpty()) continue;
    earlier << qMakePair(name, plus);
    result << TBulkGroupLine{name, parent};
  }
  return result;
}

void AddBulkGroups(TdmML& DM, const QStringList& Lines) {
  const THourglass hourglass = ShowHourglass();
  bool parentSet = false;
  for (const TBulkGroupLine& line : ParseBulkGroupList(Lines)) {
    if (CreateGroup(DM, true, line.Name, TGroupProperties{}) < 0) continue;
    if (!line.Parent.isEmpty()) parentSet = SetGroupParentByName(DM, line.Name, line.Parent) || parentSet;
  }
  if (parentSet) MemberDbServices().ReloadGroupTree();
}

void SetEditWordListHook(TEditWordListHook Hook) { gEditWordList.Set(std::move(Hook)); }

std::optional<QStringList> EditWordList(const QString& Caption, const QString& Heading, const QString& Note) {
  if (!gEditWordList.Provided()) return std::nullopt;
  return gEditWordList(Caption, Heading, Note);
}

bool BulkAddGroups(TdmML& DM) {
  const std::optional<QStringList> lines =
      EditWordList(QStringLiteral("Bulk Group Addition"),
                    QStringLiteral("Specify a list of groups to add to your mailing list:"),
                    QStringLiteral("Note: Add each group on a new line. You can prefix groups with a plus (+) to "
                                   "sub-group them"));
  if (!lines) return false;
  AddBulkGroups(DM, *lines);
  return true;
}

bool GetGroupMemberAddresses(TdmML& DM, QStringList& List, const QString& GroupIDs, bool Mobiles) {
  const THourglass hourglass = ShowHourglass();
  List.clear();
  try {
    const QString ids = CheckedGroupIDs(GroupIDs);
    const QString sql =
        QStringLiteral("SELECT %1,%2 FROM %3 M2 LEFT OUTER JOIN %4 L2 ON (M2.\"Index\"=L2.\"UserID\") WHERE "
                       "(L2.\"GroupID\" in (%5))")
            .arg(SqlName(Mobiles ? QStringLiteral("Mobile") : QStringLiteral("Email")), SqlName("FullName"),
                 DM.SqlTableName(*DM.tblMain), DM.SqlTableName(*DM.tblLinks), ids);
    if (!DM.PerformSQLOpen(sql, false, QStringLiteral("Retrieving members of group..."),
                           QStringLiteral("Retrieving Group Members"), 3))
      throw EError(QStringLiteral("The members could not be read"));
    TLORNEXQuery& q = DM.qryOtherOpen->Query();
    const int total = q.RecordCount();
    int row = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      const QString value = q.Field(0)->AsVariant().toString();
      const QString name = q.Field(1)->AsVariant().toString();
      if (!MainWindow::ShowProgress(QStringLiteral("Retrieving Addresses"),
                                    QStringLiteral("Reading address: %1").arg(value), ++row, total, false, true))
        break;
      List << (name.isEmpty() ? value : CombineNameAndEmail(value, name));
    }
    DM.PerformSQLClose();
    MainWindow::HideProgress(false);
    return true;
  } catch (const std::exception& E) {
    DM.PerformSQLClose();
    MainWindow::HideProgress(false);
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error retrieving group members: ") + ExceptionMessage(E));
    return false;
  }
}

QString BuildGroupMarkSQL(TdmML& DM, const QString& FieldName, int Value, const QString& GroupIDs, int OnlyWhereValue,
                          bool NotInGroups) {
  const QString ids = CheckedGroupIDs(GroupIDs);
  const QString field = SqlName(FieldName);
  const QString main = DM.SqlTableName(*DM.tblMain);
  const QString links = DM.SqlTableName(*DM.tblLinks);
  const QString suffix = OnlyWhereValue >= 0 ? QStringLiteral(" AND (M2.%1=%2)").arg(field).arg(OnlyWhereValue) : QString();
  if (NotInGroups)
    return QStringLiteral("UPDATE %1 M2 set %2=%3  WHERE (M2.\"Index\" NOT IN (SELECT \"UserID\" FROM %4 L2 WHERE "
                          "L2.\"GroupId\" IN (%5)))%6")
        .arg(main, field)
        .arg(Value)
        .arg(links, ids, suffix);
  return QStringLiteral("UPDATE %1 M2 set %2=%3 FROM %4 LEFT OUTER JOIN %5 L2 ON (M2.\"Index\" = L2.\"UserID\") WHERE "
                        "(L2.\"GroupID\" IN (%6))%7")
      .arg(main, field)
      .arg(Value)
      .arg(main, links, ids, suffix);
}
