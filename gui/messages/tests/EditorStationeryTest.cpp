/*
 * Exercises the stationery picker, the save dialog and the editor frame against real files in a
 * per-test folder. The fixture lays out those files and points the settings, the registry value
 * and the program folder at them before a test starts. Picker tests build the dialog directly and
 * identify entries by the string kept under the user role. Frame tests go through the frame's
 * commands or loading methods, then let the control settle before its text or source is read.
 * Message texts collect in "asked" and replies come from "answers", so a test clears or fills
 * these before the step it checks.
 */
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include "foundation/StringListRoutines.h"
#include "gui/controls/SafeHtmlView.h"
#include "messages/StationeryList.h"
#include "gui/messages/dlgSaveStationery.h"
#include "gui/messages/dlgStationery.h"
#include "gui/messages/tests/EditorFilesFixture.h"
#include "platform/RegistryStore.h"

namespace {

// A stationery folder with a subfolder and a "~temp" folder, a shared root
// named in the machine key, the program's folder with its stationery,
// templates, themes and CSS preview page, and the user data folder.
class EditorStationeryTest : public EditorFilesTest {
protected:
  // The base set-up has to run first, since the last step here changes the settings through
  // settingsFile, which must already exist.
  void SetUp() override {
    EditorFilesTest::SetUp();
    for (const char* f : {"stat/Sub", "stat/~temp", "shared", "program/Stationery", "program/Templates",
                          "program/Styles", "own"})
      MakeDir(f);
    Picture("stat/one.png");
    Picture("stat/two.png");
    // One.htm exists here and in the shared folder, so the picker tests can tell which copy is
    // listed when a name occurs twice.
    Write("stat/One.htm", "<html><body><img src=\"one.png\"><p>One design</p></body></html>");
    Write("stat/Two.htm", "<html><body><img src=\"two.png\"><p>Two design</p></body></html>");
    Write("stat/Blank.htm", "<html><body>blank</body></html>");
    Write("stat/Sub/Leaf.htm", "<html><body><p>Leaf design</p></body></html>");
    Write("stat/~temp/Secret.htm", "<html><body>secret</body></html>");
    Write("shared/One.htm", "<html><body>shared one</body></html>");
    Write("shared/Apple.htm", "<html><body>apple</body></html>");
    Write("program/Templates/Letter.htm", "<html><body><p>A letter</p></body></html>");
    Write("program/Styles/Blue.css", "p { color: #0000ff }");
    // A style sheet without a single byte drives the "does not contain CSS" message, both in the
    // picker's preview and in the frame.
    Write("program/Styles/Empty.css", "");
    // The marker in the heading is replaced by the theme's name without its extension, so
    // previewing Blue.css shows "Theme Blue".
    Write("program/CssPreview.html", "<h1>Theme %FILENAME%</h1><p>Sample text</p>");
    Write("own/Mine.html", "<html><body><p>My own design</p></body></html>");
    // A fatal failure here also keeps the test body from running, because the lists could not
    // contain the shared files without this value.
    ASSERT_TRUE(TRegistryStore::Default().WriteValue(TRegRoot::LocalMachine,
                                                     "Software\\Microsoft\\Shared Tools\\Stationery",
                                                     "Stationery Folder", Path("shared")));
    SetStationeryProgramFolder(Path("program"));
    // The stored folder ends in a slash, as does the one in Places(), so both sources give the
    // picker the same spelling.
    settingsFile->Change([this](TEditorSettings& s) { s.StationeryFolder = Path("stat") + "/"; });
  }
  // The program folder is set through a free function and outlives the fixture object, so it is
  // cleared before the next test can pick up a path into this test's folder.
  void TearDown() override {
    SetStationeryProgramFolder(QString());
    EditorFilesTest::TearDown();
  }
  TStationeryPlaces Places() const { return TStationeryPlaces::Program(Path("stat") + "/"); }
  static QListWidget* List(QDialog* d) { return d->findChild<QListWidget*>("lbxFiles"); }
  // Reads the stored key of each row, not its caption. Files and subfolders have a full path as
  // key, while fixed entries such as "Templates" have their own words, so one list comparison
  // covers both kinds and their order.
  static QStringList Entries(QDialog* d) {
    QStringList r;
    for (int i = 0; i < List(d)->count(); ++i) r << List(d)->item(i)->data(Qt::UserRole).toString();
    return r;
  }
  // Sends a single click and then a double click to the middle of the row, so the row is current
  // before it is opened. An entry that is not listed adds a failure but lets the test continue.
  static void DoubleClick(QDialog* d, const QString& Entry) {
    QListWidget* list = List(d);
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toString() == Entry) {
        // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and
        // not to the list itself.
        const QRect r = list->visualItemRect(list->item(i));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        // Leaves at once, because opening a folder refills the list and the row number and count
        // of the loop no longer describe it.
        return;
      }
    ADD_FAILURE() << "no entry " << Entry.toStdString();
  }
  QString UserData(const QString& Name = QString()) const { return Path("local") + "/Vantrel/Quorvant/" + Name; }
  QString Body() const { return frame->HtmlControl()->PlainText(); }
  // The cast holds because the fixture's factory hook makes every HTML control a
  // TTextEditHtmlEditor.
  TTextEditHtmlEditor* Control() const { return static_cast<TTextEditHtmlEditor*>(frame->HtmlControl()); }
};

