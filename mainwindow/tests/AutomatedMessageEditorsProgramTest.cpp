/*
 * Drives the acknowledgement editors inside the running program. The first test edits a group's
 * subscribe acknowledgement through the group editor, then lets the program fetch a subscribe
 * request from a local POP server and compares the reply that reaches a local SMTP server with the
 * edited text. The other two share PreviewSubscribeAcknowledgement, which opens the list's own
 * acknowledgement, previews it and hands back what was shown. Modal dialogs are answered by
 * handlers that are set up before the step that opens each dialog.
 */
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "gui/messages/EditorCommandBar.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/GroupMembersProgram.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/dmML.h"
#include "messages/MessageFile.h"
#include "gui/messages/ackeditor/AckMessageEditors.h"
#include "gui/messages/ackeditor/dlgEditAckMessage.h"
#include "memberdb/GroupMembership.h"
#include "gui/messages/dlgPreview.h"
#include "tableengine/sql/LORNEXTable.h"
#include "messages/automated/AckTemplateFiles.h"
#include "messages/editor/HtmlEditor.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "testsupport/FixedClock.h"
#include "testsupport/ModalDialogs.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace {

using AutomatedMessageEditorsProgramTest = MainWindowTest;

// The group editor's message buttons open "Edit Message" through the
// installed hook; the edited subscribe acknowledgement of "General" is then
// what a subscribe by mail to that group is answered with.
TEST_F(AutomatedMessageEditorsProgramTest, TheGroupEditorsButtonsOpenTheEditorAndTheEditedTextIsSent) {
  qvt::test::TestCertificateAuthority authority;
  DovecotServer pop(authority);
  pop.AddUser("listbox", "pw-listbox");
  ASSERT_TRUE(pop.Started()) << pop.StartError().toStdString();
  // The request is waiting in the mailbox before the program starts; its subject names the group
  // General, and its sender is the address the reply is later looked for in.
  pop.AddMessage("listbox", 1,
                 "From: Ann Lee <ann@members-mail.net>\r\nTo: list@example.net\r\nSubject: subscribe General\r\n"
                 "Date: Wed, 16 Dec 2026 10:00:00 +0000\r\n\r\nplease\r\n");
  qvt::test::PythonSmtpServer smtp({});
  const QString edited = "General news, as the editor wrote it";
  QStringList captions;
  QString groupFile;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    // Message boxes are answered here so that none waits for a user: a box with only OK gets OK,
    // and any other gets No.
    SetUserMessageHook([](TMessageKind, const QString&, TMessageButtons Buttons, QWidget*) {
      return Buttons == TMessageButtons::OK ? TMessageAnswer::OK : TMessageAnswer::No;
    });
    // A text-edit based editor stands in for the HTML editor. The hook outlives the dialogs, so it
    // is cleared at the end of the callback.
    SetHtmlEditorFactoryHook([](QWidget* Parent) { return new TTextEditHtmlEditor(Parent); });
    SetCheckDHTMLAvailableHook([] {});
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    TSettingsRecords& records = Window.Settings().Records();
    // Both double opt-in settings are on while the group editor is open and off again before the
    // mail is retrieved.
    records.Automated.SubAcknowledgement = true;
    records.OptIn.SubscribeDoubleOptIn = true;
    records.OptIn.UnsubscribeDoubleOptIn = true;
    // The group's ID leads to the file its subscribe message is kept in. The name is saved outside
    // the callback, because the file is read again after the run.
    const int general = GetGroupID(*db->tblGroups, "General", false, false, false);
    ASSERT_GT(general, 0);
    groupFile = GetGroupSubscribeMessageFileName(general, false);

    Window.GoToMode(4);
    TXjvCheckTreeView& tree = *Window.GroupTree();
    for (TXjvTreeNode* n : tree.AllNodes())
      if (n->Text() == "General") tree.setCurrentItem(n);
    // The handler has to be in place before actEditGroup is executed below, since that action
    // brings up the dialog it works on.
    qvt::test::OnModal<TdlgGroupEdit>([&](TdlgGroupEdit& g) {
      g.pgcGroup->setCurrentWidget(g.tabMessages);
      const struct {
        QComboBox* Choice;
        QPushButton* Button;
      } others[] = {{g.cmbUnsubscribeAck, g.btnUnsubscribeAck},
                    {g.cmbWelcomeMessage, g.btnWelcomeMessage},
                    {g.cmbReminderMessage, g.btnReminderMessage},
                    {g.cmbSubscribeDoubleOpt, g.btnEditSubscribeDoubleOptIn},
                    {g.cmbUnsubscribeDoubleOpt, g.btnEditUnsubscribeDoubleOptIn}};
      // Each of the five other messages is opened and cancelled, to check its button and caption
      // only. Choice 1 enables the button, and going back to 0 leaves that message as it was
      // before the dialog is accepted.
      for (const auto& o : others) {
        o.Choice->setCurrentIndex(1);
        EXPECT_TRUE(o.Button->isEnabled()) << o.Button->objectName().toStdString();
        qvt::test::OnModal<TdlgEditAckMessage>([&](TdlgEditAckMessage& e) {
          captions << e.lblRibbonCaption->text();
          e.btnCancel->click();
        });
        o.Button->click();
        o.Choice->setCurrentIndex(0);
      }
      g.cmbSubscribeAck->setCurrentIndex(1);
      qvt::test::OnModal<TdlgEditAckMessage>([&](TdlgEditAckMessage& e) {
        captions << e.lblRibbonCaption->text();
        // The editor becomes ready some time after its dialog appears. The body is set only then,
        // and the second wait lets the new body load before OK stores it; each wait gives up after
        // 5 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&e] { return e.Editor->IsEditorReady(); }, 5000));
        e.edtSubject->setText(edited);
        e.Editor->SetHTMLBody("<html><body><p>Thank you for joining General.</p></body></html>");
        EXPECT_TRUE(QTest::qWaitFor([&e] { return e.Editor->IsEditorReady(); }, 5000));
        e.btnOK->click();
      });
      // Both levels have to be accepted: OK in the message editor first, then OK in the group
      // editor.
      g.btnSubscribeAck->click();
      QTest::mouseClick(g.btnOK, Qt::LeftButton);
    });
    Window.ActionList().Execute("actEditGroup");
    // A subscribe is then acknowledged at once, not asked to be confirmed.
    records.OptIn.SubscribeDoubleOptIn = false;
    records.OptIn.UnsubscribeDoubleOptIn = false;

    // The order matters here: sending is pointed at the loopback server first, then the request is
    // fetched, and only then is the automated sender run to deliver the reply.
    qvt::test::SendAutomatedMessagesThroughLoopback(smtp.Port());
    qvt::test::RetrieveListAccount(pop.PlainPort(), "listbox", "pw-listbox");
    // Calling an empty std::function would throw, so the hook is checked before it is used.
    ASSERT_TRUE(MainWindowHooks().SendAutomatedMessages);
    MainWindowHooks().SendAutomatedMessages(false);
    SetHtmlEditorFactoryHook({});
  });
  EXPECT_EQ(result, 0);
  // The captions come in the order the editors were opened: the five cancelled ones, then the
  // subscribe acknowledgement that was edited last.
  EXPECT_EQ(captions, QStringList({"Edit Unsubscribe Acknowledgement", "Edit Welcome Message",
                                   "Edit Reminder Message", "Edit Subscribe Double Opt-In",
                                   "Edit Unsubscribe Double Opt-Out", "Edit Subscribe Acknowledgement"}));
  EXPECT_EQ(GetMessageFileSubject(groupFile), edited);
  // One request must give exactly one message. The Process lines of the log are printed if it does
  // not.
  ASSERT_EQ(smtp.Messages().size(), 1) << log.filter("Process").join("\n").toStdString();
  const QString mail = QString::fromUtf8(smtp.Messages()[0]);
  EXPECT_TRUE(mail.contains("ann@members-mail.net"));
  // Takes what follows the first Subject header up to the end of that line. For a header line
  // ending in CR LF the cut at LF leaves the CR, which trimmed() removes.
  EXPECT_EQ(mail.section("\nSubject: ", 1).section('\n', 0, 0).trimmed(), edited);
}

