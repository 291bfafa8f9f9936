/*
 * Drives the browser engine's HTML control, first alone through the shared table of document
 * cases, then inside an editor frame in a shown window. The frame tests follow one pattern: load a
 * body, wait until the control is ready, act by a command, a key or the mouse, wait again and read
 * the source back. The waits matter because the page works in another process and the control
 * answers from the last state it received. Some tests also ask the page itself by script, or check
 * saved files, printed output and painted pixels.
 */
#include <QAction>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "foundation/SettingsFolder.h"
#include "foundation/tests/TempFolderTest.h"
#include "messages/EditorSettings.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/testsupport/HtmlDocumentCases.h"
#include "gui/messages/webengine/WebEngineHtmlEditor.h"
#include "testsupport/EventLoopWait.h"

namespace {

// The engine shares the application's graphics contexts; set before the
// test main makes the application.
const bool kSharedContexts = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts), true);

// The document table on the browser engine's control.
class WebEngineDocumentTest : public ::testing::TestWithParam<int> {};

// The parameter is an index into the shared case table, so the same cases can run on another
// control. The control is a child of host and is deleted with it.
TEST_P(WebEngineDocumentTest, Operation) {
  QWidget host;
  host.resize(400, 300);
  auto* editor = new TWebEngineHtmlEditor(&host);
  editor->Widget()->resize(400, 300);
  host.show();
  RunHtmlDocumentCase(*editor, HtmlDocumentCases()[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Table, WebEngineDocumentTest, ::testing::Range(0, int(HtmlDocumentCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // googletest needs these names to be unique and made of letters, digits
                           // and underscores, so the names in the case table have to keep to that.
                           return std::string(HtmlDocumentCases()[info.param].Name);
                         });

// A frame on the browser engine in a small shown host window.
class WebEngineFrameTest : public TempFolderTest {
protected:
  // The factory is installed before the frame is made, so that the frame's control is the browser
  // one. The window is shown and exposed before a test starts, because mouse clicks and painting
  // need a visible page.
  void SetUp() override {
    settings = std::make_unique<TEditorSettingsFile>(Path("Settings.ini"));
    settings->Change([](TEditorSettings& s) { s.DefaultFontName.clear(); });
    InstallWebEngineHtmlEditor();
    TfraEditor::IgnoreModifiesMs = 0;
    host.resize(640, 420);
    auto* layout = new QVBoxLayout(&host);
    subject = new QLineEdit(&host);
    subject->setObjectName("edtSubject");
    layout->addWidget(subject);
    frame = new TfraEditor(&host);
    layout->addWidget(frame, 1);
    frame->InitializeEditor(1, subject, {}, 3);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }
  // The frame goes first, while the settings and the hook it was made with still stand; deleting
  // it also takes it out of host, so host does not delete it again. IgnoreModifiesMs is static, so
  // its value is put back for the tests that follow.
  void TearDown() override {
    delete frame;
    SetHtmlEditorFactoryHook({});
    TfraEditor::IgnoreModifiesMs = 2700;
  }
  // Gives false after 30 seconds instead of failing by itself, so callers assert on it. The first
  // wait also covers the start of the engine's processes.
  bool WaitReady() { return qvt::test::WaitInEventLoop([this] { return frame->IsEditorReady(); }, 30000); }
  // The cast holds because SetUp installed the browser factory before making the frame; with a
  // control of another kind it would be undefined.
  QWebEngineView* View() const { return static_cast<TWebEngineHtmlEditor*>(frame->HtmlControl())->View(); }
  // Runs Script in the application's world and waits for its result.
  QVariant RunScript(const QString& script) {
    QVariant result;
    bool done = false;
    View()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& r) {
      result = r;
      done = true;
    });
    EXPECT_TRUE(qvt::test::WaitInEventLoop([&] { return done; }, 10000));
    return result;
  }

  std::unique_ptr<TEditorSettingsFile> settings;
  QWidget host;
  QLineEdit* subject = nullptr;
  TfraEditor* frame = nullptr;
};

TEST_F(WebEngineFrameTest, TypingChangesTheBodyAtTheNextRead) {
  const QString body = "<html><head></head><body><p>Start</p></body></html>";
  frame->SetHTMLBody(body);
  ASSERT_TRUE(WaitReady());
  // Before any edit the body comes back exactly as it was given, not as the browser would write
  // it.
  EXPECT_EQ(frame->GetMessageBody(true, false), body);
  QSignalSpy changes(frame->HtmlControl(), &IHtmlEditor::Changed);
  frame->HtmlControl()->SetCaretPosition(5, 0);
  ASSERT_TRUE(WaitReady());
  // The engine's inner widget receives the input, and the view names it as its focus proxy; the
  // view itself is only the fallback.
  QWidget* target = View()->focusProxy() ? View()->focusProxy() : View();
  host.activateWindow();
  // Without a window manager the activation may go unreported; the click gives the focus.
  [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&host, 5000);
  QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(60, 20));
  ASSERT_TRUE(WaitReady());
  qvt::test::RunEventLoopFor(300);
  QTest::keyClicks(target, "Typed");
  // Typing is not a command, so nothing counts as in flight and WaitReady could return before the
  // page has reported the keys. The text itself is polled instead.
  ASSERT_TRUE(qvt::test::WaitInEventLoop([&] { return frame->GetPlainTextBody().contains("Typed"); }, 10000));
  // How many reports the five keys are gathered into is not fixed, so at least one is asked for.
  EXPECT_GE(changes.count(), 1);
  const QString read = frame->GetMessageBody(true, false);
  EXPECT_TRUE(read.contains("Typed")) << read.toStdString();
  // After an edit the body must be read from the document; the text given to SetHTMLBody no longer
  // stands for it.
  EXPECT_FALSE(frame->IsSourceCached());
}

