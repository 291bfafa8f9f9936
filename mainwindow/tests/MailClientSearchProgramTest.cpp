#include <gtest/gtest.h>

#include "foundation/ServiceRegistry.h"
#include "foundation/tests/MessageRecorder.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"

namespace {

// The program as a user starts it: "Find Member in Outlook..." reaches the
// mail-client layer's member search through the installed service.
using MailClientSearchProgramTest = MainWindowTest;

TEST_F(MailClientSearchProgramTest, FindMemberInOutlookReachesTheMemberSearch) {
  bool installed = false;
  QStringList texts;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain&) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == "SetSearchMailClientForMemberHook") installed = h.Installed;
    MessageRecorder boxes;
    SearchMailClientForMember("Find Member in Outlook...", TSmtpAddress{"Ann", ""});
    SearchMailClientForMember("Find Member in Outlook...", TSmtpAddress{"Ann Lee", "ann@example.com"});
    texts = boxes.texts;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_EQ(texts, (QStringList{"Member does not have sufficient details to search.",
                                "Error encountered launching your search: The mail store has no search window on "
                                "this system."}));
}

}  // namespace
