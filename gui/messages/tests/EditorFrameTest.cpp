/*
 * Checks the editor frame on a real QTextEdit-based control, which the factory hook supplies. The
 * frame loads documents asynchronously: a body, caret, signature, base path or character set given
 * during loading is held and applied once the document is ready. Many tests therefore call a
 * setter, look at the pending answer, run Settle and then look at the control. The hooks and
 * IgnoreModifiesMs are global, so SetUp and TearDown must change them in pairs. The table suite at
 * the end needs no frame and runs shared document cases directly on the control.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramSettings.h"
#include "foundation/tests/MessageRecorder.h"
#include "foundation/tests/TempFolderTest.h"
#include "messages/EditorSettings.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/testsupport/HtmlDocumentCases.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"

namespace {

// A frame on the QTextEdit control in a small host window with a subject
// box, its settings in a real settings file, the debug log recorded.
class EditorFrameTest : public TempFolderTest {
protected:
  // Settings file, factory and log hook must be in place before a test makes its frame, because
  // the frame asks for its control while it is being initialised. An ignore window of 0 lets the
  // first edit count as a change to the message.
  void SetUp() override {
    settingsFile = std::make_unique<TEditorSettingsFile>(Path("Settings.ini"));
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    SetDebugLogEntryHook([this](const QString& tag, const QString& text, bool) { log << tag + ": " + text; });
    TfraEditor::IgnoreModifiesMs = 0;
    host.resize(600, 400);
    subject = new QLineEdit(&host);
  }
  // The frame goes first, while the hooks it may use are still set. The log hook captures this
  // fixture and has to be removed before the fixture dies. A test without a frame is fine, as
  // deleting null does nothing.
  void TearDown() override {
    delete frame;
    SetHtmlEditorFactoryHook({});
    SetDebugLogEntryHook({});
    TfraEditor::IgnoreModifiesMs = 2700;
  }
  // A frame made and initialised as an editor (Kind 1) with the given events.
  TfraEditor& MakeEditor(TfraEditor::TEvents events = {}) {
    // Only overwrites the pointer. A test that wants a second frame deletes the first one itself,
    // or the old frame would live on as a child of host.
    frame = new TfraEditor(&host);
    frame->setGeometry(0, 30, 600, 370);
    frame->InitializeEditor(1, subject, events, 3);
    return *frame;
  }
  TfraEditor& MakeViewer() {
    frame = new TfraEditor(&host);
    frame->InitializeViewer(subject);
    return *frame;
  }
  // Runs events until the control was created and its document is ready.
  bool WaitReady() { return QTest::qWaitFor([this] { return frame->IsEditorReady(); }, 5000); }
  // Runs events until nothing more is pending (the control reloads once per load).
  void Settle() {
    // One wait is not enough: the frame can be ready, start its reload and be not ready again. The
    // 20 ms in between let that reload begin, and the second wait sees it through.
    WaitReady();
    QTest::qWait(20);
    WaitReady();
  }
  QAction* Action(const char* name) const { return frame->findChild<QAction*>(name); }
  // The cast holds because the hook from SetUp creates no other kind of control. It returns null
  // when the frame has no control.
  TTextEditHtmlEditor* Control() const { return static_cast<TTextEditHtmlEditor*>(frame->HtmlControl()); }
  // Keys go to the inner QTextEdit as a user's would, at the current caret, so read-only state and
  // change signals take part.
  void Type(const QString& text) {
    Control()->Edit()->setFocus();
    QTest::keyClicks(Control()->Edit(), text);
  }

  std::unique_ptr<TEditorSettingsFile> settingsFile;
  QStringList log;
  // Parent of both the subject box and the frame. Deleting the frame in TearDown removes it from
  // host, so it is not destroyed a second time with it.
  QWidget host;
  QLineEdit* subject;
  TfraEditor* frame = nullptr;
};

const QString kBody = QStringLiteral(
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<html><head><title>Own</title></head>"
    "<body><p>Caf\u00e9 &amp; <b>bold</b></p></body></html>");
// The body as GetMessageBody gives it by default: everything before "<html>" is cut, that is the
// doctype and its line break. It is computed from kBody, which must stay defined above it.
const QString kNormalized = kBody.mid(kBody.indexOf("<html>"));

// Until the first edit the frame answers from the source it was given, not from what the control
// would write, so entities and line breaks survive exactly. One typed letter ends that, and from
// then on the text comes from the control.
TEST_F(EditorFrameTest, ABodySetWhileLoadingComesBackUnchangedUntilTheFirstEdit) {
  int headings = 0;
  TfraEditor::TEvents events;
  events.OnUpdateHeading = [&](QObject*) { ++headings; };
  MakeEditor(events);
  ASSERT_FALSE(frame->IsEditorReady());
  frame->SetHTMLBody(kBody);
  EXPECT_TRUE(frame->HTMLMode());
  EXPECT_EQ(frame->GetMessageBody(false, false), kNormalized);  // before it is shown
  Settle();
  ASSERT_TRUE(frame->IsEditorReady());
  EXPECT_TRUE(frame->IsSourceCached());
  EXPECT_EQ(frame->GetMessageBody(true, false), kNormalized);  // after, byte for byte
  EXPECT_EQ(frame->GetPlainTextBody().trimmed(), QStringLiteral("Caf\u00e9 & bold"));
  EXPECT_TRUE(frame->HasMessageText());
  EXPECT_FALSE(frame->MessageModified());
  // Taken after loading, so that the comparison below counts only heading updates caused by the
  // typing.
  const int before = headings;
  Control()->SetCaretPosition(4, 0);
  Type("X");
  EXPECT_FALSE(frame->IsSourceCached());
  EXPECT_GT(headings, before);
  EXPECT_TRUE(frame->Modified());
  EXPECT_TRUE(frame->MessageModified());
  EXPECT_FALSE(frame->IsBlank());
  const QString edited = frame->GetMessageBody(true, false);
  EXPECT_NE(edited, kNormalized);
  EXPECT_TRUE(frame->GetPlainTextBody().contains("X")) << frame->GetPlainTextBody().toStdString();
}

TEST_F(EditorFrameTest, TheDoctypeRuleBothWays) {
  MakeEditor();
  frame->SetHTMLBody(kBody);
  EXPECT_EQ(frame->GetMessageBody(false, false), kNormalized);
  // The setting changes between two calls without a new load, so GetMessageBody has to look it up
  // each time. GetHTMLSource returns the text as it was set, whatever the setting says.
  settingsFile->Change([](TEditorSettings& s) { s.AddDoctypeToHTMLSource = true; });
  EXPECT_EQ(frame->GetMessageBody(false, false), kBody);
  EXPECT_EQ(frame->GetHTMLSource(), kBody);  // not normalised
}

// The second argument of GetMessageBody asks for a complete document. Only then is the subject put
// in as title, and only if the body has no title yet; kBody keeps its own "Own".
TEST_F(EditorFrameTest, TheSubjectBecomesTheTitleOnlyWithComplete) {
  MakeEditor();
  subject->setText("Subject line");
  frame->SetHTMLBody("<HTML><HEAD></HEAD><BODY><P>x</P></BODY></HTML>");
  Settle();
  EXPECT_FALSE(frame->GetMessageBody(false, false).contains("Subject line"));
  const QString complete = frame->GetMessageBody(false, true);
  EXPECT_TRUE(complete.contains("<title>Subject line</title>", Qt::CaseInsensitive)) << complete.toStdString();
  // A document with a title of its own keeps it.
  frame->SetHTMLBody(kBody);
  Settle();
  EXPECT_FALSE(frame->GetMessageBody(false, true).contains("Subject line"));
}

TEST_F(EditorFrameTest, GetMessageBodyWhileLoadingRaisesOnlyWhenAsked) {
  MakeEditor();
  // Starts loading an empty document, which leaves the frame in HTML mode but not ready for the
  // checks that follow.
  frame->SetHTMLMode(true, false);
  EXPECT_EQ(frame->GetMessageBody(false, false), "");
  // Needed besides the try block below, which checks the message but would pass silently if
  // nothing were thrown.
  EXPECT_THROW(frame->GetMessageBody(true, false), EError);
  try {
    frame->GetMessageBody(true, false);
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "HTML Editor is still loading document");
  }
  Settle();
  // The ready empty document gives an empty text and raises nothing.
  EXPECT_EQ(frame->GetMessageBody(true, false), "");
  EXPECT_FALSE(frame->HasMessageText());
}

TEST_F(EditorFrameTest, APendingCaretOfZeroIsAppliedAndMinusOneMeansNone) {
  MakeEditor();
  frame->SetHTMLBody("<html><body><p>abcdef</p></body></html>");
  frame->SetCaretPosition(0);
  // Moves the caret away from the start first, so that finding it at 0 afterwards is not merely
  // where it had been all along.
  Control()->Edit()->moveCursor(QTextCursor::End);
  Settle();
  EXPECT_EQ(Control()->CaretPosition(), 0);
  // -1: the caret stays where the control put it.
  frame->SetHTMLBody("<html><body><p>abcdef</p></body></html>");
  frame->SetCaretPosition(-1);
  Settle();
  Control()->SetCaretPosition(4, 0);
  frame->SetHTMLBody("<html><body><p>abcdef</p></body></html>");
  Settle();
  EXPECT_EQ(Control()->CaretPosition(), 0);  // the load's own caret, not a pending one
  frame->SetCaretPosition(3);  // ready: at once
  EXPECT_EQ(Control()->CaretPosition(), 3);
}

// In an empty document the signature becomes the content, the caret stays in front of it and the
// message still counts as blank. In a document with text it goes to the end, after "Dear all".
TEST_F(EditorFrameTest, APendingSignatureIntoAnEmptyAndANonEmptyDocument) {
  settingsFile->Change([](TEditorSettings& s) { s.DefaultFontName.clear(); });
  MakeEditor();
  frame->SetHTMLMode(true, false);
  frame->SetPendingSignature("<html><body><p>-- Sig</p></body></html>");
  Settle();
  EXPECT_EQ(Control()->PlainText().trimmed(), "-- Sig");
  EXPECT_EQ(Control()->CaretPosition(), 0);
  EXPECT_TRUE(frame->IsBlank());

  frame->SetHTMLBody("<html><body><p>Dear all</p></body></html>");
  frame->SetPendingSignature("<p>-- Sig</p>");
  Settle();
  const QString text = Control()->PlainText();
  EXPECT_TRUE(text.startsWith("Dear all")) << text.toStdString();
  EXPECT_TRUE(text.trimmed().endsWith("-- Sig")) << text.toStdString();
  EXPECT_FALSE(frame->IsSourceCached());  // the signature changed the body
}

TEST_F(EditorFrameTest, TheDefaultFontsAreAppliedAtTheCaretOnceTheDocumentIsReady) {
  settingsFile->Change([](TEditorSettings& s) {
    s.DefaultFontName = "Courier New";
    s.DefaultFontSize = 14;
  });
  MakeEditor();
  frame->SetHTMLBody("<html><body><p>x</p></body></html>");
  Settle();
  EXPECT_EQ(Control()->FontName(), "Courier New");
  // The size comes back as a step on the HTML scale of 1 to 7, not in points: the 14 from the
  // settings is expected as 4.
  EXPECT_EQ(Control()->FontSize(), 4);
}

TEST_F(EditorFrameTest, ChangesInsideTheIgnoreWindowDoNotMarkTheMessage) {
  // A minute is far longer than the test runs, so the window cannot close by itself between the
  // steps.
  TfraEditor::IgnoreModifiesMs = 60000;
  MakeEditor();
  frame->SetHTMLMode(true, false);
  Settle();
  Type("a");
  // Two flags are at work: Modified follows the edit even inside the window, while MessageModified
  // stays false until a change comes after it.
  EXPECT_TRUE(frame->Modified());
  EXPECT_FALSE(frame->MessageModified());
  // The window over (its timer fires at once), a change counts.
  QTimer* window = frame->findChild<QTimer*>("tmrIgnoreModifies");
  ASSERT_TRUE(window->isActive());
  // Stopping the timer is enough to end the window, so it is the timer's being active that makes
  // changes ignored, not some action at its timeout.
  window->stop();
  Type("b");
  EXPECT_TRUE(frame->MessageModified());
  frame->SetModified(false);
  EXPECT_FALSE(frame->MessageModified());
}

TEST_F(EditorFrameTest, PlainTextChangesMarkTheMessageAtOnce) {
  // The same long window as for HTML, to show that it has no effect on typing in the plain
  // control.
  TfraEditor::IgnoreModifiesMs = 60000;
  MakeEditor();
  EXPECT_FALSE(frame->HTMLMode());
  EXPECT_TRUE(frame->IsBlank());
  frame->TextControl()->setFocus();
  QTest::keyClicks(frame->TextControl(), "hi");
  EXPECT_TRUE(frame->MessageModified());
  EXPECT_FALSE(frame->IsBlank());
  EXPECT_EQ(frame->GetMessageBody(true, false), "hi");
  frame->TextControl()->clear();
  EXPECT_TRUE(frame->IsBlank());
}

TEST_F(EditorFrameTest, AViewerShowsNoHostActionsAndCannotBeEdited) {
  MakeViewer();
  for (const char* name : {"actSend", "actSendHeader", "actSendScheduled", "actSendTestBatch", "actSendTestNonBatch",
                           "actSaveChanges", "actCancelChanges", "actPreview"})
    EXPECT_FALSE(Action(name)->isVisible()) << name;
  EXPECT_TRUE(frame->GetReadOnly());
  frame->SetHTMLBody("<html><body><p>abc</p></body></html>");
  Settle();
  EXPECT_TRUE(Control()->BrowseMode());
  // The keys are really sent to the control; the unchanged "abc" shows that browse mode refuses
  // them.
  Type("zzz");
  EXPECT_EQ(Control()->PlainText().trimmed(), "abc");
  EXPECT_TRUE(frame->TextControl()->isReadOnly());
}

TEST_F(EditorFrameTest, TheEditorShowsTheActionsOfTheEventsGiven) {
  // The start value -1 is none of the codes expected below, so a callback that never ran cannot
  // pass for one that did.
  int sent = -1, closed = -1, previews = 0;
  TfraEditor::TEvents events;
  events.OnSend = [&](QObject*, int mode) { sent = mode; };
  events.OnClose = [&](QObject*, int result) { closed = result; };
  events.OnPreview = [&](QObject*) { ++previews; };
  MakeEditor(events);
  for (const char* name : {"actSend", "actSendHeader", "actSendScheduled", "actSendTestBatch", "actSaveChanges",
                           "actPreview"})
    EXPECT_TRUE(Action(name)->isVisible()) << name;
  // Stays hidden although OnSend is given, so that event alone does not make every send action
  // visible.
  EXPECT_FALSE(Action("actSendTestNonBatch")->isVisible());
  Action("actSendScheduled")->trigger();
  // The action decides the mode handed to OnSend: the scheduled one gives 1 and the test batch
  // gives 2. Both share a single event.
  EXPECT_EQ(sent, 1);
  Action("actSendTestBatch")->trigger();
  EXPECT_EQ(sent, 2);
  Action("actCancelChanges")->trigger();
  EXPECT_EQ(closed, 2);
  Action("actPreview")->trigger();
  EXPECT_EQ(previews, 1);
  // Takes away only the save action; sending remains available.
  frame->SetSaveCloseMode(false);
  EXPECT_FALSE(Action("actSaveChanges")->isVisible());
  EXPECT_TRUE(Action("actSend")->isVisible());
}

TEST_F(EditorFrameTest, KeysReachTheirRoutinesAndCtrlHDoesNothingReadOnly) {
  MakeViewer();
  // A variable and not a constant, because EditorKeyUp takes the key by reference and sets it to 0
  // when it has consumed it, as F7 shows below.
  int key = Qt::Key_H;
  frame->EditorKeyUp(key, Qt::ControlModifier);
  EXPECT_FALSE(log.join("\n").contains("SwitchEditorMode"));
  EXPECT_FALSE(frame->HTMLMode());
  // The viewer is removed before the editor is made, and the pointer is cleared so that it never
  // refers to a deleted frame.
  delete frame;
  frame = nullptr;
  log.clear();
  MakeEditor();
  key = Qt::Key_H;
  frame->EditorKeyUp(key, Qt::ControlModifier);
  EXPECT_TRUE(frame->HTMLMode());  // the switch, with conversion
  EXPECT_TRUE(log.join("\n").contains("_SetHTMLMode: Start, HTML Mode: True")) << log.join("\n").toStdString();
  key = Qt::Key_F7;
  frame->EditorKeyUp(key, Qt::NoModifier);
  EXPECT_EQ(key, 0);  // consumed
  EXPECT_TRUE(log.join("\n").contains("CheckSpelling"));
  Settle();
  QString shown;
  QTimer close;
  // The source dialog is modal, so EditorKeyUp does not return while it is open. The timer runs
  // inside the dialog's own event loop, tries again every 20 ms until a dialog is there, notes its
  // title and closes it.
  QObject::connect(&close, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown = dialog->windowTitle();
      dialog->reject();
    }
  });
  close.start(20);
  key = Qt::Key_E;
  frame->EditorKeyUp(key, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(shown, "Edit HTML Source");
}

TEST_F(EditorFrameTest, CancelAtTheSourcePreservationQuestionLeavesTheSetting) {
  MakeEditor();
  frame->SetHTMLMode(true, false);
  Settle();
  const auto answer = [](QMessageBox::StandardButton button, QString* text) {
    // Queued before the key is sent and run by the message box's event loop once the box is open.
    // Calling it after EditorKeyUp would be too late, since that call waits for the answer.
    QTimer::singleShot(0, [button, text] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box);
      *text = box->text();
      box->button(button)->click();
    });
  };
  QString text;
  answer(QMessageBox::Cancel, &text);
  int key = Qt::Key_D;
  frame->EditorKeyUp(key, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(text, "Source code preservation is enabled.\r\n\r\nKeep it enabled?");
  EXPECT_TRUE(Control()->SourceCodePreservation());
  EXPECT_TRUE(settingsFile->Read().HtmlSourceCodePreservation);
  answer(QMessageBox::No, &text);
  // The key is not set again between the calls, so this shortcut has to leave it unchanged, unlike
  // F7, which sets it to 0.
  frame->EditorKeyUp(key, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_FALSE(Control()->SourceCodePreservation());
  EXPECT_FALSE(settingsFile->Read().HtmlSourceCodePreservation);
  // Now the feature is off and the question is the opposite one. Cancel must again leave things as
  // they are, which here means disabled.
  answer(QMessageBox::Cancel, &text);
  frame->EditorKeyUp(key, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(text, "Source code preservation is DISABLED.\r\n\r\nDo you want to enable it?");
  EXPECT_FALSE(settingsFile->Read().HtmlSourceCodePreservation);
}

// SetZoom also writes the value to the settings file. The second frame shares nothing with the
// first except that file, so finding 150 there proves the way through it.
TEST_F(EditorFrameTest, SetZoomSetsTheDefaultOfALaterFrame) {
  MakeEditor();
  frame->SetHTMLMode(true, false);
  Settle();
  frame->SetZoom(150);
  EXPECT_EQ(frame->GetZoom(), 150);
  EXPECT_EQ(settingsFile->Read().DefaultHtmlZoom, 150);
  delete frame;
  frame = nullptr;
  MakeEditor();
  frame->SetHTMLMode(true, false);
  Settle();
  EXPECT_EQ(frame->GetZoom(), 150);
}

TEST_F(EditorFrameTest, WithoutAFactoryTheFrameReportsTheErrorAndKeepsPlainText) {
  // Undoes the factory from SetUp before the frame is made, because the control is requested
  // during initialisation.
  SetHtmlEditorFactoryHook({});
  // Has to exist before MakeEditor, as the message appears while the frame is being set up.
  MessageRecorder boxes;
  MakeEditor();
  EXPECT_EQ(boxes.texts, QStringList({"HTML editor not available"}));
  EXPECT_EQ(frame->HtmlControl(), nullptr);
  frame->SetHTMLBody("<html><body>x</body></html>");
  // Uses isHidden because host is never shown in this test, and isVisible would be false for any
  // child of it.
  EXPECT_FALSE(frame->TextControl()->isHidden());
  EXPECT_EQ(frame->GetMessageBody(false, false), "<html><body>x</body></html>");  // nothing lost
}

TEST_F(EditorFrameTest, TheFooterTextShowsOnlyWhenSet) {
  MakeEditor();
  // A widget counts as visible only if its parents are, so without this both checks for a hidden
  // footer would pass for the wrong reason.
  host.show();
  QWidget* footer = frame->findChild<QWidget*>("pnlFooterText");
  EXPECT_FALSE(footer->isVisible());
  frame->SetFooterText("Footer");
  EXPECT_TRUE(footer->isVisible());
  frame->SetFooterText("");
  EXPECT_FALSE(footer->isVisible());
}

TEST_F(EditorFrameTest, BackgroundImageAndBasePath) {
  MakeEditor();
  frame->SetHTMLBody("<html><body background=\"tex.jpg\"><p>x</p></body></html>");
  frame->SetHTMLBasePath(Path());
  EXPECT_EQ(frame->GetHTMLBasePath(), Path());  // pending
  Settle();
  // Once loaded, the path comes back with a trailing slash. The relative name "tex.jpg" is then
  // resolved against it, while the full address set next is returned as it stands.
  EXPECT_EQ(frame->GetHTMLBasePath(), IncludeTrailingSlash(Path()));
  EXPECT_EQ(frame->GetBackgroundImage(), IncludeTrailingSlash(Path()) + "tex.jpg");
  frame->SetBackgroundImage("https://example.invalid/a.png");
  EXPECT_EQ(frame->GetBackgroundImage(), "https://example.invalid/a.png");
  EXPECT_FALSE(frame->IsSourceCached());
}

// The encoding menu's item with this caption.
QAction* MenuItem(QMenu& menu, const QString& caption) {
  for (QAction* a : menu.actions())
    if (a->text() == caption) return a;
  return nullptr;
}

// One test for the menu with and without "charsets.ddt": the file lies in the
// program's folder, which parallel test processes share.
TEST_F(EditorFrameTest, TheEncodingMenuWithoutCharsetsFileAndChoosingFromIt) {
  const QString file = IncludeTrailingSlash(GetAppFolder()) + "charsets.ddt";
  // Removes a copy that an earlier aborted run may have left, since the first part depends on the
  // file being absent.
  QFile::remove(file);
  settingsFile->Change([](TEditorSettings& s) { s.AlwaysSpecifyCharSet = false; });
  MakeEditor();
  {
    QMenu menu;
    frame->FillEncodingMenu(&menu);
    // Without the file just the fixed entries remain. ASSERT protects the indexing of the three
    // actions that follows.
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[0]->text(), "Automatic");
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_EQ(menu.actions()[2]->text(), "Default");
    EXPECT_TRUE(menu.actions()[2]->isChecked());
  }
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A line gives a caption and, after "#", the character set. Nothing follows "#" for Default,
    // which fits the empty override expected after choosing it.
    f.write("Default#\n-\nWestern European#iso-8859-1\nCyrillic (KOI8-R)#koi8-r\n");
  }
  frame->SetHTMLBody("<html><body><p>x</p></body></html>");
  Settle();
  QMenu* pop = frame->findChild<QMenu*>("popEncoding");
  const auto choose = [&](const QString& caption) {
    // popup returns at once, unlike exec, so the test can go on to pick an item. The item is
    // looked up afterwards because opening the menu fills it anew, and older actions may be gone.
    pop->popup(QPoint(0, 0));
    QAction* item = MenuItem(*pop, caption);
    ASSERT_TRUE(item) << caption.toStdString();
    pop->setActiveAction(item);
    QTest::keyClick(pop, Qt::Key_Return);
  };
  choose("Cyrillic (KOI8-R)");
  TEditorSettings s = settingsFile->Read();
  EXPECT_FALSE(s.AlwaysSpecifyCharSet);
  EXPECT_EQ(s.OverrideCharSet, "koi8-r");
  // The choice also drives source preservation: koi8-r turns it off, and iso-8859-1 and Default
  // turn it on again below.
  EXPECT_FALSE(s.HtmlSourceCodePreservation);
  EXPECT_EQ(Control()->CharSet(), "koi8-r");
  // The check marks are set when the menu is filled, so it is filled again to see the new choice.
  frame->FillEncodingMenu(pop);
  EXPECT_TRUE(MenuItem(*pop, "Cyrillic (KOI8-R)")->isChecked());
  EXPECT_FALSE(MenuItem(*pop, "Western European")->isChecked());

  choose("Western European");
  s = settingsFile->Read();
  EXPECT_EQ(s.OverrideCharSet, "iso-8859-1");
  EXPECT_TRUE(s.HtmlSourceCodePreservation);
  EXPECT_EQ(frame->GetCharSet(), "iso-8859-1");

  choose("Default");
  s = settingsFile->Read();
  EXPECT_EQ(s.OverrideCharSet, "");
  EXPECT_FALSE(s.AlwaysSpecifyCharSet);
  EXPECT_TRUE(s.HtmlSourceCodePreservation);
  // An empty override does not mean an empty character set in the control: it goes back to its own
  // default.
  EXPECT_EQ(Control()->CharSet(), Control()->DefaultCharSet());

  choose("Automatic");
  s = settingsFile->Read();
  // Automatic is kept as a flag of its own, not as a character set name, and it takes the check
  // mark away from Default.
  EXPECT_TRUE(s.AlwaysSpecifyCharSet);
  frame->FillEncodingMenu(pop);
  EXPECT_TRUE(MenuItem(*pop, "Automatic")->isChecked());
  EXPECT_FALSE(MenuItem(*pop, "Default")->isChecked());
  QFile::remove(file);
}

TEST_F(EditorFrameTest, ACharSetSetWhileLoadingIsAppliedWhenReady) {
  settingsFile->Change([](TEditorSettings& s) { s.OverrideCharSet = "windows-1250"; });
  MakeEditor();
  frame->SetHTMLBody("<html><body><p>x</p></body></html>");
  Settle();
  EXPECT_EQ(Control()->CharSet(), "windows-1250");
  // "-" means that nothing is pending. An empty string could not serve, since that is what the
  // Default choice stores.
  EXPECT_EQ(frame->CharSetState().PendingCharSet, "-");
}

// The text of a PDF file, through pdftotext.
QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {file, "-"});
  // Also reached when the program cannot be started. The marker text contains none of the expected
  // words, so the caller's checks fail and print the reason.
  if (!p.waitForFinished(30000)) return "<pdftotext failed>";
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(EditorFrameTest, PrintWritesTheSubjectAndTheBodyInBothModes) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  MakeEditor();
  subject->setText("Printed subject");
  for (const bool html : {true, false}) {
    if (html) {
      frame->SetHTMLBody("<html><body><p>Body of the <b>message</b></p></body></html>");
      Settle();
    } else {
      // Switches without conversion, so the plain text is set by hand on the next line. This is
      // the same frame that printed HTML in the first round.
      frame->SetHTMLMode(false, false);
      frame->TextControl()->setPlainText("Body of the message");
    }
    QPrinter printer(QPrinter::HighResolution);
    const QString file = Path(html ? "html.pdf" : "text.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    bool done = false, ok = false;
    frame->Print(true, &printer, [&](bool result) { done = true; ok = result; });
    // The result may arrive after Print has returned. The callback refers to done and ok, and the
    // print job uses the printer, all locals of this round, so the loop must not go on before it
    // is finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_TRUE(ok);
    const QString text = PdfText(file);
    EXPECT_TRUE(text.contains("Printed subject")) << html << text.toStdString();
    EXPECT_TRUE(text.contains("Body of the message")) << html << text.toStdString();
  }
}

// The document table on the QTextEdit control.
class TextEditDocumentTest : public ::testing::TestWithParam<int> {};

// The parameter is an index into the case table. Each case gets a new control, so none sees the
// document of another.
TEST_P(TextEditDocumentTest, Operation) {
  QWidget host;
  TTextEditHtmlEditor editor(&host);
  RunHtmlDocumentCase(editor, HtmlDocumentCases()[GetParam()]);
}

// The end of the range is exclusive, so the indexes run from 0 to the table size minus one, and a
// case added to the table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Table, TextEditDocumentTest, ::testing::Range(0, int(HtmlDocumentCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The case name becomes part of the test name, so it must be unique and
                           // made of letters, digits and underscores only, as GoogleTest requires.
                           return std::string(HtmlDocumentCases()[info.param].Name);
                         });

}  // namespace
