/*
 * Drives the real database windows and checks both what the user sees and what reaches the disk.
 * The tests press the buttons or call their handlers, then read result(), the message texts
 * gathered in boxes.texts, and the folders or the reopened database. Prompts that would block are
 * replaced by callbacks such as AskFolderName and AskConfirmation, or answered by a timer inside
 * the modal loop. The windows mostly collect input, while TdmML creates, renames and encrypts the
 * database, so several tests carry the result of a window over to it.
 */
#include <QApplication>
#include <iostream>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "foundation/SettingsFolder.h"
#include "gui/memberdb/DatabaseDialogRules.h"
#include "gui/memberdb/DatabaseDialogServices.h"
#include "gui/memberdb/ShellTree.h"
#include "gui/memberdb/dlgAskPassword.h"
#include "gui/memberdb/dlgDBProperties.h"
#include "gui/memberdb/dlgDatabaseCreate.h"
#include "gui/memberdb/dlgDatabasePassword.h"
#include "gui/memberdb/dlgOpenDB.h"
#include "memberdb/DatabaseCopy.h"
#include "memberdb/DatabaseDialogHooks.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/FreshHomeFixture.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using qvt::test::FreshHomeTest;

// Saves a picture of the window in the build folder, for a look.
void SaveShot(QWidget& Window, const char* Name) {
  // The window has to be shown and its events handled before the grab, so that the picture has the
  // final layout. It stays shown afterwards, and some tests go on using it.
  Window.show();
  QApplication::processEvents();
  EXPECT_TRUE(Window.grab().save(QStringLiteral(QVT_BUILD_DIR "/") + Name + ".png", "PNG")) << Name;
}

