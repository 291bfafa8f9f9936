#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>

#include "foundation/UserMessages.h"
#include "sending/mailsend/dmMailSend.h"
#include "testsupport/TempDir.h"

// A sending module over settings the test holds, in a temporary folder;
// message boxes are recorded and answered with Answer.
class MailSendFixture : public ::testing::Test {
protected:
  void SetUp() override {
    settings.SettingsFolder = Folder();
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxes << Text;
      return answer;
    });
    TMailSendServices services;
    services.Settings = [this] { return settings; };
    services.StoreSendLogHeight = [this](int Height) { storedHeight = Height; };
    services.StoreNeverShowSendingErrors = [this] { neverShowStored = true; };
    services.IsRestrictedAddress = [](const QString& Email) { return Email.endsWith("@restricted.invalid"); };
    services.MemberIDText = [this](const QString& Email, bool Fallback) -> QString {
      if (Email == memberEmail) return QStringLiteral("4711");
      if (!Fallback) return QString();
      QString s = Email;
      return s.replace('@', '%').replace('.', '+');
    };
    services.ActiveTaskID = [] { return 42; };
    services.AdminSender = [] { return TSmtpAddress{QStringLiteral("Admin"), QStringLiteral("admin@example.org")}; };
    services.SetSendCancel = [this](int Value) { sendCancel = Value; };
    services.InternetConnected = [this] { return online; };
    services.AddGeneralHistory = [this](int Code, const QString& Subject, int Count) {
      history << QStringLiteral("%1|%2|%3").arg(Code).arg(Subject).arg(Count);
    };
    module = std::make_unique<TdmMailSend>(services);
  }
  void TearDown() override {
    module.reset();
    SetUserMessageHook({});
  }

  QString Folder() const { return QString::fromStdString(dir.path().string()); }
  QString File(const QString& Name) const { return QDir(Folder()).filePath(Name); }
  static QString Read(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  static TSendingProfile Profile(int Method, const QString& Sender = QStringLiteral("list@example.org")) {
    TSendingProfile p;
    p.ID = 100;
    p.ProfileName = QStringLiteral("Test profile");
    p.SendingMethod = quint8(Method);
    p.SenderAddress = TSmtpAddress{QStringLiteral("List Owner"), Sender};
    return p;
  }
  // The plain test message sent by Method from Sender.
  bool SendBy(int Method, const QStringList& To, const QStringList& Cc = {}, const QStringList& Bcc = {},
              int ShowErrors = 0, const QString& Sender = QStringLiteral("list@example.org")) {
    TSendingProfile p = Profile(Method, Sender);
    return module->SendMail(To, Cc, Bcc, MakeTextXMessage("Subject line", "Body text", "", false), {}, p, {},
                            ShowErrors, true, false, 1, false, nullptr, 0, -1);
  }
  // The module logs into Name from here on.
  void UseLog(const QString& Name = QStringLiteral("SendLogs/Mail_Sent_2026-01-02_03-04.txt")) {
    module->SetSendLogFile(File(Name));
    module->AddToSendLog(QStringLiteral("Log start"), true);
  }

  qvt::test::TempDir dir;
  TMailSendSettings settings;
  std::unique_ptr<TdmMailSend> module;
  QStringList boxes;
  TMessageAnswer answer = TMessageAnswer::OK;
  QString memberEmail = QStringLiteral("member@example.net");
  int storedHeight = -1;
  bool neverShowStored = false;
  int sendCancel = -1;
  bool online = true;
  QStringList history;
};
