#pragma once

#include <QDir>
#include <QFile>
#include <QMap>

#include <memory>

#include "memberdb/MainWindowServices.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "sending/batch/BatchDelivery.h"
#include "sending/mailsend/dmMailSend.h"
#include "tasks/BatchRunServices.h"
#include "tasks/SendListTable.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {

// A database in a temporary folder with a task's send list open as the
// sending copy, a sending module over settings the test holds and a batch
// over both, sharing the program's send-cancel flag.
class BatchTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    settings.SettingsFolder = Folder();
    TMailSendServices s;
    s.Settings = [this] { return settings; };
    s.SetSendCancel = [](int Value) { SetSendCancelFlag(Value); };
    s.ActiveTaskID = [] { return 7; };
    s.InternetConnected = [this] { return online; };
    mail = std::make_unique<TdmMailSend>(s);
    services.activeTask = 7;
    batchServices = TaskBatchServices();
    MakeBatch();
    ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 1, QString(), true).isEmpty());
    SendingLimits() = TSendingLimitState{};
  }
  void TearDown() override {
    batch.reset();
    mail.reset();
    MainWindowServices() = {};
    SendingLimits() = TSendingLimitState{};
    CloseSendListTable(*dm, 1, false);
    TaskTablesTest::TearDown();
  }
  void MakeBatch() { batch = std::make_unique<TBatchDelivery>(*mail, *dm, batchServices); }

  TLORNEXTable& List() { return *dm->tblSendList_Send; }
  void AddRecipient(const QString& Email, int Status = 0, const QString& Fields = QString(),
                    const QString& Name = QString()) {
    TLORNEXTable& t = List();
    t.Append();
    t.FieldByName("Email")->SetAsString(Email);
    t.FieldByName("FullName")->SetAsString(Name);
    t.FieldByName("SendStatus")->SetAsInteger(Status);
    t.FieldByName("BatchID")->SetAsInteger(0);
    if (!Fields.isEmpty()) t.FieldByName("PersonalizedFields")->SetAsString(Fields);
    t.Post();
  }
  // email -> SendStatus of every row.
  QMap<QString, int> Statuses() {
    QMap<QString, int> m;
    TLORNEXTable& t = List();
    for (t.First(); !t.Eof(); t.Next()) m[t.FieldByName("Email")->AsString()] = t.FieldByName("SendStatus")->AsInteger();
    return m;
  }
  QMap<QString, int> Marks() {
    QMap<QString, int> m;
    TLORNEXTable& t = List();
    for (t.First(); !t.Eof(); t.Next()) m[t.FieldByName("Email")->AsString()] = t.FieldByName("BatchID")->AsInteger();
    return m;
  }
  int RowCount() {
    int n = 0;
    for (List().First(); !List().Eof(); List().Next()) ++n;
    return n;
  }
  // The batch as the task runner stores it: the message, fixed recipients
  // and personalization; the sending log in the folder.
  void Prepare(const TXMessage& Message, bool Personalized = false, const QStringList& Fields = {},
               const QStringList& Cc = {}) {
    ASSERT_TRUE(mail->LogSendingParameters(RowCount(), {}, 4, "Batch profile", LogFile(), Sender(), "", "", {},
                                           Fields, Personalized, {}, Message, {}, Cc));
  }
  QString LogFile() const { return Folder() + "/SendLogs/Mail_Sent_test.txt"; }
  QString LogText() const {
    QFile f(LogFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  static TSmtpAddress Sender() { return {"List Owner", "owner@example.org"}; }
  static TSendingProfile Profile(int Method, quint16 Port = 0, int TimeOut = 30) {
    TSendingProfile p;
    p.ID = 100;
    p.ProfileName = "Batch profile";
    p.SendingMethod = quint8(Method);
    p.SenderAddress = Sender();
    p.SmtpSettings = MakeSmtpSettings("127.0.0.1", 0, "", "", 0, Port, TimeOut, 1);
    return p;
  }
  bool LogHas(const QString& Text) const {
    for (const QString& l : log)
      if (l.contains(Text)) return true;
    return false;
  }

  TMailSendSettings settings;
  bool online = true;
  std::unique_ptr<TdmMailSend> mail;
  TBatchServices batchServices;
  std::unique_ptr<TBatchDelivery> batch;
};

}  // namespace qvt::test
