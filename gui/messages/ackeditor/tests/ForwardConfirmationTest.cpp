/*
 * Runs ConfirmForwardMembersMessage against the real editor window and checks what the caller gets
 * back. The call blocks while its window is open, so each test first registers a WhenShown
 * callback that inspects the window, edits it and must close it. After OK the caller's variables
 * hold the edited message; after Cancel or Esc they must be as they were. The fixture replaces the
 * HTML control and the editor settings for the time of a test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

#include "testsupport/DialogTestSupport.h"
#include "gui/messages/ackeditor/ForwardConfirmation.h"
#include "gui/messages/ackeditor/dlgEditAckMessage.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/testsupport/HtmlDocumentCases.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"

namespace qvt::test {
namespace {

// The window on the QTextEdit control with the editor settings in a
// temporary folder; every message box answered cautiously.
class ForwardConfirmationTest : public ::testing::Test {
protected:
  // The factory hook must be set before a window opens, since the editor gets its HTML control
  // from it. IgnoreModifiesMs is static and shared by all editors, so TearDown puts 2700 back.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    settings = std::make_unique<TEditorSettingsFile>(dir.path() + "/Editor.ini");
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    TfraEditor::IgnoreModifiesMs = 0;
    attachment = dir.path() + "/minutes.pdf";
    QFile f(attachment);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write("%PDF-1.4\n"), 9);
    f.close();
  }
  void TearDown() override {
    SetHtmlEditorFactoryHook({});
    TfraEditor::IgnoreModifiesMs = 2700;
    settings.reset();
  }

  // Declared before settings, so it is destroyed after it and the folder outlives the settings
  // object that uses a file in it.
  QTemporaryDir dir;
  std::unique_ptr<TEditorSettingsFile> settings;
  MessageAnswers answers;
  QString attachment;
};

TEST_F(ForwardConfirmationTest, TheWindowShowsTheMessageAndGivesBackTheEditedOne) {
  QStringList attachments{attachment}, html, plain{"Hello all,", "the meeting moves to Friday."};
  bool isHtml = false;
  QString subject = "[Sales] Meeting";
  // The expectations in the callback count only if it ran; this flag proves that it did.
  bool shown = false;
  WhenShown<TdlgEditAckMessage>([&](TdlgEditAckMessage& w) {
    shown = true;
    EXPECT_EQ(w.windowTitle(), "Quorvant");
    EXPECT_EQ(w.lblRibbonCaption->text(), "Confirm Member's Message");
    EXPECT_EQ(w.HelpTopic, "index23.htm");
    EXPECT_EQ(w.RecipientLabel, "All Recipients of the group, Sales");
    EXPECT_EQ(w.lblHeading->text(), "The user, ann@example.com, has submitted the following message.");
    EXPECT_EQ(w.edtSubject->text(), "[Sales] Meeting");
    EXPECT_FALSE(w.Editor->HTMLMode());
    EXPECT_EQ(w.Editor->TextControl()->toPlainText(), "Hello all,\nthe meeting moves to Friday.");
    EXPECT_EQ(w.Editor->AttachmentFrame()->GetAttachmentList(), QStringList{attachment});
    EXPECT_EQ(w.Editor->Features(), 181);
    EXPECT_EQ(w.Editor->FieldGroups(), 0);
    SaveScreenshot(w, "fwd70-confirm-members-message.png");
    w.edtSubject->setText("[Sales] Meeting on Friday");
    w.Editor->TextControl()->setPlainText("Hello all,\nthe meeting moves to Friday 10:00.");
    // The subject and body are both filled at this point, so the check for empty ones has nothing
    // to ask and the window closes as accepted.
    w.btnOK->click();
  });
  ASSERT_TRUE(ConfirmForwardMembersMessage("The user, ann@example.com, has submitted the following message.",
                                           "All Recipients of the group, Sales", attachments, isHtml, html, plain,
                                           subject));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(isHtml);
  EXPECT_TRUE(html.isEmpty());
  // The editor's text comes back split at its line breaks, one list entry per line, in the same
  // form as it was passed in.
  EXPECT_EQ(plain, (QStringList{"Hello all,", "the meeting moves to Friday 10:00."}));
  EXPECT_EQ(subject, "[Sales] Meeting on Friday");
  EXPECT_EQ(attachments, QStringList{attachment});
}

TEST_F(ForwardConfirmationTest, AnHtmlMessageComesBackAsHtmlWithItsPlainText) {
  QStringList attachments, html{"<html><body><p>Dear members,</p>", "<p><b>Agenda</b> attached</p></body></html>"},
      plain{"Dear members,", "Agenda attached"};
  bool isHtml = true;
  QString subject = "Agenda";
  WhenShown<TdlgEditAckMessage>([&](TdlgEditAckMessage& w) {
    EXPECT_TRUE(w.Editor->HTMLMode());
    // An ASSERT would only leave the callback and keep the window open, so the blocked call would
    // never return. The failure is recorded, the window rejected and the callback left by hand.
    if (!w.Editor->HtmlControl()) {
      ADD_FAILURE() << "no HTML control";
      w.reject();
      return;
    }
    EXPECT_TRUE(WaitForDocument(*w.Editor->HtmlControl()));
    // The plain text may lag behind the loaded document, so it is polled for up to 500 times 10
    // ms, about 5 seconds. The check after the loop reports a timeout.
    for (int i = 0; i < 500 && !w.Editor->GetPlainTextBody().contains("Agenda attached"); ++i) QTest::qWait(10);
    EXPECT_TRUE(w.Editor->GetPlainTextBody().contains("Agenda attached"));
    w.btnOK->click();
  });
  ASSERT_TRUE(ConfirmForwardMembersMessage("question", "label", attachments, isHtml, html, plain, subject));
  EXPECT_TRUE(isHtml);
  // The lines are joined and searched for a fragment, because the editor may add its own markup
  // and break lines differently.
  EXPECT_TRUE(html.join("\n").contains("<b>Agenda</b>")) << html.join("\n").toStdString();
  EXPECT_TRUE(plain.join("\n").contains("Dear members,")) << plain.join("\n").toStdString();
  EXPECT_EQ(subject, "Agenda");
  EXPECT_TRUE(attachments.isEmpty());
}

// Subject, text and attachments are all changed in the window first, so an unchanged result shows
// that nothing was copied back on the way out.
TEST_F(ForwardConfirmationTest, CancelAndEscapeDeclineAndChangeNothing) {
  for (const bool escape : {false, true}) {
    QStringList attachments{attachment}, html, plain{"text"};
    bool isHtml = false;
    QString subject = "[Sales] Meeting";
    WhenShown<TdlgEditAckMessage>([&](TdlgEditAckMessage& w) {
      w.edtSubject->setText("changed");
      w.Editor->TextControl()->setPlainText("changed");
      w.Editor->AttachmentFrame()->AddFile(dir.path() + "/other.txt", true);
      // QDialog calls reject() for Esc, so calling it directly takes the same path as the key.
      if (escape) w.reject();
      else w.btnCancel->click();
    });
    EXPECT_FALSE(ConfirmForwardMembersMessage("q", "l", attachments, isHtml, html, plain, subject)) << escape;
    EXPECT_EQ(subject, "[Sales] Meeting");
    EXPECT_EQ(plain, QStringList{"text"});
    EXPECT_EQ(attachments, QStringList{attachment});
    EXPECT_FALSE(isHtml);
  }
}

}  // namespace
}  // namespace qvt::test