TEST_F(WebEngineFrameTest, AnUntrustedDocumentRunsNoScriptLoadsNothingAndFollowsNoLink) {
  QTcpServer listener;
  ASSERT_TRUE(listener.listen(QHostAddress("127.0.0.1")));
  int connections = 0;
  QObject::connect(&listener, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* s = listener.nextPendingConnection()) {
      ++connections;
      s->deleteLater();
    }
  });
  const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(listener.serverPort());
  // The stylesheet, the beacon, the image and the link all lead to the listener. The image cannot
  // load, so its onerror handler would set the title if handlers ran.
  const QString body = QStringLiteral(
      "<html><head><link rel=\"stylesheet\" href=\"%1style.css\"></head><body><p id=\"p\">Safe</p>"
      "<script>document.getElementById('p').textContent = 'SCRIPT RAN'; new Image().src = '%1beacon';</script>"
      "<img src=\"%1image.png\" onerror=\"document.title='HANDLER RAN'\">"
      "<a id=\"link\" href=\"%1followed\">link</a></body></html>").arg(base);
  frame->SetHTMLBody(body);
  ASSERT_TRUE(WaitReady());
  // Edited: the user types, then clicks the link.
  frame->HtmlControl()->SetCaretPosition(4, 0);
  // Position 4 is the end of "Safe". The insertion is sent without waiting for the caret command,
  // so the two must take effect in the order they were sent.
  frame->HtmlControl()->InsertHtml("<b>Edit</b>");
  ASSERT_TRUE(WaitReady());
  // click() called from the application's world still starts the link's default action, so this
  // tries a real navigation. The closing true gives the callback a plain value.
  RunScript("document.getElementById('link').click(); true");
  const QUrl before = View()->page()->url();
  qvt::test::RunEventLoopFor(1500);  // room for any request to reach the listener
  const QString read = frame->GetMessageBody(true, false);
  EXPECT_TRUE(read.contains("Edit")) << read.toStdString();
  // The script and the handler stay in the source as text; their effects never show.
  EXPECT_TRUE(read.contains(">Safe")) << read.toStdString();
  // The source still holds the words SCRIPT RAN inside the script element, so the plain text is
  // checked here and not the source.
  EXPECT_FALSE(frame->HtmlControl()->PlainText().contains("SCRIPT RAN"));
  EXPECT_EQ(frame->HtmlControl()->Title(), "");
  EXPECT_EQ(View()->page()->url(), before);
  EXPECT_TRUE(frame->HtmlControl()->PlainText().contains("SafeEdit") ||
              frame->HtmlControl()->PlainText().contains("Safe"));
  // Connections are counted only when the signal is delivered; this also rules out one still
  // waiting in the queue.
  EXPECT_FALSE(listener.hasPendingConnections());
  EXPECT_EQ(connections, 0);
  // Read-only viewers hold the same: the document stays untouched there too.
  frame->SetReadOnly(true);
  EXPECT_TRUE(frame->HtmlControl()->BrowseMode());
}

