#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTcpServer>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/RegistryRoutines.h"
#include "foundation/UpdateCheck.h"
#include "foundation/tests/MessageRecorder.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"
#include "testsupport/mail/TestCertificateAuthority.h"
#include "testsupport/mail/UpdateServiceResponder.h"

using namespace qvt::test;

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Vantrel\\Quorvant");
const QDateTime kToday(QDate(2026, 3, 10), QTime(14, 30));

class UpdateCheckTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ca = new TestCertificateAuthority();
    service = new UpdateServiceResponder(*ca);
  }
  static void TearDownTestSuite() {
    delete service;
    delete ca;
    service = nullptr;
    ca = nullptr;
  }
  void SetUp() override {
    service->ClearRequests();
    service->SetStalled(false);
    service->SetReply("<html><body>You have the latest version.</body></html>");
    UpdateCheckDone() = false;
    oldVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("5.3.2");
  }
  void TearDown() override {
    QCoreApplication::setApplicationVersion(oldVersion);
    UpdateCheckDone() = false;
  }
  TUpdateCheckOptions Options() {
    TUpdateCheckOptions o;
    o.ServiceUrl = service->Url();
    o.ExtraRoots = ca->CaCertificates();
    o.Store = &store;
    o.IsConnected = [this] { return online; };
    o.ShowUpdateAvailable = [this](const QString& Reply, int& Frequency) {
      shownReplies << Reply;
      shownFrequencies << Frequency;
      if (chosenFrequency >= 0) Frequency = chosenFrequency;
    };
    return o;
  }
  void Schedule(const QString& NextDate, const QString& Frequency) {
    TRegistry reg(TRegRoot::CurrentUser, &store);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    if (!NextDate.isEmpty()) {
      ASSERT_TRUE(reg.WriteString(kNextUpdateCheckDate, NextDate));
    }
    if (!Frequency.isEmpty()) {
      ASSERT_TRUE(reg.WriteString(kUpdateCheckFrequency, Frequency));
    }
  }
  void ScheduleDays(int DaysFromToday, int Frequency) {
    Schedule(DateTimeToText(QDateTimeToDateTime(QDateTime(kToday.date().addDays(DaysFromToday), QTime(0, 0)))),
             QString::number(Frequency));
  }
  // The schedule as stored: the next date in days from today (or the text
  // when it does not read), and the frequency text.
  QString NextDate() {
    TRegistry reg(TRegRoot::CurrentUser, &store);
    if (!reg.OpenKeyReadOnly(kKey)) return "(no key)";
    const QString text = reg.ReadString(kNextUpdateCheckDate);
    const TDateTime d = RegReadDateTime(reg, kNextUpdateCheckDate, -1);
    if (d < 0) return text;
    return "today+" + QString::number(kToday.date().daysTo(DateOfDateTime(d)));
  }
  QString Frequency() {
    TRegistry reg(TRegRoot::CurrentUser, &store);
    return reg.OpenKeyReadOnly(kKey) ? reg.ReadString(kUpdateCheckFrequency) : "(no key)";
  }

  inline static TestCertificateAuthority* ca = nullptr;
  inline static UpdateServiceResponder* service = nullptr;
  TempDir dir;
  TRegistryStore store{QString::fromStdString(dir.file("Registry.txt"))};
  ScopedFixedClock clock{kToday};
  MessageRecorder boxes;
  bool online = true;
  int chosenFrequency = -1;
  QStringList shownReplies;
  QList<int> shownFrequencies;
  QString oldVersion;
};

}  // namespace

TEST_F(UpdateCheckTest, AManualCheckSendsTheQueryAndWithoutAMarkerSaysThereIsNoUpdate) {
  ScheduleDays(3, 30);
  EXPECT_EQ(QueryUpdateService("QVT", kKey, true, Options()), TUpdateCheckOutcome::NoUpdate);
  EXPECT_EQ(service->Requests(),
            QStringList{"/cgi-bin/checkforupdates.asp?vmajor=5&vminor=32&win=Linux&sw=QVT&auto=0&"});
  EXPECT_EQ(boxes.texts, QStringList{"There are no updates available.  You are using the latest version."});
  EXPECT_TRUE(UpdateCheckDone());
  EXPECT_EQ(NextDate(), "today+30");
  EXPECT_EQ(Frequency(), "30");
}

TEST_F(UpdateCheckTest, AnAvailableUpdateIsShownAndTheChosenFrequencyStored) {
  ScheduleDays(0, 7);
  const QByteArray reply = "<html>UPDATE_AVAILABLE DESIGN_WIDTH: 600 DESIGN_HEIGHT:400 Version 6</html>";
  service->SetReply(reply);
  chosenFrequency = 0;
  EXPECT_EQ(QueryUpdateService("QVT", kKey, true, Options()), TUpdateCheckOutcome::UpdateShown);
  EXPECT_EQ(shownReplies, QStringList{QString::fromUtf8(reply)});
  EXPECT_EQ(shownFrequencies, QList<int>{7});
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
  EXPECT_EQ(NextDate(), "today+0");
  EXPECT_EQ(Frequency(), "0");
}

