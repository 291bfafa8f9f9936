/*
 * Checks the default names, the condition checks and the message files of auto responder rules.
 * The name tests work on plain TAutoResponderForm values, while the fixture directs the settings
 * folder to a temporary directory for the test that uses real files. That test takes one rule
 * through preparing, saving, cloning and editing, and each stage depends on what the one before
 * left on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "incoming/setup/AutoResponderRuleEditing.h"
#include "foundation/tests/MessageRecorder.h"
#include "messages/automated/AckTemplateFiles.h"
#include "testsupport/TempDir.h"

namespace {

class AutoResponderRuleEditing : public ::testing::Test {
protected:
  void SetUp() override {
    // Set first, so that the path of the rules file below is worked out with the temporary
    // directory in effect.
    SetDatabaseSettings(IncludeTrailingSlash(QString::fromStdString(dir.path().string())), true);
    rules = SettingsFolderPath(kRespondingRulesFile);
  }
  // The settings are global and would otherwise carry over into later tests.
  void TearDown() override { SetDatabaseSettings(QString(), false); }
  // A failed ASSERT ends only this helper and not the calling test, which then goes on with the
  // file missing or incomplete.
  static void Write(const QString& Path, const QByteArray& Text) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Text), Text.size());
  }
  // A file that cannot be opened reads as empty, so a comparison with expected text fails in the
  // normal way.
  static QByteArray Read(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  qvt::test::TempDir dir;
  QString rules;
};

}  // namespace

TEST(AutoResponderRuleNames, DefaultNameFollowsTheFirstTickedCondition) {
  struct Case { bool subject, body, address; const char* expected; };
  // All three texts are filled in every case, so the ticks alone decide: subject comes before
  // body, and body before address.
  const Case cases[] = {
      {true, true, true, "Messages with subject, \"price list\""},
      {false, true, true, "Messages containing text, \"send prices\""},
      {false, false, true, "Messages sent to info@example.org"},
      {false, false, false, ""},
  };
  for (const Case& c : cases) {
    TAutoResponderForm f;
    f.Subject = "price list";
    f.Body = "send prices";
    f.Address = "info@example.org";
    f.SubjectTicked = c.subject;
    f.BodyTicked = c.body;
    f.AddressTicked = c.address;
    EXPECT_EQ(DefaultAutoResponderRuleName(f), c.expected);
  }
  EXPECT_EQ(DelayedMessagesTitle(""), "Delayed Message for Auto Responder");
  EXPECT_EQ(DelayedMessagesTitle("Short"), "Delayed Message for Short");
  // A name of 40 characters is cut to 30 in the title.
  EXPECT_EQ(DelayedMessagesTitle(QString(40, 'x')).size(), QString("Delayed Message for ").size() + 30);
}

TEST(AutoResponderRuleNames, ConditionsNeedATextAndDistinctGroups) {
  TAutoResponderForm f;
  f.Subject = "hello";
  EXPECT_TRUE(AutoResponderConditionsProblem(f).contains("not specified the rules")) << "an unticked text counts as none";
  f.SubjectTicked = true;
  EXPECT_TRUE(AutoResponderConditionsProblem(f).isEmpty());
  f.ExistTicked = f.NotExistTicked = true;
  // The two names differ only in case and still count as the same group. Taking away one tick ends
  // the conflict although the text stays in the form.
  f.ExistGroups = "Buyers";
  f.NotExistGroups = "buyers";
  EXPECT_TRUE(AutoResponderConditionsProblem(f).contains("AND must not belong"));
  f.NotExistTicked = false;
  EXPECT_TRUE(AutoResponderConditionsProblem(f).isEmpty());
  // Conditions are stored only when ticked.
  f.BodyTicked = false;
  f.Body = "ignored";
  f.FromAccountTicked = true;
  f.FromAccountID = 12;
  const TAutoResponderRule r = AutoResponderRuleOf(f);
  EXPECT_EQ(r.RuleSubjectText, "hello");
  EXPECT_TRUE(r.RuleBodyText.isEmpty());
  EXPECT_TRUE(r.RuleNotExistsInGroup.isEmpty());
  EXPECT_EQ(r.RuleReceivedFromAccount, 12);
  // FromAccountID still holds 12 here, so the 0 comes from the index alone.
  f.AccountIndex = 1;
  EXPECT_EQ(AutoResponderRuleOf(f).RuleReceivedFromAccount, 0) << "only the list accounts name an account";
}

TEST_F(AutoResponderRuleEditing, NewEditAndCloneGiveUniqueMessageFiles) {
  // One recorder spans the whole test; the last check demands that no stage brought up a message
  // box.
  MessageRecorder box;
  TRetrievalAccount first;
  first.Clear();
  first.AccountType = kPopAccount;
  first.Pop = MakePopSettings("pop.example.org", "u", "p", 3, 995);
  TAutoResponderRule rule;
  ASSERT_TRUE(PrepareAutoResponderRule(rules, "Task_1", "", true, first, rule));
  EXPECT_EQ(rule.DefaultToAccount, 0);
  // absolutePath gives the folder without a closing slash, so one is added before comparing.
  EXPECT_EQ(QFileInfo(rule.MessageFile).absolutePath() + "/", GetResponderFolder(false));
  // The host of the first account is taken over, but its user name and password are not.
  EXPECT_TRUE(rule.Account.Pop.Username.isEmpty() && rule.Account.Pop.Password.isEmpty());
  EXPECT_EQ(rule.Account.Pop.Host, "pop.example.org");
  EXPECT_TRUE(rule.Account.OutlookFolder.IsInbox());

  // Known contents in both the message file and its delayed messages file, so that the clone can
  // be compared with them.
  Write(rule.MessageFile, "message one");
  Write(DelayedMessagesFileOf(rule.MessageFile), "[Global_Settings]\nName=one\n");
  rule.DisplayName = "One";
  rule.RuleSubjectText = "price";
  rule.Active = true;
  ASSERT_TRUE(SaveAutoResponderRule(rules, "Task_1", rule));

  TAutoResponderRule clone;
  // Task_2 is the new section and Task_1 the source. The clone must get a message file of its own,
  // or editing one rule would change the message of the other.
  ASSERT_TRUE(PrepareAutoResponderRule(rules, "Task_2", "Task_1", true, first, clone));
  EXPECT_NE(clone.MessageFile, rule.MessageFile);
  EXPECT_EQ(Read(clone.MessageFile), "message one");
  EXPECT_EQ(Read(DelayedMessagesFileOf(clone.MessageFile)), "[Global_Settings]\nName=one\n");
  EXPECT_EQ(clone.DisplayName, "One");

  TAutoResponderRule edited;
  ASSERT_TRUE(PrepareAutoResponderRule(rules, "Task_1", "", false, first, edited));
  EXPECT_EQ(edited.MessageFile, rule.MessageFile);
  EXPECT_EQ(edited.RuleSubjectText, "price");
  // With its message file gone, the rule can still be opened for editing. The name it gets has no
  // file yet and must not be the clone's.
  ASSERT_TRUE(QFile::remove(rule.MessageFile));
  ASSERT_TRUE(PrepareAutoResponderRule(rules, "Task_1", "", false, first, edited));
  EXPECT_FALSE(QFileInfo::exists(edited.MessageFile));
  EXPECT_NE(edited.MessageFile, clone.MessageFile);
  EXPECT_TRUE(box.texts.isEmpty()) << box.texts.join('|').toStdString();
}