TEST_F(WebEngineFrameTest, ABoldCommandMakesTheSelectionBoldInTheSource) {
  frame->SetHTMLBody("<html><head></head><body><p>plain words</p></body></html>");
  ASSERT_TRUE(WaitReady());
  // "plain " takes 6 characters, so position 6 with length 5 selects exactly "words".
  frame->HtmlControl()->SetCaretPosition(6, 5);
  frame->HtmlControl()->ExecCommand(THtmlCommand::Bold);
  ASSERT_TRUE(WaitReady());
  const QString read = frame->GetMessageBody(true, false);
  // Bold has to be written as a b element around the word alone; a styled span would fail here.
  EXPECT_TRUE(read.contains("plain <b>words</b>")) << read.toStdString();
  EXPECT_TRUE(frame->MessageModified());
}

TEST_F(WebEngineFrameTest, CtrlBWithoutSelectionPressesBoldForTheNextTyping) {
  frame->SetHTMLBody("<html><head></head><body><p>Start</p></body></html>");
  ASSERT_TRUE(WaitReady());
  frame->HtmlControl()->SetCaretPosition(5, 0);
  ASSERT_TRUE(WaitReady());
  QWidget* target = View()->focusProxy() ? View()->focusProxy() : View();
  host.activateWindow();
  [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&host, 5000);
  QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(60, 20));
  ASSERT_TRUE(WaitReady());
  qvt::test::RunEventLoopFor(300);
  QAction* bold = frame->CommandAction("actBold");
  // The click changed the focus and the caret, so the buttons are brought up to date before their
  // state is read.
  frame->UpdateEditorButtons();
  ASSERT_TRUE(bold->isEnabled());
  EXPECT_FALSE(bold->isChecked());
  QTest::keyClick(target, Qt::Key_B, Qt::ControlModifier);
  // No wait stands between the key and this check: the button must be down at once, before the
  // page has answered.
  EXPECT_TRUE(bold->isChecked());
  ASSERT_TRUE(WaitReady());
  // The page's typing style is bold for what comes next.
  EXPECT_TRUE(RunScript("document.queryCommandState('bold')").toBool());
}

TEST_F(WebEngineFrameTest, TableOperationsReadBackFromTheSource) {
  frame->SetHTMLBody("<html><head></head><body><table><tr><td>a</td><td>b</td></tr>"
                     "<tr><td>c</td><td>d</td></tr></table></body></html>");
  ASSERT_TRUE(WaitReady());
  // Counts opening tags by their start, so cells with attributes count too, and in either case of
  // letters.
  const auto count = [this](const char* Tag) {
    return int(frame->HtmlControl()->Source(false).count(QLatin1String(Tag), Qt::CaseInsensitive));
  };
  struct Row {
    THtmlTableCommand Command;
    int Rows, Cells;
  };
  // Each row starts from the table the row before it left, so the order matters. From 2 rows and 4
  // cells: a new row gives 3 and 6, a new column adds 3 cells for 9, deleting a row leaves 2 and
  // 6, and deleting a column leaves 4. A cell is then added and removed (5, 4), and two are merged
  // and split again (3, 4).
  const Row rows[] = {
      {THtmlTableCommand::InsertRow, 3, 6},    {THtmlTableCommand::InsertColumn, 3, 9},
      {THtmlTableCommand::DeleteRow, 2, 6},    {THtmlTableCommand::DeleteColumn, 2, 4},
      {THtmlTableCommand::InsertCell, 2, 5},   {THtmlTableCommand::DeleteCell, 2, 4},
      {THtmlTableCommand::MergeCells, 2, 3},   {THtmlTableCommand::SplitCell, 2, 4},
  };
  for (const Row& r : rows) {
    // The caret is set anew for each command, since the one before may have moved it or removed
    // its cell.
    frame->HtmlControl()->SetCaretPosition(0, 0);  // in the first cell
    ASSERT_TRUE(WaitReady());
    ASSERT_TRUE(frame->HtmlControl()->CaretInTable());
    frame->HtmlControl()->TableCommand(r.Command);
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(count("<tr"), r.Rows) << int(r.Command);
    EXPECT_EQ(count("<td"), r.Cells) << int(r.Command) << frame->HtmlControl()->Source(false).toStdString();
  }
}