// Failures tell a manual check's user and leave the schedule as it was.
TEST_F(UpdateCheckTest, FailuresAreToldAndLeaveTheSchedule) {
  struct Case {
    const char* name;
    std::function<void(TUpdateCheckOptions&)> arrange;
    const char* reason;  // in the error box
    bool requestSent;
  };
  const Case cases[] = {
      {"error marker", [](TUpdateCheckOptions&) { service->SetReply("<p>ERROR_ENCOUNTERED</p>"); },
       "Unexpected result", true},
      {"time-out",
       [](TUpdateCheckOptions& o) {
         service->SetStalled(true);
         o.ManualTimeOutMs = 700;
       },
       "No reply within", true},
      {"untrusted certificate", [](TUpdateCheckOptions& o) { o.ExtraRoots.clear(); }, "certificate", false},
      {"http address",
       [](TUpdateCheckOptions& o) { o.ServiceUrl = QString(o.ServiceUrl).replace("https:", "http:"); },
       "No https address", false},
      {"empty address", [](TUpdateCheckOptions& o) { o.ServiceUrl.clear(); }, "No https address", false},
      {"reply over 1 MB", [](TUpdateCheckOptions&) { service->SetReply(QByteArray(kMaxUpdateReplyBytes + 1, 'x')); },
       "larger than", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service->ClearRequests();
    service->SetStalled(false);
    service->SetReply("no marker");
    boxes.texts.clear();
    ScheduleDays(2, 30);
    TUpdateCheckOptions o = Options();
    c.arrange(o);
    EXPECT_EQ(QueryUpdateService("QVT", kKey, true, o), TUpdateCheckOutcome::Failed);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("An error was encountered checking for updates: \r\n\r\n"));
    EXPECT_TRUE(boxes.texts[0].contains(c.reason, Qt::CaseInsensitive)) << boxes.texts[0].toStdString();
    EXPECT_EQ(!service->Requests().isEmpty(), c.requestSent);
    EXPECT_EQ(NextDate(), "today+2");
    EXPECT_EQ(Frequency(), "30");
    EXPECT_TRUE(shownReplies.isEmpty());
  }
  service->SetStalled(false);
}

TEST_F(UpdateCheckTest, TheAutomaticCheckRunsOnlyWhenDueOnlineAndNotNever) {
  struct Case {
    const char* name;
    int nextInDays, frequency;
    bool online, asks;
  };
  const Case cases[] = {
      {"due today", 0, 7, true, true},
      {"overdue", -5, 30, true, true},
      {"due tomorrow", 1, 7, true, false},
      {"never", -5, 0, true, false},
      {"offline", 0, 7, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service->ClearRequests();
    boxes.texts.clear();
    ScheduleDays(c.nextInDays, c.frequency);
    online = c.online;
    const TUpdateCheckOutcome outcome = QueryUpdateService("QVT", kKey, false, Options());
    EXPECT_EQ(outcome, c.asks ? TUpdateCheckOutcome::NoUpdate : TUpdateCheckOutcome::NotDue);
    const QStringList requests = service->Requests();
    ASSERT_EQ(requests.size(), c.asks ? 1 : 0);
    if (c.asks) {
      EXPECT_TRUE(requests[0].endsWith("&auto=1&")) << requests[0].toStdString();
    }
    // An automatic check shows no box, and moves the schedule only when it asked.
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(NextDate(), "today+" + QString::number(c.asks ? c.frequency : c.nextInDays));
  }
}

TEST_F(UpdateCheckTest, AFailedAutomaticCheckIsSilentAndTheFirstRunOnlySchedules) {
  ScheduleDays(0, 7);
  service->SetReply("<p>ERROR_ENCOUNTERED</p>");
  TUpdateCheckOptions o = Options();
  o.ExtraRoots.clear();
  EXPECT_EQ(QueryUpdateService("QVT", kKey, false, o), TUpdateCheckOutcome::Failed);
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(NextDate(), "today+0");

  // A first run: the key holds no date, which is set a week ahead.
  TRegistry reg(TRegRoot::CurrentUser, &store);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  ASSERT_TRUE(reg.DeleteValue(kNextUpdateCheckDate));
  EXPECT_EQ(QueryUpdateService("QVT", kKey, false, Options()), TUpdateCheckOutcome::NotDue);
  EXPECT_EQ(NextDate(), "today+7");
  EXPECT_TRUE(service->Requests().isEmpty());
}

TEST_F(UpdateCheckTest, WithoutTheKeyTheAutomaticCheckWaitsAndAManualOneMakesIt) {
  EXPECT_EQ(QueryUpdateService("QVT", kKey, false, Options()), TUpdateCheckOutcome::NotDue);
  EXPECT_EQ(NextDate(), "(no key)");
  EXPECT_EQ(QueryUpdateService("QVT", kKey, true, Options()), TUpdateCheckOutcome::NoUpdate);
  EXPECT_EQ(NextDate(), "today+7");
  EXPECT_EQ(Frequency(), "7");
}

TEST_F(UpdateCheckTest, AnUnreasonableStoredFrequencyCountsAsWeekly) {
  for (const char* stored : {"-5", "100000", "weekly"}) {
    SCOPED_TRACE(stored);
    ScheduleDays(0, 7);
    Schedule({}, stored);
    EXPECT_EQ(QueryUpdateService("QVT", kKey, false, Options()), TUpdateCheckOutcome::NoUpdate);
    EXPECT_EQ(NextDate(), "today+7");
    EXPECT_EQ(Frequency(), "7");
  }
}

TEST(UpdateCheckReply, DesignDimensionsAreReadAfterTheirMarkers) {
  struct Case {
    const char* reply;
    int width;
  };
  const Case cases[] = {
      {"DESIGN_WIDTH:600", 600},          {"DESIGN_WIDTH: 600px", 600},    {"DESIGN_WIDTH:  =  640;", 640},
      {"no marker", 0},                   {"DESIGN_WIDTH:", 0},            {"DESIGN_WIDTH:          700", 0},
      {"DESIGN_WIDTH:99999999999", 0},    {"DESIGN_WIDTH:12a34", 12},      {"DESIGN_WIDTH:1234567890123", 1234567890},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDesignDimension(c.reply, "DESIGN_WIDTH:"), c.width) << c.reply;
}
