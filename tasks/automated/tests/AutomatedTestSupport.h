/*
 * Gives tests of the automated messages a new database, a settings folder and a program folder,
 * and answers the tested code's requests for them through one object the test can alter. SetUp
 * fills that object before registering it, and TearDown unregisters it before the base fixture is
 * taken down. In between, a test writes message files and groups with the helpers, runs the code,
 * and reads the task and history tables back as plain rows.
 */
#pragma once

#include <QDir>
#include <QFile>

#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "messages/MessageFile.h"
#include "messages/automated/AckStrings.h"
#include "messages/automated/AutomatedMessageServices.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/automated/AckTemplateContent.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {

// The program's settings and open database as the automated messages see them.
class TTestAutomatedServices : public TAutomatedMessageServices {
public:
  TdmML* Database() override { return dm; }
  TAutomatedMessageSettings Settings() override { return settings; }
  // Counts calls apart from clearing the flags, so a test can tell a repeated call from flags that
  // were already false.
  void SwitchAcknowledgementsOff() override {
    ++switchedOff;
    settings.Automated.SubAcknowledgement = false;
    settings.Automated.UnsubAcknowledgement = false;
  }
  QString ProgramFolder() override { return programFolder; }

  // Borrowed from the fixture, which owns the database; null until SetUp has run.
  TdmML* dm = nullptr;
  TAutomatedMessageSettings settings;
  QString programFolder;
  int switchedOff = 0;
};

// A new database with the task code's services (TaskTablesTest), the
// settings folder and the program folder in the test's folder.
class AutomatedMessagesTest : public TaskTablesTest {
protected:
  // The base set-up comes first because Folder() and dm are read right after it.
  void SetUp() override {
    TaskTablesTest::SetUp();
    SetDatabaseSettings(IncludeTrailingSlash(Folder()), true);
    settingsFolder = GetSettingsFolder();
    services.programFolder = IncludeTrailingSlash(Folder()) + "Program/";
    QDir().mkpath(services.programFolder);
    services.dm = dm.get();
    // Registers the address of a fixture member, so the registration must end before the fixture
    // is destroyed.
    SetAutomatedMessageServices(&services);
    SendingProfiles().ClearCache();
    ResetAckStrings();
    ForgetAckTemplateWrapper();
  }
  void TearDown() override {
    SetAutomatedMessageServices(nullptr);
    ResetAckStrings();
    ForgetAckTemplateWrapper();
    SetDatabaseSettings(QString(), false);
    TaskTablesTest::TearDown();
  }

  // ASSERT macros need a void function and return only from it, so after a failure here the
  // calling test goes on to its next line.
  static void WriteText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(text), text.size());
  }
  // An HTML message gets a plain text of its own, so a test can tell which of the two parts was
  // used; a text message has the same body in both.
  static void WriteMessage(const QString& path, const QString& subject, const QString& body, bool html) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(SaveMessageToFileSimple(path, subject, body, html ? QString("plain %FullName%") : body, html, nullptr));
  }
  int Group(const QString& name, const std::function<void(TGroupProperties&)>& set = {}) {
    TGroupProperties p;
    if (set) set(p);
    return CreateGroup(*dm, false, name, p);
  }

  // The task rows in order of their Index.
  struct TTaskRow {
    int Index, TaskID, MessageType, SendMethod;
    QString TaskName, Subject, Body, PlainTextBody, To, Cc, SchedText;
    // Days as a TDateTime counts them, so a delay of 36 hours adds 1.5.
    double NextSend;
    bool TimeSensitive, IsPersonalized;
  };
  // Lifts the table's filter so that every row is read, and leaves the filter off and the cursor
  // past the last row for whatever the test does next.
  std::vector<TTaskRow> Tasks() {
    std::vector<TTaskRow> rows;
    TLORNEXTable& t = *dm->tblSendTasks;
    t.SetFiltered(false);
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({t.FieldByName("Index")->AsInteger(), t.FieldByName("TaskID")->AsInteger(),
                      t.FieldByName("MessageType")->AsInteger(), t.FieldByName("SendMethod")->AsInteger(),
                      t.FieldByName("TaskName")->AsString(), t.FieldByName("Subject")->AsString(),
                      t.FieldByName("Body")->AsString(), t.FieldByName("PlainTextBody")->AsString(),
                      t.FieldByName("SendCustomToRecip")->AsString(), t.FieldByName("SendCustomCCRecip")->AsString(),
                      t.FieldByName("SchedMsgHistoryText")->AsString(),
                      QDateTimeToDateTime(t.FieldByName("NextSend")->AsVariant().toDateTime()),
                      t.FieldByName("TimeSensitive")->AsBoolean(), t.FieldByName("IsPersonalized")->AsBoolean()});
    return rows;
  }
  struct THistory {
    int Code, UserID, DetailID, MessageID;
    QString Detail, Email;
    double Date;
  };
  std::vector<THistory> History() {
    std::vector<THistory> rows;
    TLORNEXTable& h = *dm->tblHistory;
    h.SetFiltered(false);
    for (h.First(); !h.Eof(); h.Next())
      rows.push_back({h.FieldByName("HistoryCode")->AsInteger(), h.FieldByName("UserID")->AsInteger(),
                      h.FieldByName("DetailID")->AsInteger(), h.FieldByName("MessageID")->AsInteger(),
                      h.FieldByName("Detail")->AsString(), h.FieldByName("Email")->AsString(),
                      QDateTimeToDateTime(h.FieldByName("Date")->AsVariant().toDateTime())});
    return rows;
  }

  TTestAutomatedServices services;
  QString settingsFolder;
};

}  // namespace qvt::test