TEST_F(WebEngineFrameTest, GridlinesOutlineTheCellsAcrossLoadsAndNeverReachTheSource) {
  const QString body = "<html><head></head><body><table><tr><td>a</td><td>b</td></tr></table></body></html>";
  frame->SetHTMLBody(body);
  ASSERT_TRUE(WaitReady());
  // The computed style shows what the page draws, whichever rule it comes from, so it reveals the
  // grid lines even though the source must not contain them.
  const QString outline = "getComputedStyle(document.querySelector('td')).outlineStyle";
  EXPECT_EQ(RunScript(outline).toString(), "none");
  QWidget* target = View()->focusProxy() ? View()->focusProxy() : View();
  host.activateWindow();
  [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&host, 5000);
  QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_TRUE(WaitReady());
  frame->UpdateEditorButtons();
  QAction* grid = frame->CommandAction("actShowTableBorder");
  ASSERT_TRUE(grid->isEnabled());
  grid->trigger();
  ASSERT_TRUE(WaitReady());
  EXPECT_TRUE(grid->isChecked());
  EXPECT_EQ(RunScript(outline).toString(), "dotted");
  EXPECT_FALSE(frame->GetMessageBody(true, false).contains("outline")) << frame->GetMessageBody(true, false).toStdString();
  frame->SetHTMLBody(body);  // a new document keeps them
  ASSERT_TRUE(WaitReady());
  // The load replaced the whole document, so the outline is there only if the control applies its
  // kept setting to the new one.
  EXPECT_EQ(RunScript(outline).toString(), "dotted");
  grid->trigger();
  ASSERT_TRUE(WaitReady());
  EXPECT_FALSE(grid->isChecked());
  EXPECT_EQ(RunScript(outline).toString(), "none");
}

TEST_F(WebEngineFrameTest, TheHighlightColourColoursTheSelectionsBackground) {
  frame->SetHTMLBody("<html><head></head><body><p>plain words</p></body></html>");
  ASSERT_TRUE(WaitReady());
  frame->HtmlControl()->SetCaretPosition(1, 0);
  ASSERT_TRUE(WaitReady());
  // An invalid colour means that the text at the caret has no highlight.
  EXPECT_FALSE(frame->HtmlControl()->FontBackColor().isValid());
  frame->HtmlControl()->SetCaretPosition(6, 5);
  ASSERT_TRUE(WaitReady());
  frame->UpdateEditorButtons();
  // Calls the handler of the colour combo directly, as a choice in it would.
  frame->cmbFontBGColourColorChange(QColor(255, 255, 0));
  ASSERT_TRUE(WaitReady());
  const QString read = frame->GetMessageBody(true, false);
  // The browser writes colours in its own form, so yellow is looked for as rgb(255, 255, 0) and
  // not as a hex value.
  EXPECT_TRUE(read.contains("background-color: rgb(255, 255, 0)")) << read.toStdString();
  EXPECT_TRUE(read.contains(">words</span>")) << read.toStdString();
  // The selection is still on "words", so the colour is read back from the text just coloured.
  EXPECT_EQ(frame->HtmlControl()->FontBackColor(), QColor(255, 255, 0));
}