class DatabaseDialogsTest : public FreshHomeTest {
protected:
  // Makes the parent folders too, and leaves an empty file. EXPECT_TRUE is used because
  // ASSERT_TRUE cannot stand in a function that returns a value.
  QString Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  // Hidden entries are not listed, since AllEntries does not include them. Two calls can be
  // compared directly to see whether a step added or removed something.
  QStringList Entries(const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

TEST_F(DatabaseDialogsTest, TheFolderTreeFollowsPathsAndListsFoldersWithHiddenOnes) {
  const QString root = Folder("tree");
  QDir().mkpath(root + "a/b");
  QDir().mkpath(root + ".hidden");
  Touch(root + "file.txt");
  TShellTree tree;
  tree.SetOptions(TShellTree::TF_FOLDERS | TShellTree::TF_HIDDEN);
  tree.SetRootDir(root);
  // Only a/b exists, so the tree stops at the deepest folder it can reach.
  tree.SetPath(root + "a/b/missing/deeper");
  EXPECT_EQ(tree.Path(), QDir::cleanPath(root + "a/b"));
  tree.SetPath("/");  // outside the root
  EXPECT_EQ(tree.Path(), "");
  // Every mask rule of the tree.
  EXPECT_TRUE(TShellTree::MatchesFileMasks("notes.TXT", {"*.txt", "*.csv"}));
  EXPECT_FALSE(TShellTree::MatchesFileMasks("notes.doc", {"*.txt", "*.csv"}));
  EXPECT_TRUE(TShellTree::MatchesFileMasks("a.b", {"*.*"}));
  // "*.*" asks for a real dot in the name, so README needs the mask "*". Letter case is ignored,
  // as "notes.TXT" above shows.
  EXPECT_FALSE(TShellTree::MatchesFileMasks("README", {"*.*"}));
  EXPECT_TRUE(TShellTree::MatchesFileMasks("README", {"*"}));
  EXPECT_TRUE(TShellTree::MatchesFileMasks("ab1", {"a?1"}));
  // Blanks around the masks and the empty part between the semicolons are dropped. An empty mask
  // turns into "*.*".
  tree.SetFileMask(" *.txt ; ;*.csv");
  EXPECT_EQ(tree.FileMask(), "*.txt;*.csv");
  tree.SetFileMask("");
  EXPECT_EQ(tree.FileMask(), "*.*");
  // A new sub-folder shows when its parent is read again.
  tree.SetPath(root + "a");
  // The sub-folder is made under the selected folder, so SetPath must come first. The new folder
  // is then the selected one.
  EXPECT_EQ(tree.CreateSubFolder("c"), QDir::cleanPath(root + "a/c"));
  EXPECT_EQ(tree.Path(), QDir::cleanPath(root + "a/c"));
  EXPECT_TRUE(QFileInfo(root + "a/c").isDir());
}

TEST_F(DatabaseDialogsTest, TheChooserShowsWhatTheFolderHoldsAndMakesNewFolders) {
  TdmML dm;
  const QString db = Folder("lists") + "club/";
  dm.OpenDatabase(db, true, TdmML::cmCreate, false, "Chess Club", QString());
  ASSERT_TRUE(dm.DatabaseOpen);
  // The chooser reads the name from the folder, and the information file is only written at a
  // save.
  dm.SaveDatabase(false);
  TdlgOpenDB dlg;
  dlg.SetRecentFolders(dm.RecentDatabases.Items());
  EXPECT_EQ(dlg.edtpath->count(), 1);
  dlg.SetFolder(db);
  // The window is shown and its events are handled before the memo is read.
  dlg.show();
  QApplication::processEvents();
  EXPECT_EQ(dlg.MemoLines().value(0), "Chess Club");
  EXPECT_TRUE(dlg.MemoLines().value(1).endsWith("members in 0 groups") || dlg.MemoLines().value(1).contains("groups"));
  SaveShot(dlg, "dlgOpenDB");

  // "New Folder...": a plain name makes the sub-folder and selects it.
  const QString parent = Folder("parent");
  QDir().mkpath(parent);
  dlg.SetFolder(parent);
  QApplication::processEvents();
  EXPECT_EQ(dlg.MemoLines(), QStringList{kNoDatabaseText});
  QString answer = "Fresh";
  // Stands in for the name prompt; returning true means OK. It holds answer by reference, so the
  // later cases only change that variable.
  dlg.AskFolderName = [&](QString& Name) {
    Name = answer;
    return true;
  };
  dlg.btnNewFolderClick();
  EXPECT_TRUE(QFileInfo(parent + "Fresh").isDir());
  // Both sides are cleaned, because one path may end in a slash and the other not.
  EXPECT_EQ(QDir::cleanPath(dlg.Folder()), QDir::cleanPath(parent + "Fresh"));
  EXPECT_TRUE(boxes.texts.isEmpty());
  // A name with a separator or ".." is refused and nothing is made.
  for (const char* bad : {"../escape", "x/y", ".."}) {
    answer = bad;
    // Each round starts from parent again, as the accepted name above moved the selection to
    // Fresh.
    dlg.SetFolder(parent);
    QApplication::processEvents();
    // Two listings are needed: "../escape" would appear beside parent, "x/y" inside it.
    const QStringList before = Entries(Folder("")), inside = Entries(parent);
    boxes.texts.clear();
    dlg.btnNewFolderClick();
    EXPECT_EQ(boxes.texts.size(), 1) << bad;
    EXPECT_EQ(Entries(Folder("")), before) << bad;
    EXPECT_EQ(Entries(parent), inside) << bad;
  }
  // An empty answer does nothing.
  answer = "";
  boxes.texts.clear();
  dlg.btnNewFolderClick();
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(DatabaseDialogsTest, EachRefusalOfTheChooserKeepsItOpenWithItsMessage) {
  const QString v4 = Folder("v4");
  Touch(v4 + "DBInfo.ddt");
  const QString empty = Folder("plain");
  QDir().mkpath(empty);
  const struct {
    QString Folder;
    bool Legacy, Open;
    bool Accepted;
  } cases[] = {{v4, false, true, false}, {v4, false, false, true}, {empty, true, false, false}, {v4, true, true, true}};
  for (const auto& c : cases) {
    // A new window for each case, so that result() cannot carry over from an accepted one.
    TdlgOpenDB dlg;
    dlg.SetLegacyMode(c.Legacy);
    dlg.SetDatabaseOpen(c.Open);
    dlg.SetFolder(c.Folder);
    dlg.show();
    QApplication::processEvents();
    boxes.texts.clear();
    // Taken just before OK, to show that neither an accepted nor a refused folder is written to.
    const QStringList before = Entries(c.Folder);
    dlg.btnOKClick();
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.Accepted) << c.Folder.toStdString() << c.Legacy << c.Open;
    EXPECT_EQ(boxes.texts.size(), c.Accepted ? 0 : 1);
    EXPECT_EQ(Entries(c.Folder), before);
  }
  // A folder that does not exist is offered for creation; No keeps the window.
  TdlgOpenDB dlg;
  QDir().mkpath(Folder("x"));
  dlg.SetFolder(Folder("x"));
  dlg.edtpath->setEditText(Folder("x") + "not/there/");  // typed: the tree stays at the nearest folder
  boxes.texts.clear();
  dlg.btnOKClick();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(boxes.texts.size(), 1);
  // Looks at the first part of the missing path, so that a path made only halfway would be noticed
  // too.
  EXPECT_FALSE(QFileInfo::exists(Folder("x") + "not"));
}

TEST_F(DatabaseDialogsTest, TheCreateWindowProposesAFolderAndRefusesEmptyNamesAndTakenFolders) {
  TdlgDatabaseCreate dlg;
  EXPECT_EQ(dlg.edtDatabaseName->text(), "Mailing List");
  // The folder is already proposed by the constructor, before anything is typed.
  EXPECT_EQ(dlg.Folder(), DefaultDatabasePath("Mailing List"));
  dlg.show();
  QApplication::processEvents();
  EXPECT_EQ(dlg.edtDatabaseName->selectedText(), "Mailing List");
  // The name starts fully selected, so typing would replace it. Moving to the end without marking
  // drops the selection, and " 2" is appended.
  dlg.edtDatabaseName->end(false);
  QTest::keyClicks(dlg.edtDatabaseName, " 2");
  EXPECT_EQ(dlg.Folder(), DefaultDatabasePath("Mailing List 2"));
  SaveShot(dlg, "dlgDatabaseCreate");
  // Once the folder is typed, the name no longer moves it.
  const QString mine = Folder("mine") + "list/";
  // The path is typed with key events, as a user would do it, since QLineEdit does not emit
  // textEdited for setText. From then on FolderTyped() is true.
  dlg.edtDBPath->clear();
  QTest::keyClicks(dlg.edtDBPath, mine);
  QTest::keyClicks(dlg.edtDatabaseName, "x");
  EXPECT_EQ(dlg.Folder(), mine.trimmed());
  EXPECT_TRUE(dlg.FolderTyped());

  // Empty name: refused, nothing written.
  dlg.edtDatabaseName->setText("   ");
  dlg.btnOKClick();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "You have not specified a name for your mailing list database.");
  // The refusal comes before the folder is made.
  EXPECT_FALSE(QFileInfo::exists(mine));
  // A folder that holds a database: refused.
  const QString taken = Folder("taken");
  // An empty qvt_main.dat is enough for the folder to count as taken.
  Touch(taken + "qvt_main.dat");
  dlg.edtDatabaseName->setText("Club");
  dlg.edtDBPath->setText(taken);
  dlg.btnOKClick();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  // The texts were not cleared, so this is the refused name plus the taken folder.
  EXPECT_EQ(boxes.texts.size(), 2);
  // The own-settings box: the setting changes only when it differs.
  QList<bool> changes;
  // The hook only records the request, so EachDBHasOwnSettings() keeps its value for the whole
  // test.
  SetChangeSettingsLocationHook([&](bool Own) { changes << Own; });
  dlg.edtDBPath->setText(mine);
  dlg.btnOKClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // OK makes the folder itself; the database is created later by the caller.
  EXPECT_TRUE(QFileInfo(mine).isDir());
  EXPECT_TRUE(changes.isEmpty());
  EXPECT_TRUE(dlg.Password().isEmpty());
  TdlgDatabaseCreate other;
  // Ticks the opposite of the present setting, so exactly one change with that opposite value is
  // expected.
  other.chkEachDBHasOwnSettings->setChecked(!EachDBHasOwnSettings());
  other.edtDBPath->setText(Folder("other") + "db/");
  other.btnOKClick();
  EXPECT_EQ(other.result(), QDialog::Accepted);
  EXPECT_EQ(changes, QList<bool>{!EachDBHasOwnSettings()});
  // Takes the hook away, since it refers to the local list changes.
  SetChangeSettingsLocationHook({});
}

TEST_F(DatabaseDialogsTest, TheCreateCommandMakesTheNamedDatabaseAtTheTopOfTheRecentList) {
  InstallDatabaseDialogServices({});
  EXPECT_EQ(InstalledDatabaseDialogServices().size(), 5);
  TdmML dm;
  dm.dmMLCreate({});
  ASSERT_TRUE(dm.DatabaseOpen);
  QString shown;
  // Must be queued before NewDatabase, which blocks in its modal window; the timer then fires
  // inside that window's event loop. The title is kept in shown because the window is gone when
  // NewDatabase returns.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TdlgDatabaseCreate*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    shown = dlg->windowTitle();
    // With the whole name selected, the typed text replaces the default one.
    dlg->edtDatabaseName->selectAll();
    QTest::keyClicks(dlg->edtDatabaseName, "Chess Club");
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(dm.NewDatabase());
  UninstallDatabaseDialogServices();
  dm.CloseDatabase();  // the information file is written at the save
  EXPECT_EQ(shown, "Create Mailing List Database");
  const QString folder = DefaultDatabasePath("Chess Club");
  ASSERT_TRUE(dm.DatabaseOpen);
  EXPECT_TRUE(QFileInfo::exists(folder + "qvt_main.dat"));
  EXPECT_EQ(ReadDatabaseName(folder), "Chess Club");
  EXPECT_EQ(dm.RecentDatabases.Items().value(0), folder);
}

TEST_F(DatabaseDialogsTest, ThePropertiesWindowShowsTheFiguresAndRenamesAtTheNextSave) {
  TdmML dm;
  const QString db = Folder("props");
  dm.OpenDatabase(db, true, TdmML::cmCreate, false, "Before", QString());
  ASSERT_TRUE(dm.DatabaseOpen);
  TdlgDBProperties dlg(dm);
  SaveShot(dlg, "dlgDBProperties");
  EXPECT_EQ(dlg.edtDBName->text(), "Before");
  EXPECT_EQ(dlg.edtDBPath->text(), db);
  EXPECT_EQ(dlg.edtPassword->text(), "No");
  int count = 0;
  // The expected text is built from a fresh count, so the test does not depend on how many files a
  // new database has. Nothing may add files between opening the window and this call.
  const int kilobytes = ::CountDatabaseFiles(db, count);
  EXPECT_EQ(dlg.edtDBSize->text(), DatabaseSizeText(kilobytes, count));
  EXPECT_TRUE(dlg.edtDBSize->text().contains(QString(" (%1 files)").arg(count)));
  EXPECT_EQ(dlg.sgdStatistics->rowCount(), 1);  // the list summary is not built yet
  EXPECT_EQ(dlg.cmbStatistics->currentText(), "This year");

  dlg.edtDBName->setText("  ");
  dlg.btnOKClick();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(boxes.texts.size(), 1);
  // A refused name does not get as far as the data module's properties.
  EXPECT_EQ(dm.DatabaseProperties.DatabaseName, "Before");
  dlg.edtDBName->setText(" After ");
  dlg.btnOKClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // OK changes the name in memory only. The file keeps the old one until SaveDatabase, and the
  // blanks around " After " are trimmed.
  EXPECT_NE(ReadDatabaseName(db), "After");
  dm.SaveDatabase(false);
  EXPECT_EQ(ReadDatabaseName(db), "After");
  // "Graphs..." closes with its own result; the later commands say they are not there yet.
  TdlgDBProperties again(dm);
  again.show();
  boxes.texts.clear();
  again.btnOptimize->click();
  again.btnEditGroups->click();
  EXPECT_EQ(boxes.texts.size(), 2);
  again.btnStatistics->click();
  // The graphs button has a result of its own, so the caller can tell it from OK and Cancel.
  EXPECT_EQ(again.result(), TdlgDBProperties::GraphsResult);
}

TEST_F(DatabaseDialogsTest, APasswordEncryptsTheDatabaseAndRemovingItOpensItWithoutOne) {
  const QString db = Folder("secret");
  {
    // This data module lives only in the inner block and is destroyed before the next one opens
    // the same folder.
    TdmML dm;
    dm.OpenDatabase(db, true, TdmML::cmCreate, false, "Secret", QString());
    ASSERT_TRUE(dm.DatabaseOpen);
    dm.SaveDatabase(false);
    TdlgDatabasePassword dlg;
    // An empty current password leaves the box unticked and the edit disabled.
    dlg.SetCurrentPassword(dm.CurrentPassword);
    EXPECT_FALSE(dlg.chkPassword->isChecked());
    EXPECT_FALSE(dlg.edtDatabasePassword->isEnabled());
    // The engine's cipher as the probe finds it, never one it does not use.
    EXPECT_TRUE(dlg.edtEncryption->text().startsWith("Blowfish")) << dlg.edtEncryption->text().toStdString();
    std::cout << "Cipher: " << dlg.edtEncryption->text().toStdString() << "\n";
    SaveShot(dlg, "dlgDatabasePassword");
    // OK without a change keeps the window.
    dlg.btnOKClick();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    dlg.chkPassword->setChecked(true);
    EXPECT_TRUE(dlg.edtDatabasePassword->isEnabled());
    dlg.btnOKClick();  // checked but empty
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // This is the first message of the test, so the OK without a change above kept the window open
    // without a word.
    EXPECT_EQ(boxes.texts.value(0), "You have not specified a password.");
    dlg.edtDatabasePassword->setText("k3y");
    // Stands in for the second prompt: it writes the repeated password into its argument, and true
    // means that the user chose OK.
    dlg.AskConfirmation = [](QString& p) {
      p = "other";
      return true;
    };
    dlg.btnOKClick();  // a mismatched confirmation
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.texts.value(1), "You did not specify the same password.");
    dlg.AskConfirmation = [](QString& p) {
      p = "k3y";
      return true;
    };
    dlg.btnOKClick();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.NewPassword(), "k3y");
    // The window only hands over the new password. The tables are encrypted here.
    ASSERT_TRUE(dm.ChangeEncryption(dlg.NewPassword()));
    EXPECT_FALSE(Logged("k3y")) << "the password is never logged";
    for (const QString& line : log) EXPECT_FALSE(line.contains("k3y")) << line.toStdString();
  }
  // The session is shared by the data modules and keeps passwords, so without this the reopening
  // could succeed without asking.
  GetDefaultSession()->RemoveAllPasswords();
  {
    // Reopened: a wrong answer is refused and the database stays unopened.
    TdmML dm;
    // One wrong answer, after which the hook returns false as for Cancel. The hook must therefore
    // be called at least twice: once for "wrong", once to give up.
    QStringList answers = {"wrong"};
    int asked = 0;
    dm.OpenHooks.AskPassword = [&](QString& p, int) {
      ++asked;
      if (answers.isEmpty()) return false;
      p = answers.takeFirst();
      return true;
    };
    dm.OpenDatabase(db, true, TdmML::cmNever, false, QString(), QString());
    EXPECT_FALSE(dm.DatabaseOpen);
    EXPECT_GE(asked, 2);
    // A refused password must not cost the user the table.
    EXPECT_TRUE(QFileInfo::exists(db + "qvt_main.dat"));
    answers = {"k3y"};
    asked = 0;
    // Clears what the failed attempt left in the session, and the next line resets its count, so
    // that the second opening starts afresh.
    GetDefaultSession()->RemoveAllPasswords();
    dm.PasswordAttempts = 0;
    dm.OpenDatabase(db, true, TdmML::cmNever, false, QString(), QString());
    ASSERT_TRUE(dm.DatabaseOpen);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dm.DatabaseProperties.DatabaseName, "Secret");
    // Removing the password: the window closes at once.
    TdlgDatabasePassword dlg;
    dlg.SetCurrentPassword(dm.CurrentPassword);
    EXPECT_TRUE(dlg.chkPassword->isChecked());
    dlg.chkPassword->setChecked(false);
    // No AskConfirmation is set here: removing a password asks for no second entry.
    dlg.btnOKClick();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.NewPassword().isEmpty());
    ASSERT_TRUE(dm.ChangeEncryption(dlg.NewPassword()));
  }
  GetDefaultSession()->RemoveAllPasswords();
  TdmML dm;
  int asked = 0;
  // Would cancel any prompt, so the database can only open if no password is needed.
  dm.OpenHooks.AskPassword = [&](QString&, int) {
    ++asked;
    return false;
  };
  dm.OpenDatabase(db, true, TdmML::cmNever, false, QString(), QString());
  EXPECT_TRUE(dm.DatabaseOpen);
  EXPECT_EQ(asked, 0);
  // The password reached no file of the user's folders.
  for (const QString& file : {GetSettingsFolder() + "Recent.txt", GetSettingsIniFilename(), db + "qvt_info.ddt"}) {
    QFile f(file);
    // A file that cannot be opened is passed over. The others are searched as raw bytes, so the
    // password would be found in whichever line it stood.
    if (f.open(QIODevice::ReadOnly)) {
      EXPECT_FALSE(f.readAll().contains("k3y")) << file.toStdString();
    }
  }
}