// The default passed in lies in "Sub" while browsing starts in "stat", so the default can only
// become current once its own folder is opened. The walk then goes up, into a fixed entry, up
// again and ends by choosing a file.
TEST_F(EditorStationeryTest, ThePickerBrowsesFoldersAndTheDefaultOfAnotherFolderLeavesNoneCurrent) {
  TdlgStationery dlg(&host, Places(), Path("stat/Sub/Leaf.htm"), true);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.windowTitle(), "Select Stationery");
  EXPECT_TRUE(dlg.findChild<QCheckBox*>("chkUseAsDefault")->isVisible());
  EXPECT_FALSE(dlg.findChild<QPushButton*>("btnRemoveStat")->isVisible());
  const QStringList root = Entries(&dlg);
  // The fixed entries lead the list. "My Stationery" is absent because no list of own files has
  // been stored yet.
  EXPECT_EQ(root.mid(0, 3), QStringList({"< None >", "Templates", "Themes"}));
  EXPECT_TRUE(root.contains(Path("stat/One.htm")));
  EXPECT_FALSE(root.contains(Path("shared/One.htm")));  // the stationery folder's file wins
  EXPECT_TRUE(root.contains(Path("shared/Apple.htm")));
  // Blank.htm is left out even though it holds plain text just as the listed Apple.htm does.
  EXPECT_FALSE(root.contains(Path("stat/Blank.htm")));
  EXPECT_TRUE(root.contains(Path("stat/~temp")));
  EXPECT_EQ(dlg.SelectedEntry(), "< None >");
  DoubleClick(&dlg, Path("stat/Sub"));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.CurrentFolder(), Path("stat/Sub"));
  // Below the starting folder the fixed entries give way to the parent entry, and the shared files
  // are no longer mixed in.
  EXPECT_EQ(Entries(&dlg), QStringList({"< None >", "Parent Folder", Path("stat/Sub/Leaf.htm")}));
  EXPECT_EQ(dlg.SelectedEntry(), Path("stat/Sub/Leaf.htm"));  // the default, listed here
  EXPECT_TRUE(dlg.findChild<TSafeHtmlView*>("webPreview")->toPlainText().contains("Leaf design"));
  DoubleClick(&dlg, "Parent Folder");
  // Going up from a subfolder may yield the path without its final slash, so this compares
  // folders. Returning from "Templates" further down must restore the exact starting string, slash
  // included.
  EXPECT_TRUE(SameFolder(dlg.CurrentFolder(), Path("stat")));
  DoubleClick(&dlg, "Templates");
  EXPECT_EQ(Entries(&dlg), QStringList({"< None >", "Parent Folder", Path("program/Templates/Letter.htm")}));
  DoubleClick(&dlg, "Parent Folder");
  EXPECT_EQ(dlg.CurrentFolder(), Path("stat") + "/");
  // Double-clicking a file accepts the dialog with it, whereas the folder entries above only
  // changed the list.
  DoubleClick(&dlg, Path("stat/Two.htm"));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.SelectedEntry(), Path("stat/Two.htm"));
}

