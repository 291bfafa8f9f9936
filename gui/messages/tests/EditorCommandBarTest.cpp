/*
 * Tests the command bar together with the editor frame it controls, using a QTextEdit-based
 * control in place of a browser. A test triggers an action, presses a key or clicks a bar button,
 * then reads the result from the HTML source, the control's state or the action's checked and
 * enabled flags. Those flags follow the caret and mode, so many tests call UpdateEditorButtons
 * before reading them. Dialogs are answered by handlers registered before the command runs, and
 * questions and refusals collect in the list named asked.
 */
#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>

#include "gui/dialogs/dlgEditText.h"
#include "gui/messages/dlgMessageBackground.h"
#include "testsupport/FileDialogChoice.h"
#include "gui/messages/EditorCommandBar.h"
#include "gui/messages/MessageDialogServices.h"
#include "gui/messages/ackeditor/dlgEditAckMessage.h"
#include "gui/messages/fraEditor.h"
#include "messages/editor/EditorCommandRules.h"
#include "messages/editor/EditorCommandTable.h"
#include "messages/editor/EditorDialogHooks.h"
#include "messages/editor/EditorHooks.h"
#include "sending/SendingHooks.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/tests/EditorWorkFixture.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"

namespace {

// The command bar over an editor frame on the QTextEdit control.
class EditorCommandBarTest : public EditorWorkTest {
protected:
  // The dialog services are installed before any command can ask for a dialog. Focus and a shown
  // host matter too, since the tests send real key events to the text control.
  void SetUp() override {
    EditorWorkTest::SetUp();
    InstallMessageDialogServices();
    bar = qobject_cast<TEditorCommandBar*>(CreateEditorCommandBar(*frame, &host, {}));
    ASSERT_NE(bar, nullptr);
    Show("<html><body><p>Hello world</p></body></html>");
    ASSERT_TRUE(frame->HTMLMode());
    Edit()->setFocus();
    host.show();
    frame->UpdateEditorButtons();
  }
  // Undoes SetUp in reverse order. TearDown also runs when SetUp stopped at its assertion; bar is
  // then null and deleting it does nothing.
  void TearDown() override {
    delete bar;
    UninstallMessageDialogServices();
    EditorWorkTest::TearDown();
  }
  // An unchecked cast: it holds because the fixture builds the frame on the QTextEdit control, and
  // would be invalid over another control.
  QTextEdit* Edit() const { return static_cast<TTextEditHtmlEditor*>(frame->HtmlControl())->Edit(); }
  QAction* Action(const char* Name) const { return frame->CommandAction(Name); }
  TEditorCommandBar* bar = nullptr;
};

TEST_F(EditorCommandBarTest, EveryCommandOfTheFrameIsOnTheBarOrItsMenus) {
  // The loop below goes through the command table itself, so a command added there without a place
  // on the bar or in a menu fails here under its own name.
  const QSet<QString> reachable = bar->ActionNames();
  for (const TEditorCommand& c : EditorCommands()) {
    QAction* action = Action(c.Name);
    ASSERT_NE(action, nullptr) << c.Name;
    EXPECT_EQ(action->text(), QLatin1String(c.Caption)) << c.Name;
    EXPECT_TRUE(reachable.contains(QLatin1String(c.Name))) << c.Name;
  }
  for (const char* menu : {"mnuFile", "mnuEdit", "mnuInsert", "mnuFormat", "mnuTools"})
    EXPECT_NE(bar->MenuBar()->findChild<QMenu*>(menu), nullptr) << menu;
  QStringList tabs;
  for (int i = 0; i < bar->Tabs()->count(); ++i) tabs << bar->Tabs()->tabText(i);
  EXPECT_EQ(tabs, QStringList({"Home", "Format", "Picture", "Table"}));
  QStringList homeGroups;
  for (QGroupBox* g : bar->Tabs()->widget(0)->findChildren<QGroupBox*>()) homeGroups << g->title();
  EXPECT_EQ(homeGroups, QStringList({"Font", "Actions", "Clipboard", "Paragraph", "Personalize", "Insert"}));
  auto* sizes = bar->findChild<QComboBox*>("cmbFontSize");
  ASSERT_NE(sizes, nullptr);
  QStringList items;
  for (int i = 0; i < sizes->count(); ++i) items << sizes->itemText(i);
  EXPECT_EQ(items, QStringList({"8", "10", "12", "14", "18", "24", "36"}));
  for (const char* name : {"cmbFontName", "cmbColor", "cmbBGColor"})
    EXPECT_NE(bar->findChild<QWidget*>(name), nullptr) << name;

  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/editor-command-bar");
  // Saving a picture does not create missing folders, so the path is made first.
  QDir().mkpath(folder);
  host.resize(1100, 520);
  // Bar and frame are placed by hand to fill the host exactly: 130 pixels for the bar and 390 for
  // the frame make its height of 520.
  bar->setGeometry(0, 0, 1100, 130);
  frame->setGeometry(0, 130, 1100, 390);
  for (int i = 0; i < bar->Tabs()->count(); ++i) {
    bar->Tabs()->setCurrentIndex(i);
    // Lets the tab change be laid out and painted before the grab.
    QTest::qWait(10);
    EXPECT_TRUE(host.grab().save(folder + "/" + bar->Tabs()->tabText(i) + ".png"));
  }
}

TEST_F(EditorCommandBarTest, FeatureBitsShowTheirCommandsGroupsAndTabs) {
  // No feature bits at all: the optional commands, the Picture tab at index 2 and the Personalize
  // group disappear.
  frame->SetFeatures(0);
  for (const char* name : {"actPlainText", "actRichText", "actEncoding", "actPersonalize", "actAttach",
                           "actStationery", "actPictureHeader", "actInsertLink", "actEditPlainText"})
    EXPECT_FALSE(Action(name)->isVisible()) << name;
  EXPECT_FALSE(bar->Tabs()->isTabVisible(2));
  // isHidden reads the widget's own flag, while isVisible would also be false merely because
  // another tab is in front.
  EXPECT_TRUE(bar->findChild<QWidget*>("grpPersonalize")->isHidden());
  // 253 is 255 without the bit of value 2, so the low eight bits are set except the one for
  // actEditPlainText, which stays hidden below.
  frame->SetFeatures(253);
  for (const char* name : {"actPlainText", "actRichText", "actEncoding", "actPersonalize", "actAttach",
                           "actPictureHeader", "actInsertLink"})
    EXPECT_TRUE(Action(name)->isVisible()) << name;
  EXPECT_FALSE(Action("actEditPlainText")->isVisible());
  EXPECT_TRUE(bar->Tabs()->isTabVisible(2));
  EXPECT_FALSE(bar->findChild<QWidget*>("grpPersonalize")->isHidden());
  // The mode switch applies the bits again: bit 2 shows only in HTML.
  frame->SetFeatures(2);
  EXPECT_TRUE(Action("actEditPlainText")->isVisible());
  frame->SetHTMLMode(false, false);
  EXPECT_FALSE(Action("actEditPlainText")->isVisible());
}

TEST_F(EditorCommandBarTest, CtrlBWithoutSelectionPressesBoldForTheNextTypingAndACaretMoveClearsIt) {
  QTextCursor c = Edit()->textCursor();
  c.movePosition(QTextCursor::End);
  Edit()->setTextCursor(c);
  ASSERT_FALSE(Action("actBold")->isChecked());
  // There is no selection to format, so the shortcut has to set the format for the text typed
  // next, and the button must show that at once.
  QTest::keyClick(Edit(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(Action("actBold")->isChecked());
  QTest::keyClicks(Edit(), "new");
  Settle();
  // Either weight counts as bold in the HTML that QTextEdit writes.
  EXPECT_TRUE(Source().contains("font-weight:700") || Source().contains("font-weight:600")) << Source().toStdString();
  c = Edit()->textCursor();
  c.movePosition(QTextCursor::Start);
  Edit()->setTextCursor(c);
  // The start of the text is not bold, so moving the caret there takes the button's state from the
  // text again.
  EXPECT_FALSE(Action("actBold")->isChecked());
}

TEST_F(EditorCommandBarTest, KeyboardTable) {
  QTextCursor c = Edit()->textCursor();
  c.movePosition(QTextCursor::Start);
  Edit()->setTextCursor(c);
  // Tab: non-breaking blanks that HTML keeps; Ctrl+Tab stays with the focus chain.
  QTest::keyClick(Edit(), Qt::Key_Tab);
  // Compared through toRawText, because toPlainText turns non-breaking spaces into ordinary ones
  // and would hide the difference. One Tab gives four of them.
  EXPECT_TRUE(Edit()->document()->toRawText().startsWith(QString(4, QChar(0xA0)) + "Hello"))
      << Edit()->document()->toRawText().toStdString();
  const QString afterTab = frame->HtmlControl()->PlainText();
  QTest::keyClick(Edit(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(frame->HtmlControl()->PlainText(), afterTab);
  struct Row {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    THtmlCommand State;
  };
  const Row rows[] = {
      {Qt::Key_I, Qt::ControlModifier, THtmlCommand::Italic},
      {Qt::Key_U, Qt::ControlModifier, THtmlCommand::Underline},
      {Qt::Key_E, Qt::ControlModifier, THtmlCommand::AlignCenter},
      {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, THtmlCommand::UnorderedList},
  };
  // The states add up over the rows, as nothing is switched off in between. That works because no
  // row turns on a state that a later row expects to be off.
  for (const Row& r : rows) {
    EXPECT_FALSE(frame->HtmlControl()->QueryCommandState(r.State)) << int(r.Key);
    QTest::keyClick(Edit(), r.Key, r.Mods);
    EXPECT_TRUE(frame->HtmlControl()->QueryCommandState(r.State)) << int(r.Key);
  }
  // The same key as the list shortcut above but without Shift, so the modifiers must be matched
  // exactly. It also replaces the centring left by the loop.
  QTest::keyClick(Edit(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(frame->HtmlControl()->QueryCommandState(THtmlCommand::AlignLeft));
  EXPECT_TRUE(Action("actAlignLeft")->isChecked());
  // Ctrl+] and Ctrl+[ step the font size.
  const int size = frame->HtmlControl()->FontSize();
  ASSERT_GT(size, 0);
  QTest::keyClick(Edit(), Qt::Key_BracketRight, Qt::ControlModifier);
  // HTML font sizes end at 7, hence the cap. The way back to the starting size needs a start below
  // 7, because from 7 there is no step up to undo.
  EXPECT_EQ(frame->HtmlControl()->FontSize(), qMin(7, size + 1));
  QTest::keyClick(Edit(), Qt::Key_BracketLeft, Qt::ControlModifier);
  EXPECT_EQ(frame->HtmlControl()->FontSize(), size);
}

TEST_F(EditorCommandBarTest, UndoRedoAndZoom) {
  QTextCursor c = Edit()->textCursor();
  c.movePosition(QTextCursor::End);
  Edit()->setTextCursor(c);
  QTest::keyClicks(Edit(), "XYZ");
  ASSERT_TRUE(frame->HtmlControl()->PlainText().contains("XYZ"));
  // QTextEdit joins letters typed in a row into one undo step, so a single undo removes all of
  // "XYZ".
  Action("actUndo")->trigger();
  EXPECT_FALSE(frame->HtmlControl()->PlainText().contains("XYZ"));
  Action("actRedo")->trigger();
  EXPECT_TRUE(frame->HtmlControl()->PlainText().contains("XYZ"));
  frame->SetZoom(87);
  frame->UpdateEditorButtons();
  Action("actZoomOut")->trigger();
  // 87 lies between two steps. Zooming out skips 75 and lands on 50, as if 87 already counted as
  // the 75 step; zooming in from there gives 75.
  EXPECT_EQ(frame->GetZoom(), 50);
  Action("actZoomIn")->trigger();
  EXPECT_EQ(frame->GetZoom(), 75);
  EXPECT_TRUE(Action("actZoom100")->isEnabled());
  Action("actZoom100")->trigger();
  EXPECT_EQ(frame->GetZoom(), 100);
  EXPECT_FALSE(Action("actZoom100")->isEnabled());
}

TEST_F(EditorCommandBarTest, ScriptLinksAndQuotedBookmarksAreRefusedWithTheDocumentUnchanged) {
  // Takes the place of the link dialog: it fills in the request and returns true, as if the user
  // had confirmed it. The refusal therefore has to come from the editor after the dialog.
  SetInsertLinkDialogHook([](QWidget*, TLinkDialogRequest& Request) {
    Request.Href = "javascript:alert(1)";
    Request.DisplayText = "x";
    return true;
  });
  const QString before = Source();
  Action("actInsertLink")->trigger();
  Settle();
  EXPECT_EQ(Source(), before);
  EXPECT_TRUE(asked.contains(kLinkRefused));
  InstallMessageDialogServices();

  OnDialog<QDialog>([](QDialog* d) {
    // The quote would end the attribute value the name is written into and let the rest of the
    // text become an attribute of its own.
    d->findChild<QPlainTextEdit*>("memText")->setPlainText("a\"onmouseover=\"x");
    d->accept();
  });
  Action("actInsertAnchor")->trigger();
  Settle();
  EXPECT_EQ(Source(), before);
  EXPECT_TRUE(asked.contains(kAnchorRefused));
  OnDialog<QDialog>([](QDialog* d) {
    d->findChild<QPlainTextEdit*>("memText")->setPlainText("Top_1");
    d->accept();
  });
  // Emptied so that the last check sees just what the valid name "Top_1" causes.
  asked.clear();
  Action("actInsertAnchor")->trigger();
  Settle();
  // The test control keeps no empty anchors; the name went through unrefused.
  EXPECT_EQ(asked, QStringList());
}

TEST_F(EditorCommandBarTest, TheLineButtonRepeatsTheLastPreset) {
  // The stored line decides what the button inserts and which preset the menu checks. These values
  // match "Standard 3D Line", as the check below shows.
  settingsFile->Change([](TEditorSettings& s) { s.InsertLine = THorizontalLine{0, 0, QColor(0, 0, 0), 0}; });
  Action("actLineInsert")->trigger();
  Settle();
  EXPECT_TRUE(Source().contains("<hr")) << Source().toStdString();
  QMenu* lines = frame->findChild<QMenu*>("popInsertLine");
  ASSERT_NE(lines, nullptr);
  // The check marks are worked out when the menu is about to open, so the signal is emitted by
  // hand instead of popping the menu up.
  emit lines->aboutToShow();
  QStringList captions;
  QString checked;
  for (QAction* a : lines->actions()) {
    captions << a->text();
    if (a->isChecked()) checked = a->text();
  }
  EXPECT_EQ(captions, QStringList({"Thin Gray Line", "Thin Black Line", "Standard 3D Line", "Custom Line..."}));
  EXPECT_EQ(checked, "Standard 3D Line");
  lines->actions().at(0)->trigger();
  Settle();
  // Choosing a preset also stores it: "Thin Gray Line" is height 1, width 100 and the gray 169,
  // 169, 169. The menu then moves its check mark to that entry.
  EXPECT_EQ(settingsFile->Read().InsertLine, (THorizontalLine{1, 100, QColor(169, 169, 169), 0}));
  emit lines->aboutToShow();
  EXPECT_TRUE(lines->actions().at(0)->isChecked());
}

TEST_F(EditorCommandBarTest, TheFormatPainterStaysOnOnlyWithShift) {
  QAction* painter = Action("actFormatPainter");
  ASSERT_TRUE(painter->isEnabled());
  // A user's click would toggle the action before the handler runs; setChecked does that part
  // here. The argument of FormatPainterClick tells whether Shift was held.
  painter->setChecked(true);
  frame->FormatPainterClick(false);
  EXPECT_TRUE(painter->toolTip().startsWith("The following formatting will be applied"));
  frame->ApplyFormatPainter();
  EXPECT_FALSE(painter->isChecked());
  EXPECT_TRUE(painter->toolTip().startsWith("Copy the current text formatting"));
  painter->setChecked(true);
  frame->FormatPainterClick(true);
  frame->ApplyFormatPainter();
  // The second application shows that Shift keeps the painter on, where without it the first one
  // already switched it off.
  frame->ApplyFormatPainter();
  EXPECT_TRUE(painter->isChecked());
}

TEST_F(EditorCommandBarTest, TheAcknowledgementEditorShowsTheSameBarInPlaceOfItsFourButtons) {
  TdlgEditAckMessage dialog;
  dialog.InitializeEditor(253, 3);
  auto* ackBar = qobject_cast<TEditorCommandBar*>(dialog.tmsToolbar);
  ASSERT_NE(ackBar, nullptr);
  // Exactly one bar may exist in the dialog, so setting up the editor must not leave a second one
  // beside tmsToolbar.
  EXPECT_EQ(dialog.findChildren<TEditorCommandBar*>().size(), 1);
  EXPECT_TRUE(dialog.Editor->CommandAction("actSaveChanges")->isVisible());
  EXPECT_FALSE(dialog.Editor->CommandAction("actSendHeader")->isVisible());
  EXPECT_FALSE(dialog.Editor->CommandAction("actEditPlainText")->isVisible());  // 253 has no bit 2
  EXPECT_TRUE(ackBar->Tabs()->isTabVisible(2));
  dialog.resize(1100, 640);
  dialog.show();
  Settle();
  QTest::qWait(50);
  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/editor-command-bar");
  QDir().mkpath(folder);
  EXPECT_TRUE(dialog.grab().save(folder + "/AcknowledgementEditor.png"));
  // Confirming a member's message: features 181 hide the pictures and personalization.
  dialog.Editor->SetFeatures(181);
  // 181 is 253 without the bits of value 8 and 64, so those two bits account for the Picture tab
  // and the Personalize group going away.
  EXPECT_FALSE(ackBar->Tabs()->isTabVisible(2));
  EXPECT_TRUE(ackBar->findChild<QWidget*>("grpPersonalize")->isHidden());
}

TEST_F(EditorCommandBarTest, TableOperationsReadBackFromTheSource) {
  frame->HtmlControl()->InsertTable(2, 2, QString(), THtmlTableAttributes{}, THtmlCellAttributes{});
  Settle();
  ASSERT_TRUE(frame->HtmlControl()->CaretInTable());
  frame->UpdateEditorButtons();
  // Counts opening tags without their closing bracket, so tags with attributes are included.
  const auto count = [this](const char* Tag) { return int(Source().count(QLatin1String(Tag))); };
  ASSERT_EQ(count("<tr"), 2);
  ASSERT_EQ(count("<td"), 4);
  struct Row {
    const char* Action;
    int Rows, Cells;
  };
  // The rows depend on their order, each starting from the table the one before left. From 2 by 2:
  // a row gives 3 by 2, or 6 cells; a column 3 by 3, or 9; the deletions lead back through 6 to 4;
  // merging joins two cells into one, leaving 3, and splitting gives 4 again.
  const Row rows[] = {
      {"actRowInsert", 3, 6},    {"actColumnInsert", 3, 9}, {"actRowDelete", 2, 6},
      {"actColumnDelete", 2, 4}, {"actCellsMerge", 2, 3},   {"actCellSplit", 2, 4},
  };
  for (const Row& r : rows) {
    // The caret in the first cell.
    QTextCursor c(Edit()->document());
    while (!c.currentTable() && !c.atEnd()) c.movePosition(QTextCursor::NextCharacter);
    ASSERT_NE(c.currentTable(), nullptr);
    Edit()->setTextCursor(c.currentTable()->cellAt(0, 0).firstCursorPosition());
    // The table commands are enabled by where the caret is, so the flags are refreshed after it
    // moves. The cursor is looked up anew for every row because the previous command changed the
    // table.
    frame->UpdateEditorButtons();
    QAction* action = Action(r.Action);
    ASSERT_TRUE(action->isEnabled()) << r.Action;
    action->trigger();
    Settle();
    EXPECT_EQ(count("<tr"), r.Rows) << r.Action;
    EXPECT_EQ(count("<td"), r.Cells) << r.Action << Source().toStdString();
  }
  EXPECT_TRUE(Action("actTableDeleteHeader")->isEnabled());
}

TEST_F(EditorCommandBarTest, ShowGridlinesTogglesTheControlsOutlinesAndLeavesTheSource) {
  frame->HtmlControl()->InsertTable(1, 2, QString(), THtmlTableAttributes{}, THtmlCellAttributes{});
  Settle();
  frame->UpdateEditorButtons();
  // The outlines are an aid of the control and not part of the message, so the source must be the
  // same with them on and off.
  const QString before = Source();
  QAction* grid = Action("actShowTableBorder");
  ASSERT_TRUE(grid->isEnabled());
  EXPECT_FALSE(grid->isChecked());
  for (const bool on : {true, false}) {
    grid->trigger();
    EXPECT_EQ(frame->HtmlControl()->TableGridLines(), on);
    EXPECT_EQ(grid->isChecked(), on);
    EXPECT_EQ(Source(), before);
  }
}

TEST_F(EditorCommandBarTest, TheHighlightButtonColoursTheSelectionsBackground) {
  auto* highlight = bar->findChild<QToolButton*>("cmbBGColor");
  ASSERT_NE(highlight, nullptr);
  EXPECT_TRUE(highlight->isEnabled());
  QTextCursor c(Edit()->document());
  // "Hello " takes up positions 0 to 5, so 6 to 11 covers "world".
  c.setPosition(6);
  c.setPosition(11, QTextCursor::KeepAnchor);  // "world"
  Edit()->setTextCursor(c);
  OnDialog<QColorDialog>([](QColorDialog* d) {
    d->setCurrentColor(QColor(255, 255, 0));
    d->accept();
  });
  highlight->click();
  EXPECT_EQ(frame->HtmlControl()->FontBackColor(), QColor(255, 255, 0));
  EXPECT_TRUE(Source().contains("background-color:#ffff00")) << Source().toStdString();
  // The button shows the selection's highlight as its swatch.
  frame->UpdateEditorButtons();
  ASSERT_FALSE(highlight->icon().isNull());
  // Samples the middle of the 16 by 16 icon, away from any border it may have.
  EXPECT_EQ(highlight->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 255, 0));
  // Inside "Hello" and without a selection, where no highlight is set; the button then has no icon
  // rather than a white one.
  c.setPosition(1);
  Edit()->setTextCursor(c);
  frame->UpdateEditorButtons();
  EXPECT_TRUE(highlight->icon().isNull());  // no highlight there
  // Cancel changes nothing.
  const QString before = Source();
  OnDialog<QColorDialog>([](QColorDialog* d) { d->reject(); });
  highlight->click();
  EXPECT_EQ(Source(), before);
  // Plain text has no highlight.
  frame->SetHTMLMode(false, false);
  frame->UpdateEditorButtons();
  EXPECT_FALSE(highlight->isEnabled());
}

TEST_F(EditorCommandBarTest, TheBackgroundCommandsSetTheColourOrThePictureAndCheckTheirItem) {
  // Starts with a background picture, so the colour command has something to remove and the
  // picture item begins checked.
  Show("<html><body background=\"old.png\"><p>Hello world</p></body></html>");
  Edit()->setFocus();
  frame->UpdateEditorButtons();
  QAction* color = Action("actBackgroundColor");
  QAction* picture = Action("actBackgroundPicture");
  ASSERT_TRUE(color->isEnabled());
  EXPECT_TRUE(picture->isChecked());
  // A colour removes the picture.
  OnDialog<QColorDialog>([](QColorDialog* d) {
    d->setCurrentColor(QColor(0x33, 0x66, 0x99));
    d->accept();
  });
  color->trigger();
  // The colour's parts 0x33, 0x66 and 0x99 appear in the source as #336699.
  EXPECT_TRUE(Source().contains("bgcolor=\"#336699\"")) << Source().toStdString();
  EXPECT_FALSE(Source().contains("old.png"));
  EXPECT_TRUE(color->isChecked());
  EXPECT_FALSE(picture->isChecked());
  // A picture becomes the background and one of the message's pictures.
  const QString paper = Picture("Pics/paper.png");
  OnDialog<QFileDialog>([paper](QFileDialog* d) { ChooseInFileDialog(*d, paper); });
  picture->trigger();
  const QString background = frame->GetBackgroundImage();
  ASSERT_FALSE(background.isEmpty()) << Source().toStdString();
  EXPECT_TRUE(frame->EmbeddedImages().contains(background)) << frame->EmbeddedImages().join(", ").toStdString();
  // The size shows that the file now in use really holds the chosen picture, which the fixture
  // draws 40 by 30 when no size is given.
  EXPECT_EQ(QImage(background).size(), QSize(40, 30));
  EXPECT_TRUE(picture->isChecked());
  EXPECT_FALSE(color->isChecked());
}

TEST_F(EditorCommandBarTest, OtherBackgroundsWritesAPatternToTheImagesFolderOrSetsAPlainColour) {
  QAction* other = Action("actSetBackground");
  ASSERT_TRUE(other->isEnabled());
  // The header button and the frame share one menu object, so there is no second copy to keep in
  // step.
  EXPECT_EQ(Action("actBackgroundHeader")->menu(), frame->findChild<QMenu*>("popBackground"));
  OnDialog<TdlgMessageBackground>([](TdlgMessageBackground* d) {
    d->lstEffects->setCurrentRow(12);
    d->btnOK->click();
  });
  other->trigger();
  const QString pattern = frame->GetBackgroundImage();
  ASSERT_FALSE(pattern.isEmpty()) << Source().toStdString();
  EXPECT_TRUE(QFileInfo(pattern).fileName().startsWith("Texture")) << pattern.toStdString();
  // A pattern is written as a real file into the images folder and listed as embedded, so it is
  // handled like any other picture of the message.
  EXPECT_TRUE(ImagesFolderFiles().contains(QFileInfo(pattern).fileName())) << ImagesFolderFiles().join(", ").toStdString();
  EXPECT_FALSE(QImage(pattern).isNull());
  EXPECT_TRUE(frame->EmbeddedImages().contains(pattern));
  // Cancel keeps it.
  const QString before = Source();
  OnDialog<TdlgMessageBackground>([](TdlgMessageBackground* d) { d->reject(); });
  other->trigger();
  EXPECT_EQ(Source(), before);
  // The plain colour of the first pattern removes the picture.
  QColor chosen;
  OnDialog<TdlgMessageBackground>([&chosen](TdlgMessageBackground* d) {
    // The page in front decides what OK applies: on this page a row of the same list stands for a
    // plain colour, while the earlier choice gave a pattern.
    d->pgcBackground->setCurrentWidget(d->tabBackground);
    d->lstEffects->setCurrentRow(0);
    // Read before the click on OK, while the dialog is certain to exist.
    chosen = d->ChosenColor();
    d->btnOK->click();
  });
  other->trigger();
  EXPECT_TRUE(frame->GetBackgroundImage().isEmpty()) << Source().toStdString();
  EXPECT_FALSE(Source().contains("Texture")) << Source().toStdString();
  EXPECT_EQ(frame->HtmlControl()->BackgroundColor(), chosen);
}

TEST_F(EditorCommandBarTest, TheSignatureMenusWindowItemsWaitForTheirWindows) {
  QMenu* signatures = frame->findChild<QMenu*>("popSignature");
  ASSERT_NE(signatures, nullptr);
  EXPECT_EQ(Action("actSignature")->menu(), signatures);
  const auto states = [signatures] {
    QStringList items;
    // The items are enabled or disabled when the menu is about to open, so each call emits the
    // signal before it reads them.
    emit signatures->aboutToShow();
    for (QAction* a : signatures->actions())
      if (!a->isSeparator()) items << a->text() + (a->isEnabled() ? "" : " (off)");
    return items;
  };
  EXPECT_EQ(states(), QStringList({"New Signature... (off)", "Edit Signatures... (off)"}));
  SetEditSendingSignatureHook([](int) { return 0; });
  SetShowSignatureListHook([](QWidget*) {});
  EXPECT_EQ(states(), QStringList({"New Signature...", "Edit Signatures..."}));
  // The hooks are global and would otherwise stay set for tests that run later in the same
  // process.
  SetEditSendingSignatureHook({});
  SetShowSignatureListHook({});
}

TEST_F(EditorCommandBarTest, PasteInAHostsOwnEditGoesThroughTheEditor) {
  // Registers the subject line with the frame, which can then handle paste keys pressed there.
  frame->AddHostControl(subject);
  QApplication::clipboard()->setText("<html><body><p>Pasted body</p></body></html>");
  answers.push_back(TMessageAnswer::Yes);  // the pasted text becomes the body
  subject->setFocus();
  QTest::keyClick(subject, Qt::Key_V, Qt::ControlModifier);
  Settle();
  // A whole HTML document on the clipboard raises one question. After Yes it becomes the body, and
  // the subject stays empty.
  EXPECT_EQ(asked.size(), 1);
  EXPECT_TRUE(frame->HtmlControl()->PlainText().contains("Pasted body"));
  EXPECT_TRUE(subject->text().isEmpty());
  QApplication::clipboard()->setText("Plain words");
  // Plain words go into the subject as usual. Shift+Insert is the second paste key and takes the
  // same path.
  QTest::keyClick(subject, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(subject->text(), "Plain words");
}

}  // namespace
