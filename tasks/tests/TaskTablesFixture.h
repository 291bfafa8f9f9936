#pragma once

#include <QDateTime>

#include "foundation/ListOptions.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/tests/MemberListFixture.h"
#include "messages/MessageMemberServices.h"
#include "sending/SendingGuards.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/TaskServices.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {

// The settings and main-window state the task code reads, set by each test.
class TTestTaskServices : public TTaskServices {
public:
  int MaxSendAttempts() const override { return maxSendAttempts; }
  int MinutesDelayBetweenAutomatedResendAttempts() const override { return resendDelay; }
  int MessageRecipientCount() const override { return recipientsPerMessage; }
  bool AllowDuplicateEmailAddresses() const override { return allowDuplicates; }
  bool SendToDuplicateEmailAddresses() const override { return sendToDuplicates; }
  QString NeverSendDomainsList() const override { return neverSend; }
  int ActiveSendingTaskID() const override { return activeTask; }
  void SetActiveSendingTaskID(int TaskID) override {
    activeTask = TaskID;
    activeTasksSet << TaskID;
  }
  bool SendTasksFIFO() const override { return fifo; }
  int DisplaySendingSummary() const override { return displaySummary; }

  int maxSendAttempts = 3, resendDelay = 5, recipientsPerMessage = 49, activeTask = 0, displaySummary = 0;
  bool allowDuplicates = false, sendToDuplicates = false, fifo = true;
  QString neverSend;
  QList<int> activeTasksSet;  // every value the task run set, in order
};

// Unsubscribers are blocked from every group.
class TBlockingHistoryServices : public THistoryServices {
public:
  TBlockingHistoryServices() { fOptions.UnsubscriberBlocking = 2; }
  const TBlockingOptions& BlockingOptions() const override { return fOptions; }

private:
  TBlockingOptions fOptions;
};

// A new database in a temporary folder opened through the data module, the
// clock fixed at 16 Dec 2026 10:00, and the task code's services installed.
class TaskTablesTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    SetTaskServices(&services);
    SetHistoryServices(&history);
    InstallMessageMemberServices(*dm);
    SetSendCancelFlag(scGoOn);
    ClearSendingPause();
  }
  void TearDown() override {
    UninstallMessageMemberServices(*dm);
    SetHistoryServices(nullptr);
    SetTaskServices(nullptr);
    MemberListTest::TearDown();
  }
  static TDateTime Now() { return QDateTimeToDateTime(kNow); }

  // Appends a member with these fields; tblMain stands on it.
  int AddMemberWith(const QString& email, const std::function<void(TLORNEXTable&)>& more = {}) {
    TLORNEXTable& m = *dm->tblMain;
    m.Append();
    if (!email.isEmpty()) m.FieldByName("Email")->SetAsString(email);
    m.FieldByName("FullName")->SetAsString("Member " + email);
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    if (more) more(m);
    m.Post();
    return m.FieldByName("Index")->AsInteger();
  }

  inline static const QDateTime kNow{QDate(2026, 12, 16), QTime(10, 0)};
  ScopedFixedClock clock{kNow};
  TTestTaskServices services;
  TBlockingHistoryServices history;
};

}  // namespace qvt::test
