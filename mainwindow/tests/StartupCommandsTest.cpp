/*
 * Checks how start parameters, dropped files and log entries are turned into actions. The plain
 * tests call the parsing functions directly with tables of cases. StartupCommandsTest works on a
 * real main window with an open database and replaces the services behind it with hooks that write
 * a line into opened, so a test can compare what was started and in which order. Message boxes are
 * answered and recorded by a MessageRecorder that lives as long as its scope.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "foundation/FolderRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/StartupSwitches.h"
#include "mainwindow/WindowCommandServices.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

struct SwitchCase {
  // Holds exactly three entries, since the loop reads indexes 0 to 2; unused ones are empty
  // strings.
  QStringList params;
  TSwitchContext context;
  TSwitchAction action;
};

TEST(StartupSwitches, TheFirstMatchingRuleOfTheSwitchTableWins) {
  const TSwitchContext none;
  const TSwitchContext found{true, false, false};
  const TSwitchContext tray{false, true, false};
  const TSwitchContext trayShown{false, true, true};
  // The order of the rules shows where two could match. "/C" followed by an import switch with a
  // found file gives Import, though "/c" alone checks for new entries. A letter with "/tray" hides
  // to the tray in the tray context, but opens the file once the window is shown. An import switch
  // without a found file gives None.
  const SwitchCase cases[] = {
      {{"/C", "/IMPORT:x.csv", ""}, found, TSwitchAction::Import},
      {{"/c", "", ""}, none, TSwitchAction::CheckForNewEntries},
      {{"/x", "", ""}, none, TSwitchAction::OutlookSync},
      {{"/F", "id", ""}, none, TSwitchAction::ForwardOutlookMessage},
      {{"/S", "id", ""}, none, TSwitchAction::SendToOutlookSelection},
      {{"/A", "id", "/TRAY"}, tray, TSwitchAction::AddMailItemsToGroup},
      {{"/b", "id", ""}, none, TSwitchAction::AddContactsToGroup},
      {{"letter.qvt", "/tray", ""}, tray, TSwitchAction::HideToTray},
      {{"letter.qvt", "/tray", ""}, trayShown, TSwitchAction::OpenFile},
      {{"letter.qvt", "/TRAY", ""}, none, TSwitchAction::OpenFile},
      {{"/IMPORT:missing.csv", "", ""}, none, TSwitchAction::None},
      {{"/DB:/home/db", "", ""}, none, TSwitchAction::None},
  };
  // The enum values are compared as int so that a failure prints readable numbers.
  for (const SwitchCase& c : cases)
    EXPECT_EQ(int(SwitchAction(c.params[0], c.params[1], c.params[2], c.context)), int(c.action))
        << c.params.join(' ').toStdString();
}

class StartupFilesTest : public MainWindowTest {
protected:
  QString MakeFile(const QString& Name, const QByteArray& Content = "x") {
    Write(Name, Content);
    return Path(Name);
  }
};

TEST_F(StartupFilesTest, GetSwitchValueFindsThePrefixAndRefusesWhatIsNotThere) {
  const QString file = MakeFile("members.csv");
  MakeDir("db");
  // This file is what makes the folder count as a database; the folder "empty" lacks it and must
  // be refused.
  MakeFile("db/qvt_main.dat");
  MakeDir("empty");
  struct Case {
    QString prefix, param;
    bool isFolder, ok;
    QString value, message;
  };
  // Outer spaces and the case of the prefix do not matter: "  /import:" plus the path and a space
  // gives just the path. A path that does not exist is still returned in the value, together with
  // false and a message. A bare "/DB:" is refused without a message.
  const Case cases[] = {
      {"/IMPORT:", "  /import:" + file + " ", false, true, file, ""},
      {"/IMPORT:", "/IMPORT:" + Path("none.csv"), false, false, Path("none.csv"),
       "The specified file could not be located: " + Path("none.csv")},
      {"/DB:", "/DB:" + Path("db"), true, true, Path("db"), ""},
      {"/DB:", "/db:" + Path("empty"), true, false, Path("empty"),
       "A database could not be located in the folder, " + Path("empty")},
      {"/DB:", "/DB:", true, false, "", ""},
  };
  for (const Case& c : cases) {
    // A new recorder for each case, so the texts compared are those of this case alone.
    MessageRecorder boxes;
    QString value;
    // The switch stands in the second position behind "/C", so the search has to go past the first
    // parameter.
    EXPECT_EQ(GetSwitchValue(c.prefix, "/C", c.param, "", c.isFolder, value), c.ok) << c.param.toStdString();
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(boxes.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
  }
}

TEST(StartupSwitches, FilesAreKnownByTheirExtension) {
  struct Case {
    const char* name;
    TFileKind plain, extendedMapi;
  };
  // The second flag matters only for the eml, html and txt rows, which become message files when
  // it is true. The extension is matched in any case, as "form.FORMTXT" shows, and "/TRAY" has
  // none, so a switch is not taken for a file.
  const Case cases[] = {
      {"form.FORMTXT", TFileKind::WebForm, TFileKind::WebForm},
      {"list.csv", TFileKind::MemberFile, TFileKind::MemberFile},
      {"list.xlsx", TFileKind::MemberFile, TFileKind::MemberFile},
      {"run.xscript", TFileKind::MemberFile, TFileKind::MemberFile},
      {"news.qvt", TFileKind::MessageFile, TFileKind::MessageFile},
      {"news.docx", TFileKind::MessageFile, TFileKind::MessageFile},
      {"mail.eml", TFileKind::None, TFileKind::MessageFile},
      {"page.html", TFileKind::None, TFileKind::MessageFile},
      {"notes.txt", TFileKind::None, TFileKind::MessageFile},
      {"spring.xcamp", TFileKind::Campaign, TFileKind::Campaign},
      {"manual.pdf", TFileKind::None, TFileKind::None},
      {"/TRAY", TFileKind::None, TFileKind::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(int(FileKindOfExtension(c.name, false)), int(c.plain)) << c.name;
    EXPECT_EQ(int(FileKindOfExtension(c.name, true)), int(c.extendedMapi)) << c.name;
  }
}

TEST(StartupSwitches, AnItemListIsDeletedOnlyWhenItIsTheAddInsFileInTheTemporaryFolder) {
  // The name may end right after the stem or continue with an underscore and digits. An underscore
  // without digits, a letter among the digits, text before the stem or another extension rules it
  // out.
  for (const char* name : {"~EIDTEMP.eid", "~eidtemp_12.EID"}) EXPECT_TRUE(IsItemListFileName(name)) << name;
  for (const char* name : {"~EIDTEMP_.eid", "~EIDTEMP_1a.eid", "x~EIDTEMP.eid", "~EIDTEMP.txt", "notes.eid"})
    EXPECT_FALSE(IsItemListFileName(name)) << name;

  const QString temp = GetTempFolder();
  ASSERT_FALSE(temp.isEmpty());
  QTemporaryDir elsewhere;
  // The process number keeps parallel test runs apart in the shared temporary folder, and being
  // all digits it still fits the name pattern.
  const QString tag = QString::number(QCoreApplication::applicationPid());
  struct Case {
    QString path;
    bool deleted;
  };
  // Both conditions are needed for deletion: the second case has the right name in the wrong
  // folder, the third the right folder with the wrong name.
  const Case cases[] = {
      {temp + "~EIDTEMP_" + tag + ".eid", true},
      {elsewhere.path() + "/~EIDTEMP_" + tag + ".eid", false},
      {temp + "selection_" + tag + ".txt", false},
  };
  for (const Case& c : cases) {
    QFile f(c.path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.path.toStdString();
    // Mixes both kinds of line ending and includes a blank line; three IDs must come out, without
    // an empty one.
    f.write("0000AAAA\r\n0000BBBB\r\n\r\n0000CCCC\n");
    f.close();
    EXPECT_EQ(ReadOutlookEntryIDs(c.path, temp), (QStringList{"0000AAAA", "0000BBBB", "0000CCCC"}));
    EXPECT_EQ(QFile::exists(c.path), !c.deleted) << c.path.toStdString();
    // Cleans up the files that had to be kept; for a file already deleted this does nothing.
    QFile::remove(c.path);
  }
  // A parameter that names no file is taken as a single ID.
  EXPECT_EQ(ReadOutlookEntryIDs("0000DDDD", temp), QStringList{"0000DDDD"});
}

// The window with its own command services and recorders in place of the
// services of later subsystems.
class StartupCommandsTest : public StartupFilesTest {
protected:
  // The user's settings must exist before Start creates the window. The hooks are set last, so the
  // recorders stay in place whatever the earlier calls install.
  void SetUp() override {
    StartupFilesTest::SetUp();
    ReturningUser();
    Start();
    ASSERT_TRUE(dm->DatabaseOpen());
    InstallWindowCommandServices(*window);
    SetImportMemberFileHook([this](const QString& File) {
      opened << "import " + File;
      return true;
    });
    SetWebFormFileHook([this](const QString& File) {
      opened << "form " + File;
      return true;
    });
    SetOpenCampaignHook([this](const QString& File) {
      opened << "campaign " + File;
      return true;
    });
    // Recipients and the send list files are copied here because the list is discarded once the
    // window has closed. The result reports an available window and a sent message, so the caller
    // goes down its success path.
    SetSendMessageWindowHook([this](const TSendMessageRequest& Request) {
      opened << "send " + Request.Source;
      recipients = Request.Recipients;
      sendListFiles = SendListFiles();
      TSendMessageResult result;
      result.Available = true;
      result.Sent = true;
      return result;
    });
  }
  // The hooks capture this fixture, so they are removed before it goes away. The item senders hook
  // is set by a single test but cleared here as well.
  void TearDown() override {
    SetImportMemberFileHook({});
    SetWebFormFileHook({});
    SetOpenCampaignHook({});
    SetSendMessageWindowHook({});
    SetMailClientItemSendersHook({});
    StartupFilesTest::TearDown();
  }
  QStringList SendListFiles() const {
    return QDir(dm->DatabaseFolder()).entryList({"qvt_send_task*"}, QDir::Files);
  }
  // The tests use 0 for the state without a profile, so a nonzero ID stands for having one.
  void GiveSendingProfile() { window->SendingProfiles().AdminProfileID = 7; }

  QStringList opened;
  QStringList recipients;
  QStringList sendListFiles;  // while the send window was open
};

TEST_F(StartupCommandsTest, EachFileKindOpensItsServiceAndOtherFilesAreIgnored) {
  GiveSendingProfile();
  const QString form = MakeFile("entry.formtxt"), list = MakeFile("members.csv"), letter = MakeFile("news.qvt"),
                campaign = MakeFile("spring.xcamp"), pdf = MakeFile("manual.pdf");
  MessageRecorder boxes(TMessageAnswer::Yes);
  // Five files go in and four lines come out; the pdf leaves no trace, and the order follows the
  // calls.
  for (const QString& f : {form, list, letter, campaign, pdf}) window->OpenFileByExtension(f);
  EXPECT_EQ(opened, (QStringList{"form " + form, "import " + list, "send " + letter, "campaign " + campaign}));
  // The import and the web form ask first; the message file is a window of its own.
  EXPECT_EQ(boxes.texts.size(), 2);
}

TEST_F(StartupCommandsTest, AnImportOrAFormIsNotProcessedWithoutTheUsersYes) {
  const QString list = MakeFile("members.csv"), form = MakeFile("entry.formtxt");
  MessageRecorder boxes(TMessageAnswer::No);
  window->OpenFileByExtension(list);
  window->OpenFileByExtension(form);
  window->ProcessParams("/IMPORT:" + list, "", "");
  EXPECT_TRUE(opened.isEmpty());
  // One question for each of the three calls, so the refusal came from the answer No and not from
  // a file being overlooked.
  EXPECT_EQ(boxes.texts.size(), 3);
}

TEST_F(StartupCommandsTest, TheImportSwitchAsksThenImportsAndAMissingFileIsTold) {
  const QString list = MakeFile("members.csv");
  {
    // The block ends this recorder before the next one is created for the missing file.
    MessageRecorder boxes(TMessageAnswer::Yes);
    window->ProcessParams("/import:" + list, "", "");
    EXPECT_EQ(boxes.texts, QStringList{"Do you want to import the members in the file, " + list + "?"});
    EXPECT_EQ(opened, QStringList{"import " + list});
  }
  opened.clear();
  MessageRecorder boxes(TMessageAnswer::Yes);
  window->ProcessParams("/IMPORT:" + Path("gone.csv"), "", "");
  // The missing file is reported before any question is asked, so the message is the only box even
  // though the recorder would say Yes.
  EXPECT_EQ(boxes.texts, QStringList{"The specified file could not be located: " + Path("gone.csv")});
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(StartupCommandsTest, TheShowSwitchAloneDoesNothing) {
  MessageRecorder boxes(TMessageAnswer::Yes);
  window->DelayedProcessParams("/m", "", "");
  EXPECT_FALSE(window->PendingParams());
  // Gives a delayed call the chance to run, so the checks below also cover work queued for a later
  // turn of the event loop.
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(log.filter("ProcessParams: Start").isEmpty());
}

TEST_F(StartupCommandsTest, ADropOpensOnlyTheFirstFileAndAPdfDoesNothing) {
  const QString first = MakeFile("first.csv"), second = MakeFile("second.csv"), third = MakeFile("third.qvt");
  MessageRecorder boxes(TMessageAnswer::Yes);
  // Builds the drop by hand. The event only points to the mime data, so both live in this scope.
  // The cast to QObject is needed because QWidget makes event() protected.
  auto drop = [&](const QStringList& Files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : Files) urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window, as the platform delivers a drop ending over it.
    static_cast<QObject*>(window.get())->event(&event);
    EXPECT_TRUE(event.isAccepted());
    // Opening may be left to a later turn of the event loop, so the loop runs briefly before the
    // results are compared.
    QTest::qWait(20);
  };
  drop({first, second, third});
  EXPECT_EQ(opened, QStringList{"import " + first});
  EXPECT_TRUE(window->acceptDrops());
  // All three files are counted in the log although only the first is opened.
  EXPECT_FALSE(log.filter("WMDropFiles: FileCount: 3").isEmpty());
  opened.clear();
  boxes.texts.clear();
  drop({MakeFile("manual.pdf")});
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(StartupCommandsTest, SendingNeedsAProfileAndAMissingWindowLeavesNoSendList) {
  const QString letter = MakeFile("news.qvt");
  window->SendingProfiles().AdminProfileID = 0;
  {
    MessageRecorder boxes;
    EXPECT_FALSE(window->PromptToSendMessage(letter, false, nullptr));
    EXPECT_EQ(boxes.texts,
              QStringList{"You have not created a sending profile.  You can do this under File > Options, Sending"});
  }
  GiveSendingProfile();
  // With a profile present, the absent window is now the only obstacle. The attempt must leave
  // neither a send list in the database folder nor the dialog marked as open.
  SetSendMessageWindowHook({});
  MessageRecorder boxes;
  EXPECT_FALSE(window->PromptToSendMessage(letter, false, nullptr));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains("not available"));
  EXPECT_TRUE(SendListFiles().isEmpty());
  EXPECT_FALSE(window->DialogOpen());
}

TEST_F(StartupCommandsTest, TheSendWindowWorksOnAFreshSendListThatIsDiscardedUnlessKept) {
  GiveSendingProfile();
  const QString letter = MakeFile("news.qvt");
  EXPECT_TRUE(window->PromptToSendMessage(letter, false, nullptr));
  // Compares two moments: the list existed while the hook stood in for the window, and is gone
  // after the call returns.
  EXPECT_FALSE(sendListFiles.isEmpty());
  EXPECT_TRUE(SendListFiles().isEmpty());
}

TEST_F(StartupCommandsTest, TheSelectionSwitchAddressesOneMessageToTheSendersOfTheItemList) {
  GiveSendingProfile();
  QStringList asked;
  SetMailClientItemSendersHook([&](const QStringList& IDs) {
    asked = IDs;
    return QStringList{"ann@example.com", "bob@example.com", "cy@example.com"};
  });
  // The name follows the pattern for item lists in the temporary folder, so the file must be gone
  // after it has been read.
  const QString list = GetTempFolder() + "~EIDTEMP_" + QString::number(QCoreApplication::applicationPid()) + ".eid";
  QFile f(list);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("ID1\nID2\nID3\n");
  f.close();
  window->ProcessParams("/S", list, "");
  EXPECT_EQ(asked, (QStringList{"ID1", "ID2", "ID3"}));
  // The source is empty because the message starts without a file, and a single line shows that
  // three senders share one message.
  EXPECT_EQ(opened, QStringList{"send "});
  EXPECT_EQ(recipients, (QStringList{"ann@example.com", "bob@example.com", "cy@example.com"}));
  EXPECT_FALSE(QFile::exists(list));
}


TEST_F(StartupCommandsTest, AResendFromTheSendingLogOpensTheWindowOfTheEntrysKind) {
  GiveSendingProfile();
  QStringList shown;
  SetSmsWindowHook([&](const QStringList&, const QString& Text) {
    shown << "sms " + Text;
    return true;
  });
  SetLetterEditorHook([&](const QString& Text, bool Labels) {
    shown << (Labels ? "labels " : "letter ") + Text;
    return true;
  });
  // This local name hides the fixture's log of text lines.
  TLORNEXTable& log = *dm->MemberDatabase()->tblSendLog;
  // The number in ExtraInt selects the window: 2 the SMS window, 3 the letter editor and 0 the
  // mail window. The row just posted is the current one when the resend is called.
  for (const int type : {2, 3, 0}) {
    AppendAndPost(log, [&] {
      log.FieldByName("ExtraInt")->SetAsInteger(type);
      log.FieldByName("Body")->SetAsString(QStringLiteral("Body %1").arg(type));
    });
    window->ResendFromSendLog();
  }
  // TearDown does not clear these two hooks, and they refer to the local list, so they are removed
  // before the test ends.
  SetSmsWindowHook({});
  SetLetterEditorHook({});
  EXPECT_EQ(shown, (QStringList{"sms Body 2", "letter Body 3"}));
  // The mail resend passes this fixed marker as its source where a file path would otherwise
  // stand.
  EXPECT_EQ(opened, QStringList{"send Resend_L~O~G"});
}

}  // namespace