TEST_F(DatabaseDialogsTest, ThePasswordPromptMasksConfirmsAndRefusesAnEmptyPassword) {
  TdlgAskPassword dlg;
  EXPECT_EQ(dlg.windowTitle(), "Specify Password");
  EXPECT_EQ(dlg.edtPassword->echoMode(), QLineEdit::Password);
  // The button switches between masked and plain text, and a second click masks the text again.
  dlg.SpeedButton1->click();
  EXPECT_EQ(dlg.edtPassword->echoMode(), QLineEdit::Normal);
  dlg.SpeedButton1->click();
  EXPECT_EQ(dlg.edtPassword->echoMode(), QLineEdit::Password);
  // The same window serves both prompts; this call changes only its wording here.
  dlg.SetConfirmMode(true);
  EXPECT_EQ(dlg.windowTitle(), "Confirm Password");
  EXPECT_EQ(dlg.lblPassword->text(), "Confirm the password for this mailing list:");
  SaveShot(dlg, "dlgAskPassword");
  dlg.btnOKClick();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(boxes.texts.value(0), "You have not specified a password.");
  QTest::keyClicks(dlg.edtPassword, "pw");
  // The same window accepts once text is typed, so the refusal before left it usable.
  dlg.btnOKClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Password(), "pw");
}

}  // namespace
