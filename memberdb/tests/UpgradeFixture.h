#pragma once

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <functional>
#include <stdexcept>

#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {

// The rows and files of an older database that the upgrade's data steps
// convert, written with the member database's own routines at the current
// layout (which still holds every legacy field), and then brought to an
// older user version.
struct TOlderDatabase {
  static inline const QString CustomFieldList = "Colour\r\nShoe\r\n";
  static QDateTime AnnReminder() { return QDateTime(QDate(2020, 1, 1), QTime(10, 0)); }
  static QDateTime ChessJoined() { return QDateTime(QDate(2019, 5, 5), QTime(9, 0)); }
  static QDateTime QuietJoined() { return QDateTime(QDate(2019, 7, 7), QTime(9, 0)); }
  static QDate StatsDay() { return QDate(2021, 3, 15); }

  int ChessID = 0, QuietID = 0, PoetryID = 0;

  // Creates the database in Folder (trailing "/") with the rows.
  void Create(const QString& Folder) {
    TdmML dm;
    dm.OpenDatabase(Folder, true, TdmML::cmCreate, false, QStringLiteral("Older"), QString());
    if (!dm.DatabaseOpen) throw std::runtime_error("no database made");
    const auto member = [&](const char* email, const char* mobile, const char* custom, const QDateTime& reminder) {
      AppendRecord(*dm.tblMain, [&](TLORNEXTable& r) {
        r.FieldByName("Email")->SetAsString(email);
        r.FieldByName("Mobile")->SetAsString(mobile);
        r.FieldByName("MobileRaw")->SetAsString(QString());
        r.FieldByName("CustomFields")->SetAsString(custom);
        r.FieldByName("LastReminder")->SetAsVariant(reminder);
      });
      return dm.tblMain->FieldByName("Index")->AsInteger();
    };
    const int ann = member("ann@example.com", " +44 (0)7700-900123 ", "Colour=Blue\r\nShoe=42\r\nEmpty=\r\n",
                           AnnReminder());
    member("bob@example.com", "1234567890123456789", "", QDateTime(QDate(2020, 6, 1), QTime(8, 0)));
    const auto group = [&](const char* name, bool flags, int members, int reminder) {
      AppendRecord(*dm.tblGroups, [&](TLORNEXTable& r) {
        r.FieldByName("Group")->SetAsString(name);
        r.FieldByName("GroupDeleted")->SetAsBoolean(false);
        r.FieldByName("HasWelcomeMessage")->SetAsBoolean(flags);
        r.FieldByName("DisableAcknowledgements")->SetAsBoolean(flags);
        r.FieldByName("DisableDoubleOptIns")->SetAsBoolean(flags);
        for (const char* f : {"SendWelcomeMessage", "SendSubscribeAck", "SendUnsubscribeAck", "SendDoubleOptIn",
                              "SendDoubleOptOut", "JoinCount"})
          r.FieldByName(f)->SetAsInteger(0);
        r.FieldByName("MemberCount")->SetAsInteger(members);
        r.FieldByName("SendReminder")->SetAsInteger(reminder);
      });
      return dm.tblGroups->FieldByName("Index")->AsInteger();
    };
    ChessID = group("Chess", true, 7, 1);
    QuietID = group("Quiet", false, 2, 0);
    PoetryID = group("Poetry", true, 1, 0);
    const auto link = [&](int groupID, const QDateTime& joined) {
      AppendRecord(*dm.tblLinks, [&](TLORNEXTable& r) {
        r.FieldByName("UserID")->SetAsInteger(ann);
        r.FieldByName("GroupID")->SetAsInteger(groupID);
        r.FieldByName("InsertionDate")->SetAsVariant(joined);
        r.FieldByName("LastReminder")->SetAsVariant(QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
        r.FieldByName("SubscribeCount")->SetAsInteger(0);
      });
    };
    link(ChessID, ChessJoined());
    link(QuietID, QuietJoined());
    const auto stats = [&](int groupID) {
      AppendRecord(*dm.tblStats, [&](TLORNEXTable& r) {
        r.FieldByName("Date")->SetAsVariant(StatsDay());
        r.FieldByName("Group")->SetAsInteger(groupID);
        r.FieldByName("Bounces")->SetAsInteger(5);
        r.FieldByName("Movement")->SetAsInteger(3);
        for (const char* f : {"Week", "Month", "Quarter", "Year"}) r.FieldByName(f)->SetAsInteger(0);
      });
    };
    stats(-99);
    stats(ChessID);
    const auto history = [&](int code, const char* detail, int detailID) {
      AppendRecord(*dm.tblHistory, [&](TLORNEXTable& r) {
        r.FieldByName("Date")->SetAsVariant(QDateTime::currentDateTime());
        r.FieldByName("UserID")->SetAsInteger(ann);
        r.FieldByName("HistoryCode")->SetAsInteger(code);
        r.FieldByName("Detail")->SetAsString(detail);
        r.FieldByName("DetailID")->SetAsInteger(detailID);
        r.FieldByName("MessageID")->SetAsInteger(0);
      });
    };
    history(5006, "", 77);
    history(6021, "123", 0);
    history(6022, "abc", 0);
    history(4003, "5", 5);
    AppendRecord(*dm.tblSendTasks, [&](TLORNEXTable& r) {
      r.FieldByName("RecipientSent")->SetAsInteger(10);
      r.FieldByName("RecipientSentSuccess")->SetAsInteger(0);
      r.FieldByName("MessageType")->SetAsInteger(3);
      r.FieldByName("CharSet")->SetAsString("old");
      r.FieldByName("PersonalizedDateFormat")->SetAsString(QString());
      r.FieldByName("PersonalizedDateCurrentYear")->SetAsString(QString());
    });
    AppendRecord(*dm.tblSendLog, [&](TLORNEXTable& r) { r.FieldByName("RecipientString")->SetAsString("someone"); });
    dm.CloseDatabase();
    dm.CloseAllTables();
    Write(Folder + "qvt_cust.ddt", CustomFieldList);
  }

  // The old message templates of the product's user folder, and a group
  // welcome file of the new kind that exists already.
  void WriteTemplates() const {
    const QString s = GetProductUserFolder();
    Write(s + "Welcome/Unassigned^Groups.qvt", "welcome");
    Write(s + "Welcome/Unassigned^Groups.skd", "welcome schedule");
    Write(s + "UnsubConfirm.qvt", "unsubscribe confirmation");
    Write(s + "SubConfirm.qvt", "subscribe confirmation");
    Write(s + "Welcome/Poetry.qvt", "poetry welcome");
    Write(s + "Welcome/Poetry.skd", "poetry schedule");
    Write(s + "Welcome/Chess.qvt", "chess welcome, old");
    Write(s + QStringLiteral("GroupMessages/Group_%1_Welcome.qvt").arg(ChessID), "chess welcome, mine");
  }

  static void Write(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) != text.toUtf8().size())
      throw std::runtime_error("cannot write fixture file");
  }
  static QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
  }
};