// What the preview of the list's subscribe acknowledgement showed.
struct TAckPreviewOutcome {
  // Starts at -1 so that a run that never returned a result cannot be mistaken for the expected 0.
  int Result = -1;
  bool Previewed = false;
  bool WithBar = false;  // the editor's command bar
  QString Shown;         // the first recipient's plain text
  QStringList Asked;     // every message box
};

// Runs the program with Alma and Bert in "General", opens the list's
// subscribe acknowledgement, gives it Body and previews it; the preview is
// saved as Screenshot ('' none).
TAckPreviewOutcome PreviewSubscribeAcknowledgement(const QString& Body, const QString& Screenshot) {
  // The clock is fixed before the program starts and stays so until this function returns; the
  // members are set up with a time one minute later, 10:01.
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  TAckPreviewOutcome run;
  run.Result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    SetUserMessageHook([&run](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      run.Asked << Text;
      return Buttons == TMessageButtons::OK ? TMessageAnswer::OK : TMessageAnswer::No;
    });
    SetHtmlEditorFactoryHook([](QWidget* Parent) { return new TTextEditHtmlEditor(Parent); });
    SetCheckDHTMLAvailableHook([] {});
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    qvt::test::UseNamedMembersOfGeneral(Window, *db, {"Alma", "Bert"}, clock,
                                        QDateTime(QDate(2026, 12, 14), QTime(10, 1)));
    qvt::test::OnModal<TdlgEditAckMessage>([&](TdlgEditAckMessage& e) {
      EXPECT_TRUE(QTest::qWaitFor([&e] { return e.Editor->IsEditorReady(); }, 5000));
      e.Editor->SetPlainTextBody(Body);
      run.WithBar = e.findChild<TEditorCommandBar*>("EditorCommandBar") != nullptr;
      // Called with the preview dialog once it has loaded. The reading is put off to the next turn
      // of the event loop, and since the dialog is the timer's context object, the call is dropped
      // if the dialog is destroyed first.
      e.Editor->OnPreviewLoaded = [&](TdlgPreview& Dialog) {
        QTimer::singleShot(0, &Dialog, [&run, Screenshot, d = &Dialog] {
          run.Shown = d->ShownPlainText();
          if (!Screenshot.isEmpty()) {
            const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/preview");
            QDir().mkpath(folder);
            d->grab().save(folder + "/" + Screenshot);
          }
          // Closing the preview lets PreviewAckMessage return, after which the editor is cancelled
          // and Body is not kept.
          d->reject();
        });
      };
      run.Previewed = true;
      e.PreviewAckMessage(false);
      e.btnCancel->click();
    });
    EditSubscribeAcknowledgement(kMailingListTemplate, &Window);
    SetHtmlEditorFactoryHook({});
  });
  return run;
}

