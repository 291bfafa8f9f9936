#include <gtest/gtest.h>

#include <QApplication>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/MemberSelection.h"
#include "mainwindow/tests/OutboxTask.h"
#include "mainwindow/tests/ProgramRun.h"
#include "mainwindow/tests/TestSendingProfile.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/DialogTestSupport.h"
#include "testsupport/FixedClock.h"

namespace {

using SendingWindowFailureProgramTest = MainWindowTest;

// How one command met the failure of the window it opens.
struct TOpening {
  bool Opened = false;         // the failing window was asked for
  bool Prepared = false;       // the main window was prepared before
  bool PausedDuring = false;   // the user's activity pause was running then
  bool Restored = false;       // the member grid is enabled again
  bool PausedAfter = true;     // the pause still runs
};

// The program on a fresh home: each command whose window fails to open
// (its opening raises) leaves the main window restored, and the commands of
// the send windows also end the activity pause.
TEST_F(SendingWindowFailureProgramTest, EachCommandRestoresTheWindowWhenItsWindowFailsToOpen) {
  const QDateTime start(QDate(2026, 12, 16), QTime(10, 0));
  qvt::test::ScopedFixedClock clock(start);
  const struct {
    const char* Action;
    bool Outbox;      // run from the Outbox on a task, else on two selected members
    bool EndsPause;
  } cases[] = {
      {"actNewEmailToFile", false, true},  {"actEmailToSelection", false, true}, {"actNewSMS", false, true},
      {"actSMSToSelection", false, true},  {"actPrintLetters", false, false},    {"actPrintLabels", false, false},
      {"actResendMessage", true, true},
  };
  QList<TOpening> seen;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = *dmML()->MemberDatabase();
    ASSERT_TRUE(db.DatabaseOpen);
    qvt::test::UseTestProfileAndEditor();
    for (const auto& [name, email, mobile] : {std::tuple{"Ann", "ann@example.com", "0215550001"},
                                              std::tuple{"Bob", "bob@example.com", "0215550002"}})
      AppendRecord(*db.tblMain, [&](TLORNEXTable& m) {
        SetCurrentMemberEmail(db, email, false);
        m.FieldByName("FullName")->SetAsString(name);
        m.FieldByName("Mobile")->SetAsString(mobile);
      });
    const int task = qvt::test::AddOutboxTask(db, "Winter news", "Winter subject", {"ann@example.com"});
    TOpening current;
    int step = 0;
    // Every window's opening notes the main window's state, then raises.
    const auto fail = [&] {
      current.Opened = true;
      current.Prepared = Window.MemberGridView() && !Window.MemberGridView()->isEnabled();
      Window.SetLastUsageTime(QStringLiteral("TT"));
      clock.Set(start.addSecs(step * 60 + 1));
      current.PausedDuring = Window.IsWithinActivityPause();
      throw EError(QStringLiteral("the window failed to open"));
    };
    SetSendMessageWindowHook([&](const TSendMessageRequest&) -> TSendMessageResult { fail(); return {}; });
    SetSmsWindowHook([&](const QStringList&, const QString&) -> bool { fail(); return false; });
    SetLetterEditorHook([&](const QString&, bool) -> bool { fail(); return false; });
    qvt::test::MessageAnswers answers;
    for (const auto& c : cases) {
      clock.Set(start.addSecs(step * 60));
      current = TOpening{};
      if (c.Outbox) {
        ASSERT_NE(qvt::test::ShowOutboxTask(Window, task), nullptr);
      } else {
        qvt::test::SelectMembers(Window, {"ann@example.com", "bob@example.com"});
      }
      try {
        Window.ActionList().Execute(QLatin1String(c.Action));
      } catch (const std::exception&) {
        // Raised on or reported, the window comes back.
      }
      current.Restored = Window.MemberGridView() && Window.MemberGridView()->isEnabled();
      current.PausedAfter = Window.IsWithinActivityPause();
      seen << current;
      ++step;
    }
    SetSendMessageWindowHook({});
    SetSmsWindowHook({});
    SetLetterEditorHook({});
  });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(seen.size(), int(std::size(cases)));
  for (int i = 0; i < seen.size(); ++i) {
    const TOpening& s = seen[i];
    const char* action = cases[i].Action;
    EXPECT_TRUE(s.Opened) << action;
    EXPECT_TRUE(s.Prepared) << action;
    EXPECT_TRUE(s.PausedDuring) << action;
    EXPECT_TRUE(s.Restored) << action;
    if (cases[i].EndsPause) {
      EXPECT_FALSE(s.PausedAfter) << action;
    }
  }
}

}  // namespace
