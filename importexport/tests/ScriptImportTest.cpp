/*
 * Runs import scripts and web forms against the list mail fixture and its group Club. Hooks set in
 * SetUp stand in for the message box and the remote administration command and record what reaches
 * them. A test hands lines or a file to an import function, then compares the returned value, the
 * recorded texts and the members of the group.
 */
#include <gtest/gtest.h>

#include "importexport/ScriptImport.h"
#include "importexport/tests/ImportTestSupport.h"
#include "incoming/classify/tests/ListMailFixture.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

class ScriptImportTest : public ListMailTest {
protected:
  void SetUp() override {
    ListMailTest::SetUp();
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      messages << text;
      // A fixed answer keeps a test from waiting for a user.
      return TMessageAnswer::No;
    });
    SetRemoteAdminCommandHook([this](const TRemoteAdminRequest& r) {
      remote << r.Parameter;
      return true;
    });
  }
  void TearDown() override {
    // The hook captures this, so it has to go before the fixture does; a later command would
    // otherwise call into a destroyed object.
    SetRemoteAdminCommandHook({});
    ListMailTest::TearDown();
  }
  TImportContext Context() {
    TImportContext c{*dm, {}, {}};
    c.Settings.ListMail = settings;
    c.Settings.Lists = settings.Lists;
    return c;
  }

  QStringList remote;
  TempDir dir;
};

TEST_F(ScriptImportTest, AScriptRunsToItsFirstEmptyLine) {
  TImportContext c = Context();
  EXPECT_EQ(ImportXScriptFile(c, {"subscribe Club ann@example.com", "subscribe Club bob@example.com"}, true, true), 2);
  EXPECT_EQ(messages, QStringList{"Processing of 2 commands were completed successfully."});
  EXPECT_TRUE(InClub("ann@example.com"));
  messages.clear();
  // The empty third line ends the run: the two commands before it are counted, and dee is not
  // subscribed.
  EXPECT_EQ(ImportXScriptFile(c, {"subscribe Club cid@example.com", "unsubscribe Club ann@example.com", "",
                                  "subscribe Club dee@example.com"},
                              true, true),
            2);
  EXPECT_TRUE(messages.isEmpty());  // ended early: no completion message
  EXPECT_TRUE(InClub("cid@example.com"));
  EXPECT_FALSE(InClub("ann@example.com"));
  EXPECT_FALSE(Members().contains("dee@example.com"));
}

TEST_F(ScriptImportTest, RemoteAdministrationOnlyForAScriptAUserStarted) {
  const QStringList script{"CreateGroup Chess"};
  TImportContext c = Context();
  c.Settings.ListMail.AllowRemoteAdminCommands = false;
  ImportXScriptFile(c, script, false, false);
  EXPECT_TRUE(remote.isEmpty());  // unattended, under the stored setting (off)
  // The last argument marks a run started by a user, which passes although the setting is still
  // off. The list grows from zero to one here, and to two once the setting is on.
  ImportXScriptFile(c, script, false, true);
  EXPECT_EQ(remote, QStringList{"Chess"});
  c.Settings.ListMail.AllowRemoteAdminCommands = true;
  ImportXScriptFile(c, script, false, false);
  EXPECT_EQ(remote.size(), 2);
}

TEST_F(ScriptImportTest, ScriptAndWebFormFilesByName) {
  TImportContext c = Context();
  const QString script = WriteImportFile(QString::fromStdString(dir.file("a.xscript")), "subscribe Club eve@example.com\r\n");
  // The line end after the last command adds nothing to the count of 1.
  EXPECT_EQ(ImportXScriptFileByName(c, script, false, true), 1);
  EXPECT_TRUE(InClub("eve@example.com"));
  // No file has this name, and -1 tells that apart from a script that ran no command.
  EXPECT_EQ(ImportXScriptFileByName(c, script + "x", false, true), -1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("An error was encountered importing your file: "));
  messages.clear();
  const QString form = WriteImportFile(QString::fromStdString(dir.file("a.formtxt")),
                                       "E-mail: fay@example.com\r\nGroup: Club\r\nFull Name: Fay Lin\r\n");
  EXPECT_TRUE(ProcessWebFormFileByName(c, form));
  EXPECT_TRUE(InClub("fay@example.com"));
  EXPECT_EQ(messages, QStringList{"Your web form message was successfully processed"});
  messages.clear();
  // Without an e-mail line there is nobody to add, so the form is refused and the user is told.
  EXPECT_FALSE(ProcessWebFormFile(c, {"Group: Club"}, false, false));
  EXPECT_EQ(messages, QStringList{"Your web form message was not processed!"});
}

}  // namespace
}  // namespace qvt::test
