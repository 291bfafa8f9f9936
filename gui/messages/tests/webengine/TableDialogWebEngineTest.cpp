/*
 * Creates a table through the properties dialog in the browser-based editor, then opens the dialog
 * again on that table and changes one cell. Handlers queued with OnNextDialog fill in the dialog
 * while the triggered action is still running. After each change the test waits for the editor and
 * checks the HTML source. It also follows the background picture into the embedded pictures, the
 * attachments and the body made ready for sending.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "foundation/tests/TempFolderTest.h"
#include "gui/controls/ColorButton.h"
#include "gui/messages/MessageDialogServices.h"
#include "gui/messages/dlgTableProperties.h"
#include "gui/messages/tests/MessageDialogTestSupport.h"
#include "messages/EditorSettings.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/webengine/WebEngineHtmlEditor.h"
#include "testsupport/EventLoopWait.h"

namespace {

// The attribute has to be set before the application object exists, so it is done while the
// program's static variables are initialized. The comma expression turns a call without a result
// into an initial value.
const bool kSharedContexts = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts), true);

// Uses EXPECT because an ASSERT cannot leave a function that returns a value. A missing widget is
// reported by name and null is returned.
template <class W>
W* Child(QWidget* Dialog, const char* Name) {
  W* w = Dialog->findChild<W*>(QLatin1String(Name));
  EXPECT_NE(w, nullptr) << Name;
  return w;
}

// Holds a shown editor frame on the browser engine with the message dialogs installed. Unexpected
// message boxes are collected and fail the test in TearDown.
class TableDialogWebEngineTest : public TempFolderTest {
protected:
  void SetUp() override {
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      messages << Text;
      // A dialog that stayed open after a message would keep the test waiting in its event loop.
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
      return CautiousAnswer(Buttons);
    });
    QDir().mkpath(Path("Images"));
    settings = std::make_unique<TEditorSettingsFile>(Path("Settings.ini"));
    settings->Change([this](TEditorSettings& s) { s.Images.TemporaryImagesFolder = Path("Images"); });
    // The editor factory and the dialog services are both in place before the frame is built.
    InstallWebEngineHtmlEditor();
    InstallMessageDialogServices();
    TfraEditor::IgnoreModifiesMs = 0;
    host.resize(640, 420);
    auto* layout = new QVBoxLayout(&host);
    subject = new QLineEdit(&host);
    layout->addWidget(subject);
    frame = new TfraEditor(&host);
    layout->addWidget(frame, 1);
    frame->InitializeEditor(1, subject, {}, 3);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }
  void TearDown() override {
    // The frame is deleted before the dialog services and hooks it may use are removed.
    delete frame;
    UninstallMessageDialogServices();
    SetHtmlEditorFactoryHook({});
    SetUserMessageHook({});
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    TfraEditor::IgnoreModifiesMs = 2700;
  }
  // Keeps events running for up to 30 seconds; the result has to be checked, since false means the
  // editor never became ready.
  bool WaitReady() { return qvt::test::WaitInEventLoop([this] { return frame->IsEditorReady(); }, 30000); }
  // Does not wait for the page, so the test calls WaitReady() itself after each action.
  void Trigger(const char* Name) { frame->findChild<QAction*>(QLatin1String(Name))->trigger(); }
  QString Source() const { return frame->HtmlControl()->Source(false); }

  std::unique_ptr<TEditorSettingsFile> settings;
  QWidget host;
  QLineEdit* subject = nullptr;
  TfraEditor* frame = nullptr;
  QStringList messages;  // the boxes shown; a box closes the dialog that asked
};

TEST_F(TableDialogWebEngineTest, ANewTableReadsBackAndItsPropertiesChangeTheCurrentCellOnly) {
  QImage paper(8, 8, QImage::Format_RGB32);
  paper.fill(Qt::lightGray);
  // Saved beside the Images folder, not in it.
  ASSERT_TRUE(paper.save(Path("paper.png")));
  frame->SetHTMLBody("<html><head></head><body><p>Hello</p></body></html>");
  ASSERT_TRUE(WaitReady());
  // Position 5 is the end of "Hello", so the table is inserted after the text.
  frame->HtmlControl()->SetCaretPosition(5, 0);
  ASSERT_TRUE(WaitReady());

  OnNextDialog<TdlgTableProperties>([this](TdlgTableProperties& dialog) {
    TdlgTableProperties* d = &dialog;
    Child<QSpinBox>(d, "EditTableWidth")->setValue(80);
    Child<QSpinBox>(d, "EditBorderWidth")->setValue(2);
    // The characters &, < and > must be escaped in the source and come back unchanged when the
    // dialog reads the caption.
    Child<QLineEdit>(d, "EditCaption")->setText("Prices & <more>");
    Child<QLineEdit>(d, "edtTableBackground")->setText(Path("paper.png"));
    Child<TColorButton>(d, "cmbCellBackgroundColor")->SetColor(QColor(0xFF, 0xFF, 0x00));
    Child<QPushButton>(d, "btnOK")->click();
  });
  Trigger("actNewTable");
  ASSERT_TRUE(WaitReady());
  const QString source = Source();
  // The file name need only contain "paper" and end in .png, so a copy under a longer name matches
  // as well.
  EXPECT_TRUE(source.contains(QRegularExpression("<table width=\"80%\" border=\"2\" background=\"[^\"]*paper[^\"]*\\.png\"")))
      << source.toStdString();
  EXPECT_TRUE(source.contains("<caption>Prices &amp; &lt;more&gt;</caption>")) << source.toStdString();
  // Every cell of the new table gets the colour: 2 rows by 3 columns, the sizes read back below,
  // make 6.
  EXPECT_EQ(source.count("<td bgcolor=\"#FFFF00\">"), 6) << source.toStdString();
  // This marker attribute must not be left in the message.
  EXPECT_FALSE(source.contains("data-qvt-new"));
  // The background picture is one of the message's embedded pictures.
  const QStringList attachments = frame->GetTrueAttachmentsList();
  ASSERT_EQ(frame->EmbeddedImages().size(), 1);
  const QString embedded = frame->EmbeddedImages().first();
  EXPECT_TRUE(QFileInfo(embedded).fileName().contains("paper"));
  // The embedded path is searched for as part of an entry, and exactly one attachment may contain
  // it.
  EXPECT_EQ(attachments.filter(embedded).size(), 1) << attachments.join(", ").toStdString();
  // The body made for sending may not point to local files any more.
  EXPECT_FALSE(frame->PrepareBodyForSending(frame->GetMessageBody(true, false), true).contains("file:"));

  // After the insertion the caret stands in a cell of the new table; that cell is the one changed
  // next.
  ASSERT_TRUE(frame->HtmlControl()->CaretInTableCell());
  OnNextDialog<TdlgTableProperties>([](TdlgTableProperties& dialog) {
    TdlgTableProperties* d = &dialog;
    // With the caret in a cell the dialog also offers the cell page, which the colour change
    // needs.
    EXPECT_TRUE(d->IsCellPageShown());
    EXPECT_EQ(Child<QSpinBox>(d, "EditTableWidth")->value(), 80);
    EXPECT_EQ(Child<QSpinBox>(d, "EditBorderWidth")->value(), 2);
    EXPECT_EQ(Child<QSpinBox>(d, "EditRows")->value(), 2);
    EXPECT_EQ(Child<QSpinBox>(d, "EditCols")->value(), 3);
    EXPECT_EQ(Child<QLineEdit>(d, "EditCaption")->text(), "Prices & <more>");
    EXPECT_EQ(Child<TColorButton>(d, "cmbCellBackgroundColor")->Color(), QColor(0xFF, 0xFF, 0x00));
    Child<TColorButton>(d, "cmbCellBackgroundColor")->SetColor(QColor(0x00, 0x00, 0xFF));
    Child<QPushButton>(d, "btnOK")->click();
  });
  Trigger("actTableProperties");
  ASSERT_TRUE(WaitReady());
  const QString changed = Source();
  // Of the 6 yellow cells one turns blue and 5 stay as they were.
  EXPECT_EQ(changed.count("bgcolor=\"#0000FF\""), 1) << changed.toStdString();
  EXPECT_EQ(changed.count("bgcolor=\"#FFFF00\""), 5) << changed.toStdString();
  // Accepting the dialog again must not lose the table's width and border.
  EXPECT_TRUE(changed.contains("<table width=\"80%\" border=\"2\""));
}

}  // namespace