// Sets the user versions of the members and sending-task tables of Folder
// with the table-layout routine.
inline void SetTableVersions(const QString& Folder, std::uint16_t Members, std::uint16_t Tasks) {
  for (const auto& [file, version] : {std::pair{"qvt_main.dat", Members}, std::pair{"qvt_task.dat", Tasks}}) {
    TLORNEXTable table;
    table.SetDatabaseName(Folder);
    table.SetTableName(file);
    table.SetExclusive(true);
    AssignListTableDefs(*FindListTable(file), true, table.FieldDefs(), table.IndexDefs());
    CreateOrAlterTable(table, version, QString(), false, 0, false);
  }
}

inline std::uint16_t TableVersion(const QString& Folder, const char* File) {
  TLORNEXTable table;
  table.SetDatabaseName(Folder);
  table.SetTableName(File);
  return table.GetUserMajorVersion();
}

// Answers the upgrade's questions: OK/Cancel with Proceed, Yes/No with
// BackupAnswer; records every text.
struct TUpgradeAnswers {
  bool Proceed = true;
  TMessageAnswer BackupAnswer = TMessageAnswer::No;
  QStringList Texts;
  TUpgradeAnswers() {
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
      Texts << text;
      if (buttons == TMessageButtons::OKCancel) return Proceed ? TMessageAnswer::OK : TMessageAnswer::Cancel;
      if (buttons == TMessageButtons::YesNo) return BackupAnswer;
      return TMessageAnswer::OK;
    });
  }
  ~TUpgradeAnswers() { SetUserMessageHook({}); }
  TUpgradeAnswers(const TUpgradeAnswers&) = delete;
  TUpgradeAnswers& operator=(const TUpgradeAnswers&) = delete;
};

}  // namespace qvt::test
