/*
 * Drives the editor frame through format switches, custom plain bodies, signatures, clipboard
 * pastes and the two ways of editing the source. A test usually loads a document with Show, queues
 * replies in answers, calls the frame, and then compares the questions collected in asked with the
 * text from Source or the plain control. Loading goes on after a setter returns, so Settle has to
 * run before a new HTML body is read. Handlers for modal dialogs are registered before the call
 * that opens them, because that call returns only after the dialog has closed. The sending
 * profiles, the signature hook and the temp folder override live outside the fixture, so the tests
 * that set them also reset them.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>

#include "foundation/IniFile.h"
#include "foundation/ProgramSettings.h"
#include "gui/dialogs/dlgEditText.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/tests/EditorWorkFixture.h"
#include "platform/SpecialFolders.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"

namespace {

// Only the beginning of the question, compared with startsWith, so the words after it may change
// without breaking the test.
const char* kLose = "If you change to Plain Text you will lose all";

using EditorFormatTest = EditorWorkTest;

// The same switch is tried twice on one document: No must leave mode and source as they were, and
// Yes must convert. The second half relies on the refusal having lost nothing.
TEST_F(EditorFormatTest, LeavingHtmlWithTextAsksFirstAndNoKeepsTheHtml) {
  Show("<html><body><p>Dear members</p></body></html>");
  answers = {TMessageAnswer::No};
  frame->SwitchEditorMode();
  // ASSERT rather than EXPECT, because asked[0] on the next line would index an empty list if no
  // question came.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].startsWith(kLose));
  EXPECT_TRUE(frame->HTMLMode());
  EXPECT_TRUE(Source().contains("Dear members"));
  answers = {TMessageAnswer::Yes};
  frame->SwitchEditorMode();
  EXPECT_FALSE(frame->HTMLMode());
  EXPECT_EQ(frame->TextControl()->toPlainText().trimmed(), "Dear members");
  // Back to HTML: the plain text becomes paragraphs and the plain editor is emptied.
  frame->SwitchEditorMode();
  Settle();
  EXPECT_TRUE(frame->HTMLMode());
  EXPECT_TRUE(frame->GetPlainTextBody().contains("Dear members"));
  EXPECT_TRUE(frame->TextControl()->toPlainText().isEmpty());
}

// Both halves make the same call. With no text there is nothing to lose and so no question; with a
// custom body that text wins over the one derived from the HTML, so "The HTML words" must not
// appear.
TEST_F(EditorFormatTest, AnEmptyBodyAsksNothingAndACustomPlainBodyIsShown) {
  Show("<html><body></body></html>");
  frame->_SetHTMLMode(false, true);
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_FALSE(frame->HTMLMode());
  Show("<html><body><p>The HTML words</p></body></html>");
  frame->SetCustomPlainTextBody("The custom words");
  EXPECT_TRUE(frame->HasCustomPlainTextBody());
  answers = {TMessageAnswer::Yes};
  frame->_SetHTMLMode(false, true);
  EXPECT_EQ(frame->TextControl()->toPlainText(), "The custom words");
  EXPECT_FALSE(frame->HasCustomPlainTextBody());  // only in HTML mode
}

TEST_F(EditorFormatTest, AnEmptyCustomBodyStillCountsAsSet) {
  Show("<html><body><p>x</p></body></html>");
  frame->SetCustomizedPlainText(true);
  // A single space stands for "set but empty". That keeps a custom body without words apart from
  // no custom body at all, which is what HasCustomPlainTextBody reports.
  EXPECT_EQ(frame->CustomPlainText(), " ");
  EXPECT_TRUE(frame->HasCustomPlainTextBody());
  frame->SetCustomizedPlainText(false);
  EXPECT_FALSE(frame->HasCustomPlainTextBody());
}

TEST_F(EditorFormatTest, TheFormatActionsStoreTheSetting) {
  Show("<html><body></body></html>");
  frame->findChild<QAction*>("actPlainText")->trigger();
  EXPECT_FALSE(settingsFile->Read().MessageFormatHTML);
  EXPECT_FALSE(frame->HTMLMode());
  // Reads the file itself rather than going through the settings object, which pins down the
  // stored spelling. The fallback "?" makes a missing key fail instead of passing for a value.
  TIniFile ini(Path("Settings.ini"));
  EXPECT_EQ(ini.ReadString("Settings", "MessageFormatHTML", "?"), "False");
  frame->findChild<QAction*>("actRichText")->trigger();
  EXPECT_TRUE(settingsFile->Read().MessageFormatHTML);
  EXPECT_TRUE(frame->HTMLMode());
}

TEST_F(EditorFormatTest, AnHtmlSignatureReplacingAllWhileLoadingIsDropped) {
  settingsFile->Change([](TEditorSettings& s) { s.DefaultFontName.clear(); });
  TSendingSignature signature;
  signature.HTMLSignature = "<p>Regards, the Club</p>";
  signature.PlainSignature = "Regards, the Club";
  frame->SetHTMLBody("<html><body><p>Body text</p></body></html>");
  // The first insertion must happen during loading. If the frame were already ready, it would
  // replace the document and the check for a dropped signature would test nothing.
  ASSERT_FALSE(frame->IsEditorReady());
  // With true the signature replaces the whole document. During loading such a request is dropped,
  // not kept for later, so "Regards" is still absent after Settle.
  frame->InsertSignature(signature, true);
  Settle();
  EXPECT_FALSE(frame->GetPlainTextBody().contains("Regards")) << frame->GetPlainTextBody().toStdString();
  frame->InsertSignature(signature, true);  // ready: the whole document
  Settle();
  EXPECT_FALSE(frame->GetPlainTextBody().contains("Body text"));
  EXPECT_TRUE(frame->GetPlainTextBody().contains("Regards, the Club"));
  frame->SetPlainTextBody("Plain body");
  // With false the existing text stays and the signature is added to it, so both strings must be
  // found.
  frame->InsertSignature(signature, false);
  EXPECT_TRUE(frame->TextControl()->toPlainText().contains("Regards, the Club"));
  EXPECT_TRUE(frame->TextControl()->toPlainText().contains("Plain body"));
}

TEST_F(EditorFormatTest, TheCustomPlainBodyDialogOnlyForTheSmtpMethods) {
  // The cache is cleared after the file name changes, so that profiles read earlier are not taken
  // for those of this test's folder.
  SendingProfiles().FileName = Path("Accounts.ini");
  SendingProfiles().ClearCache();
  const auto profileOf = [](quint8 method) {
    TSendingProfile p;
    p.Clear();
    p.SendingMethod = method;
    // EXPECT is needed here, since ASSERT returns without a value and would not compile in a
    // lambda that returns the ID.
    EXPECT_TRUE(SendingProfiles().SaveChangesToProfile(p));
    return p.ID;
  };
  const int smtp = profileOf(4), other = profileOf(1);
  int chosen = smtp;
  // Captures chosen by reference, so assigning another ID further down switches the profile
  // without handing the events over again.
  events.OnGetProfile = [&chosen](QObject*, QString& profile, QString&, bool&) { profile = QString::number(chosen); };
  // Initialises the frame with the events that now include OnGetProfile, through which it learns
  // the profile in use.
  frame->InitializeEditor(1, subject, events, 3);
  Show("<html><body><p>Derived text</p></body></html>");
  QString shown;
  OnDialog<TdlgEditText>([&shown](TdlgEditText* dialog) {
    shown = dialog->findChild<QPlainTextEdit*>("memText")->toPlainText();
    EXPECT_EQ(dialog->windowTitle(), "Edit Plain Text Body");
    // The override box is ticked as well as the text replaced; after OK the typed text is what
    // CustomPlainText returns.
    dialog->findChild<QCheckBox*>("chkOverride")->setChecked(true);
    dialog->findChild<QPlainTextEdit*>("memText")->setPlainText("Own plain text");
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  frame->actEditPlainText();
  EXPECT_EQ(shown.trimmed(), "Derived text");
  EXPECT_EQ(frame->CustomPlainText(), "Own plain text");
  EXPECT_TRUE(asked.isEmpty());
  // With the profile of method 1 the same action shows a message instead of the dialog. The list
  // was empty just before, so the single entry in asked belongs to this call.
  chosen = other;
  frame->actEditPlainText();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].startsWith("Support for custom plain text bodies is only supported by the SMTP"));
  // The profile store is shared by the whole process. Without this a later test would go on using
  // accounts from this test's temporary folder.
  SendingProfiles().FileName.clear();
  SendingProfiles().ClearCache();
}

TEST_F(EditorFormatTest, TheSignatureMenuListsTheSignaturesAndInsertsTheChosenOne) {
  SendingProfiles().FileName = Path("Accounts.ini");
  SendingProfiles().ClearCache();
  const int id = SendingProfiles().AddSignatureText("Club", "Plain sig", "<p>Html sig</p>");
  ASSERT_GT(id, 0);
  frame->SetPlainTextBody("Body");
  QMenu* menu = frame->SignatureMenu();
  // The menu is filled when it is about to show, so emitting the signal by hand builds the entries
  // without opening a popup.
  emit menu->aboutToShow();
  QStringList texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text();
  EXPECT_EQ(texts, QStringList({"Club", "New Signature...", "Edit Signatures..."}));
  menu->actions().first()->trigger();
  EXPECT_TRUE(frame->TextControl()->toPlainText().contains("Plain sig"));
  // The list dialog inserts nothing; a new signature is inserted once saved.
  frame->SignatureMenuClick(-2);
  EXPECT_EQ(frame->TextControl()->toPlainText().count("Plain sig"), 1);
  // The hook takes the place of the signature editor and returns the ID of the signature that was
  // saved. Here it is the existing one, so "Plain sig" is inserted again and the count goes from 1
  // to 2.
  SetEditSendingSignatureHook([id](int) { return id; });
  frame->SignatureMenuClick(-1);
  SetEditSendingSignatureHook({});
  EXPECT_EQ(frame->TextControl()->toPlainText().count("Plain sig"), 2);
  SendingProfiles().FileName.clear();
  SendingProfiles().ClearCache();
}

using EditorPasteTest = EditorWorkTest;

// The count of pastes matters: if both the frame and the text control handled the key, the words
// would appear twice. Shift+Insert then pastes at the caret left by the first paste, so exactly
// one more copy follows.
TEST_F(EditorPasteTest, CtrlVInThePlainEditorPastesOnceThroughPasteText) {
  frame->SetPlainTextBody("Start ");
  host.show();
  frame->TextControl()->setFocus();
  frame->TextControl()->moveCursor(QTextCursor::End);
  QApplication::clipboard()->setText("pasted words");
  QTest::keyClick(frame->TextControl(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(frame->TextControl()->toPlainText(), "Start pasted words");
  QTest::keyClick(frame->TextControl(), Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(frame->TextControl()->toPlainText(), "Start pasted wordspasted words");
}

// The result tells whether the paste has been dealt with. No gives false and leaves the text to
// others, Cancel gives true with the body untouched, and Yes gives true with the body replaced.
TEST_F(EditorPasteTest, AnHtmlBodyOnTheClipboardAsksToReplaceAndEachAnswerDoesItsPart) {
  Show("<html><body><p>Mine</p></body></html>");
  // Leading blanks and an upper-case tag check that the markup is recognised without depending on
  // its position at the very start or on its case.
  const QString pasted = QString(20, ' ') + "<HTML><body><p>Pasted body</p></body></html>";
  QApplication::clipboard()->setText(pasted);
  answers = {TMessageAnswer::No};
  EXPECT_FALSE(frame->PasteHTMLBody());
  EXPECT_TRUE(asked.value(0).startsWith("You appear to have pasted an HTML body"));
  answers = {TMessageAnswer::Cancel};
  EXPECT_TRUE(frame->PasteHTMLBody());
  Settle();
  EXPECT_TRUE(Source().contains("Mine"));
  answers = {TMessageAnswer::Yes};
  EXPECT_TRUE(frame->PasteHTMLBody());
  Settle();
  EXPECT_TRUE(Source().contains("Pasted body"));
  EXPECT_FALSE(Source().contains("Mine"));
  QApplication::clipboard()->setText("no markup here");
  // Emptied so that the last check speaks only of the paste without markup, not of the three
  // questions before it.
  asked.clear();
  EXPECT_FALSE(frame->PasteHTMLBody());
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(EditorPasteTest, ALinkToAnImagePastesAsAnImageAndALinkToATextFileDoesNot) {
  Show("<html><body><p>x</p></body></html>");
  QApplication::clipboard()->setText("http://example.com/pics/logo.gif");
  EXPECT_TRUE(frame->PasteImageFileOrURL(true));
  EXPECT_TRUE(Source().contains("http://example.com/pics/logo.gif")) << Source().toStdString();
  QApplication::clipboard()->setText("http://example.com/notes.txt");
  EXPECT_FALSE(frame->PasteImageFileOrURL(true));
  EXPECT_FALSE(Source().contains("notes.txt"));
  // A file name on the clipboard goes in through InsertImage.
  const QString file = Picture("Pics/clip.png");
  // The quotes are not part of the file name: the embedded image must be listed under the bare
  // path.
  QApplication::clipboard()->setText("\"" + file + "\"");
  EXPECT_TRUE(frame->PasteImageFileOrURL(true));
  EXPECT_TRUE(frame->EmbeddedImages().contains(file));
}

TEST_F(EditorPasteTest, ABitmapOnTheClipboardBecomesAJpegInTheImagesFolderAndAnImageInTheBody) {
  Show("<html><body><p>x</p></body></html>");
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::green);
  auto* data = new QMimeData;
  data->setImageData(image);
  // The clipboard takes ownership of the mime data, so the test must not delete it.
  QApplication::clipboard()->setMimeData(data);
  EXPECT_TRUE(frame->PasteFromClipboard(false));
  ASSERT_EQ(frame->EmbeddedImages().size(), 1);
  const QString file = frame->EmbeddedImages()[0];
  EXPECT_TRUE(file.startsWith(Path("Images") + "/image")) << file.toStdString();
  EXPECT_TRUE(file.endsWith(".jpg"));
  // Asks the image reader as well, since the ending alone would not show that the content is JPEG.
  // The 30 by 20 size shows that nothing was scaled.
  EXPECT_EQ(QImageReader(file).format(), "jpeg");
  EXPECT_EQ(QImageReader(file).size(), QSize(30, 20));
  EXPECT_TRUE(Source().contains(QFileInfo(file).fileName())) << Source().toStdString();
  // In plain text the bitmap is not taken.
  frame->SetPlainTextBody("text");
  EXPECT_FALSE(frame->PasteBitmapAsImage(false));
}

TEST_F(EditorPasteTest, TheSourceDialogReplacesTheBodyAndKeepsTheBasePath) {
  Show("<html><body><p>Before</p></body></html>");
  frame->SetHTMLBasePath(Path("Pics"));
  Settle();
  // Read after Settle, because a path still pending is returned as given, while the loaded one can
  // differ by a trailing slash. Taken earlier, it might not equal the path compared at the end.
  const QString base = frame->GetHTMLBasePath();
  OnDialog<TdlgEditText>([](TdlgEditText* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Edit HTML Source");
    EXPECT_TRUE(dialog->findChild<QPlainTextEdit*>("memText")->toPlainText().contains("Before"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(frame->EditHTMLSource());
  Settle();
  EXPECT_TRUE(Source().contains("Before"));
  OnDialog<TdlgEditText>([](TdlgEditText* dialog) {
    dialog->findChild<QPlainTextEdit*>("memText")->setPlainText("<html><body><p>After</p></body></html>");
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  EXPECT_TRUE(frame->EditHTMLSource());
  Settle();
  EXPECT_TRUE(Source().contains("After"));
  EXPECT_FALSE(Source().contains("Before"));
  EXPECT_EQ(frame->GetHTMLBasePath(), base);
}

// The outside editor is a small program that rewrites the file it is given.
TEST_F(EditorPasteTest, TheExternalEditorsRewriteIsLoadedAfterOkAndCancelLeavesTheBody) {
  MakeDir("tmp");
  // Sends the temporary copy into the test's own folder, where the later check on
  // GetUserTempFolder can find it.
  SetSpecialFolderOverride(TSpecialFolder::Temp, Path("tmp"));
  // The script is started directly through its first line, so the file needs the execute
  // permission.
  const QString editor = Write("editor.py",
                               "#!/usr/bin/python3\nimport sys\n"
                               "open(sys.argv[1], 'w').write('<html><body><p>Rewritten outside</p></body></html>')\n",
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  settingsFile->Change([&](TEditorSettings& s) { s.ExternalHTMLEditor = editor; });
  Show("<html><body><p>Original</p></body></html>");
  QString copy;
  const QString kSaved = "EditMessageInExternalEditor: Saved to: ";
  OnQuestion = [&](const QString& text) {
    if (!text.startsWith("Your message has been opened")) return;
    // The name of the copy is known only from the log. The loop does not stop at the first match,
    // so in the second run it ends with the newest copy and not the one already deleted.
    for (const QString& line : log)
      if (line.startsWith(kSaved)) copy = line.mid(kSaved.size());
    // The user waits for the editor to save before answering.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Read(copy).contains("Rewritten outside"); }, 10000));
  };
  answers = {TMessageAnswer::Cancel};
  QString file;
  EXPECT_FALSE(frame->EditMessageInExternalEditor(file));
  Settle();
  EXPECT_TRUE(Source().contains("Original"));
  EXPECT_TRUE(copy.startsWith(GetUserTempFolder())) << copy.toStdString();
  EXPECT_FALSE(QFile::exists(copy));  // the temporary copy is gone
  answers = {TMessageAnswer::OK};
  EXPECT_TRUE(frame->EditMessageInExternalEditor(file));
  Settle();
  EXPECT_TRUE(Source().contains("Rewritten outside")) << Source().toStdString();
  // The override is not part of the fixture, so it is taken back here; otherwise later tests would
  // be sent to a folder that is gone.
  SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
}

}  // namespace