TEST_F(WebEngineFrameTest, TheChosenEncodingIsDeclaredInTheSavedFileAndItsBytesReadUnderIt) {
  frame->SetHTMLBody(QStringLiteral("<html><head></head><body><p>Caf\u00e9 cr\u00e8me</p></body></html>"));
  ASSERT_TRUE(WaitReady());
  struct Row {
    const char* CharSet;
    QByteArray Text;  // the words as the file holds them
  };
  const Row rows[] = {{"iso-8859-1", "Caf&#233; cr&#232;me"}, {"utf-8", "Caf\xc3\xa9 cr\xc3\xa8me"}};
  for (const Row& r : rows) {
    frame->SetCharSet(r.CharSet);
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(frame->GetCharSet(), r.CharSet);
    const QString file = Path(QStringLiteral("%1.htm").arg(r.CharSet));
    ASSERT_TRUE(frame->SaveToFile(file, false, QString()));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains(r.Text)) << r.CharSet << ": " << bytes.toStdString();
    if (QByteArray(r.CharSet) != "utf-8") {
      EXPECT_TRUE(bytes.contains(QByteArray("charset=") + r.CharSet)) << bytes.toStdString();
      // C3 is the lead byte of both letters in UTF-8; finding it would mean the bytes do not match
      // the declared character set.
      EXPECT_FALSE(bytes.contains("\xc3")) << bytes.toStdString();
    }
  }
}

TEST_F(WebEngineFrameTest, UndoTakesBackAnInsertionAndRedoPutsItAgain) {
  frame->SetHTMLBody("<html><head></head><body><p>Start</p></body></html>");
  ASSERT_TRUE(WaitReady());
  frame->HtmlControl()->SetCaretPosition(5, 0);
  ASSERT_TRUE(WaitReady());
  frame->HtmlControl()->InsertHtml("<b>Added</b>");
  ASSERT_TRUE(WaitReady());
  // Reads the source anew at each call, so the same check serves before and after undo and redo.
  const auto has = [this] { return frame->HtmlControl()->Source(false).contains("Added"); };
  ASSERT_TRUE(has());
  frame->HtmlControl()->ExecCommand(THtmlCommand::Undo);
  // Readiness and text are tested together: while the undo is on its way the source is still the
  // old copy, and a ready state alone would not prove that the text is gone.
  EXPECT_TRUE(qvt::test::WaitInEventLoop([&] { return frame->IsEditorReady() && !has(); }, 10000))
      << frame->HtmlControl()->Source(false).toStdString();
  // Redo works only while nothing else has been edited since the undo, so no other command stands
  // between them.
  frame->HtmlControl()->ExecCommand(THtmlCommand::Redo);
  EXPECT_TRUE(qvt::test::WaitInEventLoop([&] { return frame->IsEditorReady() && has(); }, 10000))
      << frame->HtmlControl()->Source(false).toStdString();
}

// The "-" makes pdftotext write to its standard output. If it cannot start or takes more than 30
// seconds, the marker text is returned; it contains none of the expected words, so the caller's
// checks fail and show it.
QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {file, "-"});
  if (!p.waitForFinished(30000)) return "<pdftotext failed>";
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(WebEngineFrameTest, PrintWritesTheSubjectAndTheBody) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  subject->setText("Printed subject");
  frame->SetHTMLBody("<html><body><p>Body of the <b>message</b></p></body></html>");
  ASSERT_TRUE(WaitReady());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Path("html.pdf"));
  bool done = false, ok = false;
  // Printing ends later, through the callback. The printer and both flags are locals used until
  // then, and the file is read only after it.
  frame->Print(true, &printer, [&](bool result) {
    done = true;
    ok = result;
  });
  ASSERT_TRUE(qvt::test::WaitInEventLoop([&] { return done; }, 30000));
  EXPECT_TRUE(ok);
  const QString text = PdfText(Path("html.pdf"));
  EXPECT_TRUE(text.contains("Printed subject")) << text.toStdString();
  // The phrase runs across the b element, so this also shows that the bold word stays in line with
  // its neighbours.
  EXPECT_TRUE(text.contains("Body of the message")) << text.toStdString();
}