// Having no current row and having "< None >" current are different states: the first is refused
// with a message, the second is a valid choice that closes the dialog.
TEST_F(EditorStationeryTest, NoSelectionKeepsThePickerOpenAndTheKeysActOnRelease) {
  TdlgStationery dlg(&host, Places(), QString(), false);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_FALSE(dlg.findChild<QCheckBox*>("chkUseAsDefault")->isVisible());
  // Row -1 removes the current item, the state that OK must refuse.
  List(&dlg)->setCurrentRow(-1);
  QTest::mouseClick(dlg.findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
  EXPECT_EQ(asked, QStringList({"You have not made a selection."}));
  EXPECT_TRUE(dlg.isVisible());
  List(&dlg)->setCurrentRow(1);  // Templates
  // Return on a folder entry has to browse into it and must not set off the OK button, hence the
  // check that the dialog is still open.
  QTest::keyClick(List(&dlg), Qt::Key_Return);
  // For the fixed entries the current folder is the entry's own word and not a path on disk.
  EXPECT_EQ(dlg.CurrentFolder(), "Templates");
  EXPECT_TRUE(dlg.isVisible());
  List(&dlg)->setCurrentRow(0);  // < None >
  QTest::keyClick(List(&dlg), Qt::Key_Space);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The message replaces the whole list, so not even "< None >" is offered, and Escape still ends
// the dialog normally.
TEST_F(EditorStationeryTest, WithoutAStationeryFolderThePickerSaysSoAndListsNothing) {
  TStationeryPlaces places = Places();
  places.StationeryFolder.clear();
  TdlgStationery dlg(&host, places, QString(), true);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(asked, QStringList({"You have not specified a stationery folder!"}));
  EXPECT_EQ(List(&dlg)->count(), 0);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// Adding is stored immediately, so cancelling the picker does not undo it. The first dialog lives
// in its own block and is gone before the second opens, which can therefore know the file only
// from the stored list.
TEST_F(EditorStationeryTest, MyStationeryKeepsOneEntryPerFileAndKeepsItAfterCancel) {
  {
    TdlgStationery dlg(&host, Places(), QString(), true);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The second round adds the same file again and must leave a single entry for it.
    for (int i = 0; i < 2; ++i) {
      // The file choice is arranged before the click, because the click is what brings up the file
      // dialog.
      ChooseInFileDialog(Path("own/Mine.html"), "check");
      QTest::mouseClick(dlg.findChild<QPushButton*>("btnAddStat"), Qt::LeftButton);
      EXPECT_EQ(dialogName, "dlgOpenHTML");
    }
    EXPECT_EQ(dlg.CurrentFolder(), "My Stationery");
    EXPECT_TRUE(dlg.findChild<QPushButton*>("btnRemoveStat")->isVisible());
    EXPECT_EQ(Entries(&dlg), QStringList({"< None >", "Parent Folder", Path("own/Mine.html")}));
    EXPECT_EQ(dlg.SelectedEntry(), Path("own/Mine.html"));
    EXPECT_TRUE(dlg.findChild<TSafeHtmlView*>("webPreview")->toPlainText().contains("My own design"));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  QStringList own;
  ASSERT_TRUE(LoadListFromFile(own, UserData("Stationery.ddt")));
  EXPECT_EQ(own, QStringList({Path("own/Mine.html")}));
  TdlgStationery again(&host, Places(), QString(), true);
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  // With one stored file the fixed entry "My Stationery" now appears, directly after "< None >".
  EXPECT_EQ(Entries(&again).mid(0, 4), QStringList({"< None >", "My Stationery", "Templates", "Themes"}));
  DoubleClick(&again, "My Stationery");
  ASSERT_TRUE(again.SelectEntry(Path("own/Mine.html")));
  QTest::mouseClick(again.findChild<QPushButton*>("btnRemoveStat"), Qt::LeftButton);
  EXPECT_TRUE(again.MyStationery().isEmpty());
}

TEST_F(EditorStationeryTest, ThemesArePreviewedInThePreviewPageAndAnEmptyOneIsReported) {
  TdlgStationery dlg(&host, Places(), QString(), true);
  dlg.resize(571, 530);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  DoubleClick(&dlg, "Themes");
  EXPECT_EQ(Entries(&dlg), QStringList({"< None >", "Parent Folder", Path("program/Styles/Blue.css"),
                                        Path("program/Styles/Empty.css")}));
  auto* preview = dlg.findChild<TSafeHtmlView*>("webPreview");
  // Rows 0 and 1 are "< None >" and the parent entry, so row 2 is Blue.css and row 3 is Empty.css.
  List(&dlg)->setCurrentRow(2);
  EXPECT_TRUE(preview->toPlainText().contains("Theme Blue")) << preview->toPlainText().toStdString();
  EXPECT_TRUE(preview->toPlainText().contains("Sample text"));
  List(&dlg)->setCurrentRow(3);
  EXPECT_EQ(asked, QStringList({"An error was encountered loading your CSS Preview: File does not contain CSS"}));
  EXPECT_TRUE(preview->toPlainText().contains("Theme Blue"));  // the previous preview stays
  // The picture of the picker with an HTML preview, for the record.
  DoubleClick(&dlg, "Parent Folder");
  ASSERT_TRUE(dlg.SelectEntry(Path("stat/One.htm")));
  // Gives the preview a moment to lay out and paint before the dialog is grabbed.
  QTest::qWait(50);
  const QImage shot = dlg.grab().toImage();
  EXPECT_TRUE(shot.save(QStringLiteral(QVT_BUILD_DIR "/StationeryPicker.png"), "PNG"));
}

// Choosing a file does two things: the frame applies it, and the ticked box makes it the default
// in the settings file.
TEST_F(EditorStationeryTest, TheFrameCommandReturnsTheChosenFileAndStoresTheDefault) {
  frame->SetHTMLMode(true);
  Settle();
  // The dialog work is queued before the action is triggered, since the trigger does not return
  // until the modal dialog has closed.
  OnDialog<TdlgStationery>([this](TdlgStationery* d) {
    ASSERT_TRUE(d->SelectEntry(Path("stat/One.htm")));
    d->findChild<QCheckBox*>("chkUseAsDefault")->setChecked(true);
    QTest::mouseClick(d->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
  });
  frame->findChild<QAction*>("actStationery")->trigger();
  Settle();
  EXPECT_TRUE(Body().contains("One design")) << Body().toStdString();
  EXPECT_EQ(settingsFile->Read().StationeryFile, Path("stat/One.htm"));
  // The base path follows the stationery's folder, so its relative "one.png" can be found.
  EXPECT_TRUE(SameFolder(frame->GetHTMLBasePath(), Path("stat")));
  // Cancel changes nothing.
  OnDialog<TdlgStationery>([](TdlgStationery* d) { d->reject(); });
  frame->findChild<QAction*>("actStationery")->trigger();
  EXPECT_EQ(settingsFile->Read().StationeryFile, Path("stat/One.htm"));
}

// Replacing stationery has to separate what the first one brought in from what the user typed: the
// picture goes, the words stay.
TEST_F(EditorStationeryTest, ASecondStationeryRemovesTheFirstOnesPictureAndKeepsTheText) {
  frame->SetHTMLMode(true);
  Settle();
  frame->ApplyStationery(Path("stat/One.htm"), true);
  Settle();
  // Without this check the later absence of "one.png" would prove nothing.
  ASSERT_TRUE(Source().contains("one.png")) << Source().toStdString();
  Control()->Edit()->moveCursor(QTextCursor::End);
  Control()->Edit()->setFocus();
  QTest::keyClicks(Control()->Edit(), "My own words");
  frame->ApplyStationery(Path("stat/Two.htm"), true);
  Settle();
  EXPECT_FALSE(Source().contains("one.png")) << Source().toStdString();
  EXPECT_TRUE(Source().contains("two.png"));
  EXPECT_TRUE(Body().contains("My own words"));
  EXPECT_TRUE(Body().contains("Two design"));
  // The frame is already in HTML mode, so neither application may raise the question about
  // switching formats.
  EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
}

// Answers the same question twice. No leaves mode and text untouched, while Yes switches the mode
// and moves the text over.
TEST_F(EditorStationeryTest, PlainTextAsksToSwitchAndCarriesItsTextAsText) {
  TypePlain(frame, "a < b & c");
  answers = {TMessageAnswer::No};
  frame->ApplyStationery(Path("stat/Two.htm"), true);
  // Fatal, because the next line indexes the first message.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].startsWith("To use stationery your message needs to be in rich text (HTML) format."));
  EXPECT_FALSE(frame->HTMLMode());
  EXPECT_EQ(frame->TextControl()->toPlainText(), "a < b & c");
  answers = {TMessageAnswer::Yes};
  frame->ApplyStationery(Path("stat/Two.htm"), true);
  Settle();
  EXPECT_TRUE(frame->HTMLMode());
  // The "<" and "&" must arrive as visible characters; inserted as markup they could be swallowed
  // or change the document.
  EXPECT_TRUE(Body().contains("a < b & c")) << Body().toStdString();
  EXPECT_TRUE(Body().contains("Two design"));
  // The plain control is emptied after the switch, so the message text is held in one place only.
  EXPECT_TRUE(frame->TextControl()->toPlainText().isEmpty());
}

// The default is a style sheet here and supplies no document of its own. The signature is set
// before the load, and the loaded result must contain it as well as the style.
TEST_F(EditorStationeryTest, ACssDefaultWithAPendingSignatureHoldsBoth) {
  Write("stat/theme.css", "p { color: #ff0000 }");
  settingsFile->Change([this](TEditorSettings& s) { s.StationeryFile = Path("stat/theme.css"); });
  frame->SetHTMLMode(true);
  frame->SetPendingSignature("<p>Best regards, Ann</p>");
  frame->LoadStationeryFile();
  Settle();
  EXPECT_TRUE(frame->StationeryLoaded());
  EXPECT_TRUE(Body().contains("Best regards, Ann")) << Source().toStdString();
  EXPECT_TRUE(Source().contains("#ff0000")) << Source().toStdString();
}

// A failed style sheet must leave the document as it was. The wording names the CSS file here,
// whereas the picker's message speaks of the preview.
TEST_F(EditorStationeryTest, AnEmptyStyleSheetIsReportedAndAThemeStylesTheDocument) {
  Show("<html><body><p>kept text</p></body></html>");
  frame->ApplyStationery(Path("program/Styles/Empty.css"), true);
  Settle();
  EXPECT_EQ(asked, QStringList({"An error was encountered loading your CSS file: File does not contain CSS"}));
  EXPECT_TRUE(Body().contains("kept text"));
  EXPECT_FALSE(Source().contains("#0000ff"));
  frame->ApplyStationery(Path("program/Styles/Blue.css"), true);
  Settle();
  EXPECT_TRUE(Body().contains("kept text"));
  EXPECT_TRUE(Source().contains("#0000ff")) << Source().toStdString();
}

// Text that came from stationery does not count as the user's own, so the message stays blank
// until the first typed character.
TEST_F(EditorStationeryTest, ADefaultStationeryLeavesANewMessageBlankUntilTheUserTypes) {
  settingsFile->Change([this](TEditorSettings& s) { s.StationeryFile = Path("stat/One.htm"); });
  frame->SetHTMLMode(true);
  frame->LoadStationeryFile();
  Settle();
  EXPECT_TRUE(frame->StationeryLoaded());
  EXPECT_TRUE(Body().contains("One design"));
  EXPECT_TRUE(frame->IsBlank());
  Control()->Edit()->setFocus();
  QTest::keyClicks(Control()->Edit(), "x");
  EXPECT_FALSE(frame->IsBlank());
}

TEST_F(EditorStationeryTest, SaveAsStationeryWritesAPlainNameInTheUserFolderAndListsIt) {
  TypePlain(frame, "plain");
  frame->findChild<QAction*>("actSaveAsStationery")->trigger();
  EXPECT_EQ(asked, QStringList({"Stationery can only be created with HTML format messages."}));
  asked.clear();
  frame->SetHTMLMode(true);
  Show("<html><body><p>My design</p></body></html>");
  // Fills in the save dialog and presses OK. A refused name or a No can leave the dialog open, so
  // it is then rejected; otherwise the trigger below would never return.
  const auto save = [this](const QString& Name, bool Default) {
    OnDialog<TdlgSaveStationery>([Name, Default](TdlgSaveStationery* d) {
      EXPECT_EQ(d->windowTitle(), "Save as Stationery");
      QTest::keyClicks(d->findChild<QLineEdit*>("edtStationeryName"), Name);
      d->findChild<QCheckBox*>("chkSetDefault")->setChecked(Default);
      QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
      if (d->isVisible()) d->reject();
    });
    frame->findChild<QAction*>("actSaveAsStationery")->trigger();
  };
  // The part from the dot on is dropped like an extension, so "My.Design" is saved as "My.html".
  save("My.Design", true);
  const QString file = UserData("UserStationery/My.html");
  ASSERT_TRUE(QFile::exists(file)) << asked.join('\n').toStdString();
  EXPECT_TRUE(QString::fromUtf8(Read(file)).contains("My design"));
  QStringList own;
  ASSERT_TRUE(LoadListFromFile(own, UserData("Stationery.ddt")));
  EXPECT_EQ(own, QStringList({file}));
  EXPECT_EQ(settingsFile->Read().StationeryFile, file);
  // Saving as stationery also clears the modified mark.
  EXPECT_FALSE(frame->Modified());
  // The same name again asks first; No keeps the file.
  const QByteArray before = Read(file);
  Show("<html><body><p>Other design</p></body></html>");
  answers = {TMessageAnswer::No};
  save("My", false);
  // The list was emptied before the first save, so exactly one text also shows that the first save
  // asked nothing.
  EXPECT_EQ(asked, QStringList({"A stationery file already exists of the name, My. Are you sure you want to "
                                "overwrite it?"}));
  EXPECT_EQ(Read(file), before);
  // Names that are no plain names are refused.
  asked.clear();
  // Both names would reach outside the stationery folder if they were used as paths. Each is
  // turned down with one message and no file appears.
  save("..", false);
  save("a/b", false);
  EXPECT_EQ(asked.size(), 2) << asked.join('\n').toStdString();
  EXPECT_EQ(QDir(UserData("UserStationery")).entryList(QDir::Files), QStringList({"My.html"}));
  EXPECT_EQ(settingsFile->Read().StationeryFile, file);
}

}  // namespace