// The preview of a template with two members in the checked group steps
// through them from the first, under "Mailing List".
TEST_F(AutomatedMessageEditorsProgramTest, ThePreviewShowsTheFirstMemberOfTheSelectedGroup) {
  // Alma is the first of the two members, so %FirstName% has to become Alma in the first text
  // shown.
  const TAckPreviewOutcome run = PreviewSubscribeAcknowledgement("Dear %FirstName%, welcome.", "first-member.png");
  EXPECT_EQ(run.Result, 0);
  EXPECT_TRUE(run.Previewed);
  EXPECT_TRUE(run.WithBar);  // the editor's command bar, as in the send window
  EXPECT_TRUE(run.Shown.contains("Dear Alma, welcome.")) << run.Shown.toStdString() << run.Asked.join("\n").toStdString();
}

// The preview of an acknowledgement shows the text of a request that
// succeeded, for each member, without asking about the result field.
TEST_F(AutomatedMessageEditorsProgramTest, TheAcknowledgementPreviewShowsTheSucceededText) {
  // The condition must pick its first branch: Succeeded stays, while Failed and the condition
  // marks disappear from the sentence.
  const TAckPreviewOutcome run = PreviewSubscribeAcknowledgement(
      "Dear %FirstName%, your request has %CONDITION:SUCCESS=TRUE%Succeeded%CONDITION:ELSE%Failed%CONDITION:END%.",
      QString());
  EXPECT_EQ(run.Result, 0);
  EXPECT_TRUE(run.Previewed);
  EXPECT_TRUE(run.Shown.contains("Dear Alma, your request has Succeeded.")) << run.Shown.toStdString();
  // The message boxes were recorded as they were answered, so a question that mentions SUCCESS in
  // upper or lower case would be found here.
  EXPECT_TRUE(run.Asked.filter("SUCCESS", Qt::CaseInsensitive).isEmpty()) << run.Asked.join("\n").toStdString();
}

}  // namespace