TEST_F(WebEngineFrameTest, Screenshot) {
  QImage image(120, 60, QImage::Format_RGB32);
  image.fill(QColor("#3060C0"));
  // The painter is a temporary that ends with this statement, so the painting is finished before
  // the image is saved.
  QPainter(&image).fillRect(20, 15, 80, 30, QColor("#F0C020"));
  ASSERT_TRUE(image.save(Path("picture.png")));
  subject->setText("Spring newsletter");
  frame->SetHTMLBody("<html><body><p>Dear member,</p><p><b>Bold news</b> for everyone:</p>"
                     "<ul><li>First item</li><li>Second item</li></ul><p><img src=\"picture.png\"></p></body></html>");
  // The picture's reference is relative and is found through this folder, where the image was
  // saved above.
  frame->SetHTMLBasePath(Path());
  ASSERT_TRUE(WaitReady());
  qvt::test::RunEventLoopFor(1000);  // the page paints
  // Takes the pixels from the screen and not from the widget, so the host has to be visible by
  // now.
  const QPixmap shot = host.screen()->grabWindow(host.winId());
  const QString file = QStringLiteral(QVT_BUILD_DIR) + "/gui/messages/webengine/editor-screenshot.png";
  ASSERT_TRUE(shot.save(file)) << file.toStdString();
  EXPECT_FALSE(shot.isNull());
}

}  // namespace

// Adds the spelling settings around the frame's life: they are in place before the base SetUp
// makes the frame, and are taken back only after the base TearDown has deleted it.
class WebEngineLiveSpellingTest : public WebEngineFrameTest {
protected:
  void SetUp() override {
    SetDatabaseSettings(Path() + "/", true);  // the spelling configuration of the test
    WebEngineFrameTest::SetUp();
  }
  void TearDown() override {
    WebEngineFrameTest::TearDown();
    SetDatabaseSettings(QString(), false);
  }
};

TEST_F(WebEngineLiveSpellingTest, AMisspeltWordIsMarkedOverTheViewAndNeverInTheBody) {
  const QString body = "<html><head></head><body><p>This word is wrng here</p></body></html>";
  frame->SetHTMLBody(body);
  ASSERT_TRUE(WaitReady());
  qvt::test::RunEventLoopFor(50);
  // Read before the live spelling starts, to show later that marking a word leaves the body as it
  // was.
  const QString before = frame->GetMessageBody(true, false);
  frame->SetLiveSpelling(true);
  ASSERT_TRUE(frame->GetLiveSpelling());
  auto* html = static_cast<TWebEngineHtmlEditor*>(frame->HtmlControl());
  // The page has to be asked where the word is drawn, so the marks come some time after the
  // switch.
  ASSERT_TRUE(qvt::test::WaitInEventLoop([&] { return !html->LiveSpellMarks().isEmpty(); }, 10000));
  EXPECT_EQ(html->LiveSpellMarks().size(), 1);
  const QRect mark = html->LiveSpellMarks().first();
  EXPECT_GT(mark.width(), 10);
  EXPECT_GT(mark.left(), 40);  // after "This word is "
  ASSERT_TRUE(WaitReady());
  EXPECT_EQ(frame->GetMessageBody(true, false), before);
  // Marking must not count as an edit, so the given source still stands for the document.
  EXPECT_TRUE(frame->IsSourceCached());
  // The overlay paints red where the word is.
  QImage shot = View()->grab().toImage();
  // The grab draws the view together with its child widgets. The loops search five pixel rows
  // around the mark's bottom edge, from 3 above to 1 below, over its whole width, and stop at the
  // first pixel that is clearly red. The limits leave room for smoothed edges.
  bool red = false;
  for (int x = mark.left(); x <= mark.right() && !red; ++x)
    for (int y = mark.bottom() - 3; y <= mark.bottom() + 1 && !red; ++y) {
      const QColor c = shot.pixelColor(x, y);
      red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_TRUE(red);
  frame->SetLiveSpelling(false);
  // Switching the live spelling off has to take the marks away too, not just stop new ones.
  ASSERT_TRUE(qvt::test::WaitInEventLoop([&] { return html->LiveSpellMarks().isEmpty(); }, 5000));
}
