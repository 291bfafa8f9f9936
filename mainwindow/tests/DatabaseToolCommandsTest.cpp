/*
 * Starts the program with its main window, drives menu items, header commands and key commands
 * against the open member database, and checks what reached the tables, files, registry and
 * message boxes. Each test hands a lambda to RunProgramUntilShown, which passes it the window;
 * results are copied into locals outside the lambda, because most expectations are read after the
 * run has returned. A dialog's handler is registered with OnModal before the command that opens
 * the dialog. Message boxes go through a hook that stores the text and returns the answer. Maker
 * addresses and the update-check flag outlive a window, so the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSslConfiguration>
#include <QTreeWidget>

#include "dialogs/DialogHost.h"
#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DesktopOpener.h"
#include "foundation/RegistryRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/UpdateCheck.h"
#include "foundation/UserMessages.h"
#include "foundation/XMessage.h"
#include "gui/dialogs/dlgAboutBox.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/dialogs/dlgXCheckForUpdates.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MakerAddresses.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/ToolMenuCommands.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfiles.h"
#include "memberdb/ListTableCreation.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/DataFileHeader.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/tests/SendTaskRows.h"
#include "testsupport/FileDialogChoice.h"
#include "testsupport/ModalDialogs.h"
#include "testsupport/mail/TestCertificateAuthority.h"
#include "testsupport/mail/UpdateServiceResponder.h"

using namespace qvt::test;

namespace {

// The program as a user starts it on a fresh home, with the open database's
// commands of the File, Tools and Help menus.
class DatabaseToolCommandsTest : public MainWindowTest {
protected:
  // The addresses are cleared after the base set-up, and in TearDown before the base tear-down, so
  // both writes fall within the base fixture's lifetime.
  void SetUp() override {
    MainWindowTest::SetUp();
    ClearAddresses();
  }
  // The opener hook has to be emptied here: the web test installs a lambda that refers to that
  // test's locals, which are gone once its body has ended.
  void TearDown() override {
    SetDesktopOpenerHook({});
    ClearAddresses();
    MainWindowTest::TearDown();
  }
  // No maker address set and no update check begun, as on a fresh install.
  static void ClearAddresses() {
    // An address counts as unset when its value is the empty string, so the values are overwritten
    // instead of deleted. The list is written out by hand: a new maker address a test sets must be
    // added here too.
    for (TMakerAddress a : {TMakerAddress::SupportPage, TMakerAddress::ForumPage, TMakerAddress::HomePage,
                            TMakerAddress::SupportEmail, TMakerAddress::UpdateService})
      WriteRegKeyString(ProgramRegistryKey(), MakerAddressValueName(a), QString());
    // The flag is held outside the fixture. Left true by one test, it would tell the next that a
    // check had already begun.
    UpdateCheckDone() = false;
  }
  // Call it inside the run, while the database is open. The reference is to the data module's own
  // object, so it must not be kept past the run.
  static TdmML& Database() {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    EXPECT_TRUE(db && db->DatabaseOpen);
    return *db;
  }
  // Appends a member who is in no group and returns the Index, read after Post while the table
  // still stands on the new row. The filter is switched off first, so that a view's filter cannot
  // hide the row, and it stays off for the caller.
  static int AddMember(TdmML& DB, const QString& Email) {
    TLORNEXTable& m = *DB.tblMain;
    m.SetFiltered(false);
    m.Append();
    m.FieldByName("Email")->SetAsString(Email);
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    m.Post();
    return m.FieldByName("Index")->AsInteger();
  }
  // Reads every link as "UserID>GroupID". The list is sorted as text, so "10>2" comes before
  // "9>1"; a list to compare with it must be sorted the same way, not by number. The table is left
  // unfiltered and at its end.
  static QStringList Links(TdmML& DB) {
    QStringList links;
    TLORNEXTable& l = *DB.tblLinks;
    l.SetFiltered(false);
    for (l.First(); !l.Eof(); l.Next())
      links << QString("%1>%2").arg(l.FieldByName("UserID")->AsInteger()).arg(l.FieldByName("GroupID")->AsInteger());
    links.sort();
    return links;
  }
  // The popup is prepared anew on each call, so look an item up after the window is in the state
  // under test. The result is null when no item has the caption, and the first match when several
  // have it.
  static QAction* Item(Tfrmmain& Window, const QString& Caption) {
    Window.PreparePopupMenu(QStringLiteral("popDisplayMode"));
    const QList<QAction*> items = Window.Ribbon().OwnItems(Caption);
    return items.isEmpty() ? nullptr : items.first();
  }
  // Records the message boxes and answers them with Answer.
  void Answer(TMessageAnswer Answer) {
    // The hook outlives this call, so the answer is captured by value; the texts go into the
    // fixture's list, which lives as long as the test.
    SetUserMessageHook([this, Answer](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxes << Text;
      return Answer;
    });
  }

  // Texts of the message boxes in the order they appeared. Tests that install their own hook put
  // the questions into a separate list and the rest here.
  QStringList boxes;
};

// Each header command is preceded in the record by a "mode:" marker. For mode 8 the expected run
// is "8:", actImportFromFile, "8:", actExportSendingTasks, "8:", actPrintMessage. A header that
// ran nothing leaves two markers side by side, and one that ran two commands adds an extra name,
// so both break the comparison.
TEST_F(DatabaseToolCommandsTest, TheHeaderEntriesRunTheCommandOfTheView) {
  struct Case {
    int mode;
    const char *import, *exportCommand, *print;
  };
  // Modes 15, 16 and 19 have an import of their own; the other listed modes share
  // actImportFromFile. Modes 13 to 19 in the table share the history export and print.
  const Case cases[] = {
      {3, "actImportFromFile", "actExportToFile", "actPrintDB"},
      {8, "actImportFromFile", "actExportSendingTasks", "actPrintMessage"},
      {13, "actImportFromFile", "actExportHistory", "actPrintHistory"},
      {15, "actImportVacations", "actExportHistory", "actPrintHistory"},
      {16, "actImportUnsubscribers", "actExportHistory", "actPrintHistory"},
      {17, "actImportFromFile", "actExportHistory", "actPrintHistory"},
      {19, "actImportHistory", "actExportHistory", "actPrintHistory"},
      {21, "actImportFromFile", "actExportStatisticsGraph", "actPrintStatisticsGraph"},
      {22, "actImportFromFile", "actExportStatisticsGrid", "actPrintStatisticsGrid"},
      {24, "actImportFromFile", "actExportStatisticsGraph", "actPrintStatisticsGraph"},
  };
  QStringList ran, expected;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TActionList& list = Window.ActionList();
    // A set, because many views share a target and each target needs its handler replaced just
    // once.
    QSet<QString> targets;
    for (const Case& c : cases) targets << c.import << c.exportCommand << c.print;
    // The real commands are replaced, so no dialog opens and nothing is printed. The name is
    // captured by value because the loop variable changes with each pass.
    for (const QString& t : targets) list.SetHandler(t, [&ran, t] { ran << t; });
    for (const Case& c : cases) {
      Window.GoToMode(c.mode);
      for (const char* header : {"actImportHeader", "actExportHeader", "actPrintHeader"}) {
        ran << QString::number(c.mode) + ":";
        list.Execute(header);
      }
      for (const char* target : {c.import, c.exportCommand, c.print}) expected << QString::number(c.mode) + ":" << target;
    }
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ran, expected);
}

TEST_F(DatabaseToolCommandsTest, BackUpWritesTheMembersFileBesideTheDatabase) {
  QStringList files;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = Database();
    AddMember(db, "ann@example.com");
    Answer(TMessageAnswer::OK);
    Window.ActionList().Execute("actBackup");
    files = QDir(db.DatabaseFolder()).entryList({"Backup-*.csv"});
    // An ASSERT inside the lambda leaves the lambda, not the test: the expectations after the run
    // are still evaluated, on whatever was collected by then.
    ASSERT_EQ(files.size(), 1);
    QFile f(QDir(db.DatabaseFolder()).filePath(files[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("ann@example.com"));
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(boxes.isEmpty());
}

// The older layout is made by leaving one table's files out of a copy. The command has to create
// that table in the copied folder, not in the database that is open.
TEST_F(DatabaseToolCommandsTest, CheckADatabaseBringsAnOlderCopyToTheCurrentLayout) {
  QStringList before, after, headings;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = Database();
    // A copy of the open database from before the blocked-address table.
    const QString copy = QDir(Path(Settings(""))).filePath("OlderCopy/");
    ASSERT_TRUE(QDir().mkpath(copy));
    // The folder path ends in a slash, which the plain joining of path and file name here relies
    // on.
    for (const QString& f : QDir(db.DatabaseFolder()).entryList(QDir::Files))
      if (f.startsWith("qvt_") && !f.startsWith("qvt_blok")) QFile::copy(QDir(db.DatabaseFolder()).filePath(f), copy + f);
    // Taken before the command runs: an empty list proves the table was missing, so finding it
    // later can be credited to the check.
    before = QDir(copy).entryList({"qvt_blok*"});
    // Must be registered before the key command, which does not return to this code until the
    // dialog has closed. The folder is typed into the combo box as a user would enter it.
    OnModal<QDialog>([&](QDialog& dlg) {
      headings << dlg.windowTitle();
      auto* path = dlg.findChild<QComboBox*>("edtpath");
      ASSERT_TRUE(path);
      path->setEditText(copy);
      dlg.accept();
    });
    Answer(TMessageAnswer::OK);
    // The menu item is looked up just to prove that it exists and is enabled; the command itself
    // is run once, through the key, which is why a single heading is expected.
    QAction* item = Item(Window, "Check a Database...");
    ASSERT_TRUE(item && item->isEnabled());
    // Ctrl+Shift+U runs the same item.
    Window.RunKeyCommand(TKeyCommand::CheckDatabase);
    after = QDir(copy).entryList({"qvt_blok.dat"});
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(headings, QStringList{"Update Structure of a Database"});
  EXPECT_TRUE(before.isEmpty());
  EXPECT_EQ(after.size(), 1) << boxes.join("\n").toStdString();
}

// Whether the data file's header (never encrypted itself) marks the table encrypted.
bool FileMarkedEncrypted(const QString& File) {
  QFile f(File);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // A file that is missing, cannot be opened or is shorter than a full header counts as not
  // encrypted. The length is tested before the flag byte is read, so the index stays inside the
  // data.
  const QByteArray header = f.read(TDataFileHeader::kSize);
  return header.size() == qsizetype(TDataFileHeader::kSize) && header[TDataFileHeader::kOfsEncrypted] != 0;
}

// A password-protected database in another folder is checked with its own
// password, asked as opening it asks, and keeps its encryption; the open
// database's password stays as it was.
TEST_F(DatabaseToolCommandsTest, CheckADatabaseElsewhereAsksItsPasswordAndKeepsItEncrypted) {
  // Handed out one per request: the first is refused, the second opens the tables, which gives the
  // expected count of two.
  QStringList answers = {"wrong", "s3cret"};
  int asked = 0;
  bool created = false, stillOpen = false;
  // A value that is not empty, so the later check for an empty password fails if the run ended
  // before the real one was read.
  QString passwordAfter = "<unset>";
  QStringList encrypted, files;
  const QString locked = QDir(Path(Settings(""))).filePath("Locked/");
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = Database();
    ASSERT_TRUE(QDir().mkpath(locked));
    // An older encrypted database: every table but the blocked addresses.
    std::set<int> older;
    // Collects the numbers of all tables but one, and the creation call below builds just those,
    // so the check has a missing table to add under encryption.
    for (const TListTableSpec& spec : ListTables())
      if (QString(spec.FileName) != "qvt_blok.dat") older.insert(spec.Number);
    GetDefaultSession()->AddPassword("s3cret");
    CreateOrUpgradeTables(locked, "s3cret", db.CompressIndexes, false, false, older, false);
    // The password is needed in the session just while the tables are created. If it stayed there,
    // the command might open them without asking and the count of requests would prove nothing.
    GetDefaultSession()->RemovePassword("s3cret");
    // Read before the command runs, to show that the database was encrypted to begin with and not
    // made so by the check.
    created = FileMarkedEncrypted(locked + "qvt_main.dat");
    // The earlier hook is kept and put back after the command, because the replacement refers to
    // locals and the program goes on running after this lambda.
    const auto keptAsk = db.OpenHooks.AskPassword;
    db.OpenHooks.AskPassword = [&](QString& Password, int) {
      ++asked;
      // With no answers left the request is declined, as if the user had cancelled. A third
      // request therefore ends the asking instead of taking from an empty list, and still shows in
      // the count.
      if (answers.isEmpty()) return false;
      Password = answers.takeFirst();
      return true;
    };
    OnModal<QDialog>([&](QDialog& dlg) {
      auto* path = dlg.findChild<QComboBox*>("edtpath");
      ASSERT_TRUE(path);
      path->setEditText(locked);
      dlg.accept();
    });
    Answer(TMessageAnswer::OK);
    QAction* item = Item(Window, "Check a Database...");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    db.OpenHooks.AskPassword = keptAsk;
    passwordAfter = db.CurrentPassword;
    stillOpen = db.DatabaseOpen;
    // Both lists are filled in the order of the table list, so they can be compared directly.
    // Equal lists whose length is that of the full table list mean that every table exists and is
    // encrypted, the newly added one included.
    for (const TListTableSpec& spec : ListTables()) {
      const QString file = locked + spec.FileName;
      if (QFileInfo::exists(file)) files << spec.FileName;
      if (FileMarkedEncrypted(file)) encrypted << spec.FileName;
    }
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(created);
  EXPECT_EQ(asked, 2);  // the wrong one, then the right one
  EXPECT_TRUE(files.contains("qvt_blok.dat")) << boxes.join("\n").toStdString();
  EXPECT_EQ(encrypted, files);
  EXPECT_EQ(files.size(), qsizetype(ListTables().size()));
  EXPECT_TRUE(passwordAfter.isEmpty());
  EXPECT_TRUE(stillOpen);
}

// The five lines cover address with group name, ID with ID, and ID with name and date. The fourth
// names an unknown group and stops the import, so the fifth, though valid in itself, must leave no
// link from bob to Chess. The three links made before the stop are kept.
TEST_F(DatabaseToolCommandsTest, AdvancedSubscriptionImportLinksByAddressAndIDAndStopsAtABadGroup) {
  QStringList links, expected, questions;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = Database();
    // Links already in the database are noted first, so the comparison covers the whole table
    // without assuming that it starts empty.
    const QStringList earlier = Links(db);
    const int ann = AddMember(db, "ann@example.com"), bob = AddMember(db, "bob@example.com");
    const int chess = CreateGroup(db, false, "Chess", TGroupProperties{});
    const int poetry = CreateGroup(db, false, "Poetry", TGroupProperties{});
    const QString file = QDir(Path(Settings(""))).filePath("subs.csv");
    ASSERT_TRUE(WriteTextLines(file, {"ann@example.com,Chess", QString("%1,%2").arg(bob).arg(poetry),
                                      QString("%1,Poetry,2026-01-02 10:00:00").arg(ann), "bob@example.com,Nowhere",
                                      "bob@example.com,Chess"}));
    // The opening question must be answered Yes for the import to go on. Other messages are kept
    // apart, so that the complaint about the group can be looked for among them.
    SetUserMessageHook([&](TMessageKind Kind, const QString& Text, TMessageButtons, QWidget*) {
      (Kind == TMessageKind::Question ? questions : boxes) << Text;
      return Kind == TMessageKind::Question ? TMessageAnswer::Yes : TMessageAnswer::OK;
    });
    OnModal<QFileDialog>([&](QFileDialog& d) { ChooseInFileDialog(d, file); });
    QAction* item = Item(Window, "Advanced Subscription Import...");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    links = Links(db);
    expected = earlier;
    expected << QString("%1>%2").arg(ann).arg(chess) << QString("%1>%2").arg(bob).arg(poetry)
             << QString("%1>%2").arg(ann).arg(poetry);
    expected.sort();
  });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].startsWith("Advanced Subscription Import"));
  EXPECT_TRUE(questions[0].endsWith("Do you want to continue?"));
  EXPECT_EQ(links, expected);
  EXPECT_TRUE(boxes.join("\n").contains("Invalid Group: Nowhere")) << boxes.join("\n").toStdString();
}

// Two statements run in turn: one through the menu item and its editor, the other by a direct
// call. That gives exactly two message boxes, the success first and the error second.
TEST_F(DatabaseToolCommandsTest, TheSqlWindowRunsAGoodUpdateAndABadStatementChangesNothing) {
  QStringList captions, names;
  bool badRan = true;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = Database();
    const int ann = AddMember(db, "ann@example.com");
    AddMember(db, "bob@example.com");
    const QString table = db.SqlTableName(*db.tblMain);
    Answer(TMessageAnswer::OK);
    OnModal<TdlgEditEntries>([&](TdlgEditEntries& dlg) {
      captions << dlg.windowTitle();
      // The statement is split over two lines to show that the editor's lines are run as one: were
      // the WHERE line lost, both members would be changed and the count would not be 1. Index is
      // quoted because it is a reserved word in SQL.
      dlg.SetLines({"UPDATE " + table + " SET FullName = 'Ann Smith'", QString("WHERE \"Index\" = %1").arg(ann)});
      dlg.accept();
    });
    QAction* item = Item(Window, "Perform SQL Query...");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    // A statement that fails part-way through leaves every row as it was.
    badRan = RunTypedSqlStatement(db, {"UPDATE " + table + " SET FullName = 'Nobody', Email = NoSuchColumn"});
    TLORNEXTable& m = *db.tblMain;
    m.SetFiltered(false);
    // Read after both statements. Ann must still have the name from the first and bob an empty
    // one, so the failed update has left no trace, although its first assignment was valid.
    for (m.First(); !m.Eof(); m.Next())
      names << m.FieldByName("Email")->AsString() + "=" + m.FieldByName("FullName")->AsString();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(captions, QStringList{"SQL Editor"});
  EXPECT_FALSE(badRan);
  EXPECT_TRUE(names.contains("ann@example.com=Ann Smith")) << names.join(", ").toStdString();
  EXPECT_TRUE(names.contains("bob@example.com=")) << names.join(", ").toStdString();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[0].startsWith("Your SQL was executed successfully. 1 records were affected."));
  EXPECT_TRUE(boxes[1].startsWith("Error Encountered executing SQL: "));
}

TEST_F(DatabaseToolCommandsTest, CtrlShiftSAsksTheNextSendToIgnoreTheLimitsAndStartsTheTask) {
  bool ignoring = false;
  int status = -1;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = Database();
    const QString list = db.DatabaseFolder() + "/News.dat";
    QFile file(list);
    // The task gets a real list file with a single byte in it; its content is not examined by this
    // test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();
    const int task = AppendSendTask(db, "News", kAdminRoleProfileID, MakeTextXMessage("News", "Hello", "", false),
                                    list, 400);
    ASSERT_TRUE(LocateSendTask(db, task));
    // Gives the task a known status before the key command, which must change it from 11 to 1.
    EditRecord(*db.tblSendTasks, [&](TLORNEXTable& t) { t.FieldByName("Status")->SetAsInteger(11); });
    SendingLimits().SendWithoutLimits = false;
    Answer(TMessageAnswer::OK);
    // The view is changed by selecting its node in the tree, and events are processed so that the
    // change has taken effect before the mode is checked.
    QTreeWidgetItem* node = FindModeNode(*Window.ModeTree(), 8);
    ASSERT_TRUE(node);
    Window.ModeTree()->setCurrentItem(node);
    QApplication::processEvents();
    ASSERT_EQ(Window.GetCurrentMode(), 8);
    // The action's enabled state is refreshed by this call, so it has to come after the view
    // change and before the check.
    Window.ActionListUpdate();
    ASSERT_TRUE(Window.ActionList().Action("actSendTaskNow")->isEnabled());
    Window.RunKeyCommand(TKeyCommand::SendWithoutLimits);
    ignoring = SendingLimits().SendWithoutLimits;
    // The task is located again because the command may have moved the table. A task that is not
    // found gives -1, which cannot be mistaken for the expected 1.
    status = LocateSendTask(db, task) ? db.tblSendTasks->FieldByName("Status")->AsInteger() : -1;
    // The limit switch is shared by the whole process, so it is cleared once its value has been
    // noted, and the task's status is set back to 11 before the program runs on.
    SendingLimits().SendWithoutLimits = false;
    if (LocateSendTask(db, task))
      EditRecord(*db.tblSendTasks, [&](TLORNEXTable& t) { t.FieldByName("Status")->SetAsInteger(11); });
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(ignoring);
  EXPECT_EQ(status, 1);
}

// Each case stores an address, runs the action and expects one of three outcomes: an http or https
// address is opened, an empty one gives a message naming its setting, and a file or javascript
// address gives an error quoting it. In the last two cases nothing may reach the desktop.
TEST_F(DatabaseToolCommandsTest, WebCommandsOpenOnlyTheirSetAddressesOfTheSafeKinds) {
  struct Case {
    const char* action;
    TMakerAddress setting;
    QString value;
    bool opens;
  };
  // The action and its setting do not always share a name: actFAQ reads SupportPage, while
  // actSupportPage reads ForumPage.
  const Case cases[] = {
      {"actFAQ", TMakerAddress::SupportPage, "", false},
      {"actFAQ", TMakerAddress::SupportPage, "https://www.quorvant.example/faq", true},
      {"actSupportPage", TMakerAddress::ForumPage, "http://forum.quorvant.example/", true},
      {"actVantrelWebSite", TMakerAddress::HomePage, "file:///usr/bin/env", false},
      {"actVantrelWebSite", TMakerAddress::HomePage, "javascript:alert(1)", false},
      {"actVantrelWebSite", TMakerAddress::HomePage, "https://www.quorvant.example/", true},
  };
  QList<QUrl> opened;
  QStringList topics, perCase;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    // Stands in for the desktop: it records the address and reports success, so no browser is
    // started.
    SetDesktopOpenerHook([&](const QUrl& Url) {
      opened << Url;
      return true;
    });
    Answer(TMessageAnswer::OK);
    for (const Case& c : cases) {
      WriteRegKeyString(ProgramRegistryKey(), MakerAddressValueName(c.setting), c.value);
      // Both lists start empty for each case; otherwise an address opened by one case would count
      // against the next.
      opened.clear();
      boxes.clear();
      Window.ActionList().Execute(c.action);
      perCase << QString("%1 [%2]: %3 opened, %4").arg(c.action, c.value).arg(opened.size()).arg(boxes.join(" / "));
      EXPECT_EQ(opened, c.opens ? QList<QUrl>{QUrl(c.value)} : QList<QUrl>()) << perCase.last().toStdString();
      if (c.value.isEmpty()) {
        EXPECT_TRUE(boxes.join("").contains(MakerAddressValueName(c.setting))) << perCase.last().toStdString();
      } else if (!c.opens) {
        EXPECT_TRUE(boxes.join("").startsWith("An error was encountered opening the following site: \r\n\r\n" + c.value));
      }
    }
    // Without a support address the support request names its setting and sends nothing.
    boxes.clear();
    Window.ActionList().Execute("actEmailSupport");
    EXPECT_TRUE(boxes.join("").contains("SupportEmailAddress")) << boxes.join("\n").toStdString();
    // The help request is caught here, so the guide's topic can be checked without showing any
    // help.
    DialogHost().ShowHelpTopic = [&](const QString& Topic) { topics << Topic; };
    Window.ActionList().Execute("actQuickStartGuide");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(topics, QStringList{"index4.htm"});
}

TEST_F(DatabaseToolCommandsTest, CheckForUpdatesShowsTheServicesPageAndTheIdleCheckAsksOncePerRun) {
  // Authority and responder are declared outside the run because the service must still answer
  // while the program is running, and its requests are counted afterwards.
  TestCertificateAuthority ca;
  UpdateServiceResponder service(ca);
  service.SetReply("<html><body><!-- UPDATE_AVAILABLE DESIGN_WIDTH:600 DESIGN_HEIGHT:400 -->"
                   "<h2>Quorvant 6.0 is available</h2><p>Read <a href=\"https://www.quorvant.example/new\">what is "
                   "new</a>.</p></body></html>");
  // The default TLS configuration applies to the whole process. A copy that also accepts the test
  // authority replaces it before the first request, so that the connection to the local service
  // can be verified, and the system's own is kept for putting back.
  const QSslConfiguration system = QSslConfiguration::defaultConfiguration();
  QSslConfiguration trusting = system;
  trusting.addCaCertificates(ca.CaCertificates());
  QSslConfiguration::setDefaultConfiguration(trusting);
  QSize shown;
  QString frequencyShown, frequencyStored;
  QStringList aboutTitles;
  int requestsAfterIdle = -1;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    WriteRegKeyString(ProgramRegistryKey(), MakerAddressValueName(TMakerAddress::UpdateService), service.Url());
    WriteRegKeyString(ProgramRegistryKey(), kUpdateCheckFrequency, "14");
    Answer(TMessageAnswer::OK);
    OnModal<TdlgXCheckForUpdates>([&](TdlgXCheckForUpdates& dlg) {
      shown = dlg.size();
      frequencyShown = dlg.findChild<QComboBox*>("cmbCheckFrequency")->currentText();
      // The picture is taken before the dialog is accepted, while it is still on screen; the build
      // folder must be writable for this to pass.
      EXPECT_TRUE(dlg.grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-CheckForUpdates.png"), "PNG"));
      dlg.accept();
    });
    Window.ActionList().Execute("actCheckForUpdates");
    frequencyStored = ReadRegKeyString(ProgramRegistryKey(), kUpdateCheckFrequency);
    // The idle check of this run comes after a check began: it asks nothing.
    ASSERT_TRUE(MainWindowHooks().CheckForUpdates);
    MainWindowHooks().CheckForUpdates(false);
    // Counted straight after the idle check. The menu command made one request, so a count of 1
    // shows that the idle check added none.
    requestsAfterIdle = int(service.Requests().size());
    OnModal<TdlgAboutBox>([&](TdlgAboutBox& dlg) {
      aboutTitles << dlg.windowTitle();
      dlg.accept();
    });
    Window.ActionList().Execute("actAboutQVT");
  });
  // Put back before the expectations, so that an ASSERT which ends the test early cannot leave the
  // test authority accepted for later tests.
  QSslConfiguration::setDefaultConfiguration(system);
  EXPECT_EQ(result, 0);
  // The page asks for 600 by 400; the dialog around it comes out 16 wider and 55 taller.
  EXPECT_EQ(shown, QSize(616, 455)) << boxes.join("\n").toStdString();
  // 14 days shows as weekly and is stored back as 7.
  EXPECT_EQ(frequencyShown, "Weekly");
  EXPECT_EQ(frequencyStored, "7");
  EXPECT_EQ(requestsAfterIdle, 1);
  ASSERT_EQ(service.Requests().size(), 1);
  EXPECT_TRUE(service.Requests()[0].contains("&sw=QVT&auto=0&"));
  EXPECT_EQ(aboutTitles.size(), 1);
}

TEST_F(DatabaseToolCommandsTest, TheAdvancedItemsHaveTheirWorkAndConfirmAllAndTheDailyTasksAsk) {
  QStringList withoutWork, questions;
  QList<bool> confirm;
  QList<std::pair<bool, bool>> dailyTasks, ranNow;
  bool backgroundOff = false;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    // An item without work is recognised by "not available" in its tool tip. Missing items and
    // such items are collected by caption, so a failure lists them all at once.
    for (const char* caption :
         {"Perform SQL Query...", "Perform Daily Tasks Now", "Check a Database...", "Advanced Subscription Import...",
          "Confirm All Automated Actions", "Normal", "Detailed", "Off", "Add Comment to Log...",
          "Show Debug Log File...", "Reset Log File", "Send Now without ISP Limits"}) {
      QAction* item = Item(Window, caption);
      if (!item || item->toolTip().contains("not available")) withoutWork << caption;
    }
    // Captured by reference in the hook, so the loop below can change the reply without installing
    // the hook again.
    TMessageAnswer answer = TMessageAnswer::Yes;
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      questions << Text;
      return answer;
    });
    // Yes is given twice on purpose: the flag must stay true the second time, which shows that the
    // item stores the answer and does not toggle. No then clears it, giving true, true, false.
    for (TMessageAnswer a : {TMessageAnswer::Yes, TMessageAnswer::Yes, TMessageAnswer::No}) {
      answer = a;
      Item(Window, "Confirm All Automated Actions")->trigger();
      confirm << Window.Settings().Records().Flags.ConfirmAllAutomatedActions;
    }
    // The debug panel's box sets the background-sending switch.
    auto* background = Window.findChild<QCheckBox*>("chkDisableBackgroundSending");
    ASSERT_TRUE(background);
    background->setChecked(true);
    backgroundOff = Window.Settings().Records().Debug.DisableBackgroundSending;
    background->setChecked(false);
    // Stays true only if ticking the box set the switch and unticking it cleared the switch again.
    backgroundOff = backgroundOff && !Window.Settings().Records().Debug.DisableBackgroundSending;
    // Replaces the real daily run before the item is triggered, so just the two arguments are
    // recorded.
    MainWindowHooks().PerformDailyTasks = [&](bool Closing, bool Manual) { dailyTasks << std::pair{Closing, Manual}; };
    QAction* daily = Item(Window, "Perform Daily Tasks Now");
    ASSERT_TRUE(daily && daily->isEnabled());
    daily->trigger();
    // Copied at once, because the hook stays installed and would also record calls made while the
    // program closes.
    ranNow = dailyTasks;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(withoutWork, QStringList());
  EXPECT_EQ(questions, QStringList(3, "Require confirmation for all automated actions?"));
  EXPECT_EQ(confirm, (QList<bool>{true, true, false}));
  EXPECT_TRUE(backgroundOff);
  // The full (not closing) run, asked for by the user.
  EXPECT_EQ(ranNow, (QList<std::pair<bool, bool>>{{false, true}}));
}

// The two lines differ in the address and in the third field. A known address gets its member's ID
// and an unknown one 0; free text is stored under code 14012, while the number 9001 is taken as
// the code itself.
TEST_F(DatabaseToolCommandsTest, TheHistoryImportTakesACsvFileAndGivesTheAddressesMemberIDs) {
  QStringList rows, questions;
  int ann = 0;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = Database();
    ann = AddMember(db, "ann@example.com");
    // Written with the program's own date routine, so that the import reads the text back in the
    // same form.
    const QString date = DateTimeToText(EncodeDateTime(QDate(2025, 3, 14), QTime(9, 30)));
    const QString file = QDir(Path(Settings(""))).filePath("history.csv");
    ASSERT_TRUE(WriteTextLines(file, {date + ",ann@example.com,Called about the invoice",
                                      date + ",nobody@example.org,9001"}));
    SetUserMessageHook([&](TMessageKind Kind, const QString& Text, TMessageButtons, QWidget*) {
      (Kind == TMessageKind::Question ? questions : boxes) << Text;
      // No does not cancel here: the file dialog still follows and the rows are imported. The
      // subscription import, by contrast, needs a Yes.
      return Kind == TMessageKind::Question ? TMessageAnswer::No : TMessageAnswer::OK;
    });
    // The header command depends on the view: in mode 19 it runs the history import, so the mode
    // has to be set first.
    Window.GoToMode(19);
    OnModal<QFileDialog>([&](QFileDialog& d) { ChooseInFileDialog(d, file); });
    Window.ActionList().Execute("actImportHeader");
    TLORNEXTable& h = *db.tblHistory;
    h.SetFiltered(false);
    // Rows with code 1000 and no address are left out of the collected list; they do not come from
    // the file.
    for (h.First(); !h.Eof(); h.Next())
      if (h.FieldByName("HistoryCode")->AsInteger() != 1000 || !h.FieldByName("Email")->AsString().isEmpty())
        rows << QString("%1 %2 %3").arg(h.FieldByName("Email")->AsString()).arg(h.FieldByName("UserID")->AsInteger())
                    .arg(h.FieldByName("HistoryCode")->AsInteger());
  });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].startsWith("To import items into history you need to specify a CSV file"));
  EXPECT_TRUE(rows.contains(QString("ann@example.com %1 14012").arg(ann))) << rows.join(", ").toStdString();
  EXPECT_TRUE(rows.contains("nobody@example.org 0 9001")) << rows.join(", ").toStdString();
}

// In mode 16 the header's import asks for addresses in a dialog instead of a file. The removed
// list must hold exactly the two typed addresses, so the test also relies on the table being empty
// at the start.
TEST_F(DatabaseToolCommandsTest, TheLogViewsImportAddressesIntoTheRemovedList) {
  QStringList removed;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = Database();
    Answer(TMessageAnswer::OK);
    Window.GoToMode(16);
    OnModal<TdlgAskEmailList>([&](TdlgAskEmailList& dlg) {
      dlg.SetLines({"gone@example.com", "left@example.org"});
      dlg.accept();
    });
    Window.ActionList().Execute("actImportHeader");
    TLORNEXTable& r = *db.tblRemoved;
    r.SetFiltered(false);
    for (r.First(); !r.Eof(); r.Next()) removed << r.FieldByName("Email")->AsString();
    // Sorted so that the comparison does not depend on the order of the rows in the table.
    removed.sort();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(removed, QStringList({"gone@example.com", "left@example.org"}));
  EXPECT_TRUE(boxes.join("\n").contains("2 addresses were added to the removed list.")) << boxes.join("\n").toStdString();
}

}  // namespace
