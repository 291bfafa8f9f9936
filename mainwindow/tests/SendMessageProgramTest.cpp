/*
 * Runs the whole program in each test and works on its windows from timers, because RunProgram and
 * the modal windows hold up the code that opens them. RunUntilShown starts the program, waits for
 * the main window, hands it to the test's work and then ends the program with SIGTERM. Within that
 * work a test first arms a timer, as a rule through OnMessageWindow, and then triggers the command
 * that opens the message window; the timer finds the window, works on it and closes it. What was
 * seen is kept in locals of the test and checked after the program has ended.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QTabWidget>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>

#include "foundation/DateRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "gui/messages/EditorCommandBar.h"
#include "foundation/XMessage.h"
#include "gui/messages/dlgPreview.h"
#include "mainwindow/tests/GroupMembersProgram.h"
#include "messages/MessageFile.h"
#include "testsupport/FileDialogChoice.h"
#include "testsupport/ModalDialogs.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainProgram.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "mainwindow/tests/TestSendingProfile.h"
#include "memberdb/dmML.h"
#include "messages/editor/EditorCommandTable.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "sending/SendingProfiles.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendTaskEditing.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/tests/SendTaskRows.h"
#include "gui/tasks/sendmessage/dlgSendMessage.h"

namespace {

// The program as a user starts it; "New Email" over its open database.
class SendMessageProgramTest : public MainWindowTest {
protected:
  int RunUntilShown(const std::function<void(Tfrmmain& Window)>& Work) {
    qvt::test::SetupWizardCloser wizard;
    QTimer poll;
    // Set before Work runs, because Work opens modal windows whose event loops let this 50 ms
    // timer fire again; without it Work would be entered a second time.
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      Tfrmmain* window = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmmain" && w->isVisible()) window = qobject_cast<Tfrmmain*>(w);
      if (!window || done) return;
      done = true;
      // A wizard still open could be the active modal widget, which is where the timers of the
      // tests look for their window.
      wizard.CloseNow();
      Work(*window);
      // Makes RunProgram return; tests that check the result expect 0. A failed ASSERT inside Work
      // leaves only Work, so this line is still reached and the program does not run on.
      raise(SIGTERM);
    });
    poll.start(50);
    const int result = RunProgram();
    EXPECT_TRUE(done) << "the window never showed";
    return result;
  }
  static int UseTestProfileAndEditor() { return qvt::test::UseTestProfileAndEditor(); }
};

TEST_F(SendMessageProgramTest, NewEmailOpensTheMessageWindowWithItsRecipientsDialog) {
  bool installed = false, opened = false, withRecipients = false;
  QString caption;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == "SetSendMessageWindowHook") installed = h.Installed;
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    UseTestProfileAndEditor();
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
      auto* w = qobject_cast<TdlgSendMessage*>(QApplication::activeModalWidget());
      if (!w || !w->isVisible()) return;
      close.stop();
      opened = true;
      caption = w->windowTitle();
      // Asked while the message window is still open, as the recipients dialog is gone once that
      // window is closed.
      withRecipients = dlgSendRecipients() != nullptr;
      w->reject();
    });
    // Has to run before the trigger below, which returns only after the window has been closed by
    // this timer.
    close.start(20);
    QAction* act = Window.ActionList().Action("actNewEmail");
    ASSERT_NE(act, nullptr);
    ASSERT_TRUE(act->isEnabled());
    act->trigger();
    // Reached with the timer still running if no message window came up.
    close.stop();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(withRecipients);
  EXPECT_EQ(caption, "Untitled - Message");
  EXPECT_EQ(dlgSendRecipients(), nullptr);  // freed after the window
}

// Runs Work on the message window once it shows.
void OnMessageWindow(QTimer& Timer, const std::function<void(TdlgSendMessage&)>& Work) {
  // Ticks every 20 ms until the active modal widget is a visible message window; any other widget
  // just means another try. The timer is stopped before Work, since Work may wait in an event loop
  // and would otherwise be started again. Work is copied, but Timer and whatever Work refers to
  // must live until the window has closed.
  QObject::connect(&Timer, &QTimer::timeout, [&Timer, Work] {
    auto* w = qobject_cast<TdlgSendMessage*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    Timer.stop();
    Work(*w);
  });
  Timer.start(20);
}

TEST_F(SendMessageProgramTest, ASendingLogRowIsResentAndATasksMessageEdited) {
  QString resentSubject, editedSubject;
  int editMode = -1;
  bool edited = false;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const int profile = UseTestProfileAndEditor();
    TSendLogMessage m;
    m.Subject = "Logged news";
    m.Body = "Logged body";
    ASSERT_GE(db->AddToSendLog(false, 0, TSmtpAddress(), "All", "", 1, m, false, "", CurrentDateTime(), nullptr, ""),
              0);
    QTimer resend;
    OnMessageWindow(resend, [&](TdlgSendMessage& w) {
      // The subject is filled in some time after the window shows, so it is awaited for up to
      // three seconds.
      EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.edtSubject->text().isEmpty(); }, 3000));
      resentSubject = w.edtSubject->text();
      // An unmodified message can be closed without the query about saving it.
      w.Editor()->SetModified(false);
      w.reject();
    });
    Window.ResendFromSendLog();
    const int task = qvt::test::AppendSendTask(*db, "", profile, MakeTextXMessage("Task news", "Task body", "", false),
                                               db->DatabaseFolder() + "/list.dat", 2);
    // EditTaskMessage gets no task number, only the database, so the table must stand on the
    // wanted row beforehand.
    ASSERT_TRUE(LocateSendTask(*db, task));
    QTimer edit;
    OnMessageWindow(edit, [&](TdlgSendMessage& w) {
      EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.edtSubject->text().isEmpty(); }, 3000));
      editedSubject = w.edtSubject->text();
      editMode = w.EditMode();
      w.edtSubject->setText("Task news, edited");
      // When a task is edited, this button stores the message in the task row; the changed subject
      // is read back from there below.
      QTest::mouseClick(w.btnSend, Qt::LeftButton);
    });
    edited = EditTaskMessage(*db);
    // Finds the row anew, so that the field is read from this task wherever the edit left the
    // table.
    ASSERT_TRUE(LocateSendTask(*db, task));
    // The part before the bar is what the window showed, the part after it what the table holds
    // now: "Task news|Task news, edited".
    editedSubject += "|" + db->tblSendTasks->FieldByName("Subject")->AsString();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(resentSubject, "Logged news");
  EXPECT_EQ(editMode, 1);
  EXPECT_TRUE(edited);
  EXPECT_EQ(editedSubject, "Task news|Task news, edited");
}



// Clicks Work on the modal dialog of that object name once it shows.
void OnModalDialog(QTimer& Timer, const QString& Name, const std::function<void(QDialog&)>& Work) {
  // The name is compared because the message window is itself the active modal dialog until the
  // awaited one opens over it. A connection adds to those already made, so a timer serves one
  // dialog only: used twice, it would run both pieces of work.
  QObject::connect(&Timer, &QTimer::timeout, [&Timer, Name, Work] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || d->objectName() != Name) return;
    Timer.stop();
    Work(*d);
  });
  Timer.start(20);
}

TEST_F(SendMessageProgramTest, TheFileMenuOpensOtherSendingOptionsAndTheOptionsWindow) {
  bool installed = false, optionsShown = false, programOptionsShown = false;
  int tabs = 0;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == "SetOtherSendingOptionsHook") installed = h.Installed;
    UseTestProfileAndEditor();
    // Three separate timers, as the waits are nested: the message window's work arms one for each
    // dialog it opens. They live out here, so they outlast the window.
    QTimer message, dialog, options;
    OnMessageWindow(message, [&](TdlgSendMessage& w) {
      OnModalDialog(dialog, "dlgOptionsSending", [&](QDialog& d) {
        optionsShown = true;
        tabs = d.findChild<QTabWidget*>("pgcOptions")->count();
        auto* oneClick = d.findChild<QCheckBox*>("chkOneClickSending");
        ASSERT_NE(oneClick, nullptr);
        // Flipped rather than set, so that OK has a change to store whatever the box showed. The
        // "False" expected in the ini file means that it came up ticked.
        oneClick->setChecked(!oneClick->isChecked());
        d.findChild<QPushButton*>("btnOK")->click();
      });
      w.actOtherSendingOptions->trigger();
      // Armed only now, since the trigger above returns after the first dialog has been closed
      // with OK.
      OnModalDialog(options, "TdlgOptions", [&](QDialog& d) {
        programOptionsShown = true;
        d.reject();
      });
      w.actProgramOptions->trigger();
      // If a dialog failed to open, its timer would still be looking for it; both are stopped
      // before the window closes.
      dialog.stop();
      options.stop();
      w.reject();
    });
    Window.ActionList().Action("actNewEmail")->trigger();
    message.stop();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_TRUE(optionsShown);
  EXPECT_EQ(tabs, 1);
  EXPECT_TRUE(programOptionsShown);
  // Read after the program has ended, so the value comes from the file and not from settings in
  // memory.
  TMemIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("Sending", "OneClickSending", ""), "False");
  EXPECT_TRUE(log.filter("not available", Qt::CaseInsensitive).isEmpty()) << log.join("\n").toStdString();
}

}  // namespace

namespace {

TEST_F(SendMessageProgramTest, NewEmailShowsTheEditorsCommandBarWithEveryCommand) {
  QStringList missing, tabs;
  bool withBar = false;
  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/send-message-window");
  QDir().mkpath(folder);
  RunUntilShown([&](Tfrmmain& Window) {
    UseTestProfileAndEditor();
    QTimer close;
    OnMessageWindow(close, [&](TdlgSendMessage& w) {
      auto* bar = w.findChild<TEditorCommandBar*>("EditorCommandBar");
      withBar = bar != nullptr;
      if (bar) {
        const QSet<QString> reachable = bar->ActionNames();
        // Names are collected instead of checked one at a time, so a failure lists all commands
        // the bar lacks.
        for (const TEditorCommand& c : EditorCommands())
          if (!reachable.contains(QLatin1String(c.Name))) missing << c.Name;
        auto* tabWidget = bar->findChild<QTabWidget*>("tmsToolbar");
        // Without the tab widget the loop is skipped and the list of tabs stays empty, which fails
        // the comparison below instead of crashing here.
        for (int i = 0; tabWidget && i < tabWidget->count(); ++i) {
          tabWidget->setCurrentIndex(i);
          tabs << tabWidget->tabText(i);
          // Gives the event loop time to lay out and paint the new tab before the picture is
          // taken.
          QTest::qWait(20);
          w.grab().save(folder + "/" + tabWidget->tabText(i) + ".png");
        }
      }
      w.reject();
    });
    Window.ActionList().Action("actNewEmail")->trigger();
  });
  EXPECT_TRUE(withBar);
  EXPECT_EQ(missing, QStringList());
  EXPECT_EQ(tabs, QStringList({"Home", "Format", "Picture", "Table"}));
}

// The window's editor in HTML mode with the focus, its buttons refreshed.
TfraEditor& HtmlEditorOf(TdlgSendMessage& Window) {
  // The editor belongs to the window, so the reference is good only while that is open. Changing
  // the mode takes time, hence the wait of up to five seconds before focus and buttons are set. It
  // is an EXPECT because ASSERT cannot be used in a function that returns a value: after a timeout
  // the failure is noted and the steps go on.
  TfraEditor& editor = *Window.Editor();
  editor.SetHTMLMode(true, false);
  EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
  editor.FocusEditor();
  editor.UpdateEditorButtons();
  return editor;
}

// While Timer runs, every modal dialog over Window is named in Opened and cancelled.
void RejectDialogsOver(QTimer& Timer, TdlgSendMessage& Window, QStringList& Opened) {
  // Unlike the other helpers this leaves the timer running, so it serves a whole series of
  // dialogs. The message window is left out by the comparison, or it would be rejected itself as
  // soon as no dialog lay over it. Window and Opened are held by reference: stop Timer before
  // either goes.
  QObject::connect(&Timer, &QTimer::timeout, [&Window, &Opened] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != &Window) {
      Opened << d->objectName();
      d->reject();
    }
  });
  Timer.start(20);
}

TEST_F(SendMessageProgramTest, TheBarsLinkLineAndTableCommandsOpenTheirDialogs) {
  QStringList opened;
  RunUntilShown([&](Tfrmmain& Window) {
    UseTestProfileAndEditor();
    QTimer close;
    OnMessageWindow(close, [&](TdlgSendMessage& w) {
      TfraEditor& editor = HtmlEditorOf(w);
      QTimer dialogs;
      RejectDialogsOver(dialogs, w, opened);
      for (const char* name : {"actInsertLink", "actLineCustom", "actNewTable"})
        editor.CommandAction(name)->trigger();
      // Stopped before the window is closed, so that a dialog raised by closing would not enter
      // the list.
      dialogs.stop();
      w.reject();
    });
    Window.ActionList().Action("actNewEmail")->trigger();
  });
  EXPECT_EQ(opened, QStringList({"dlgInsertLink", "dlgInsertHorzLine", "dlgTableProperties"}));
}

TEST_F(SendMessageProgramTest, TheBarsStationeryBackgroundPersonalizeSpellingAndPlainTextCommandsWork) {
  QStringList opened, asked;
  QString personalized, plain;
  bool wasHtml = true;
  RunUntilShown([&](Tfrmmain& Window) {
    UseTestProfileAndEditor();
    bool agree = false;    // questions are answered Yes while set
    bool discard = false;  // the close query is answered No (not saved)
    // The order of the tests matters: a plain notice gets OK, then OK/Cancel gets OK while agree
    // is set, then discard gives No to whatever is left. So a Yes/No question gets Yes with agree
    // alone, No with discard, and the cautious answer with neither.
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      asked << Text;
      if (Buttons == TMessageButtons::OK || (agree && Buttons == TMessageButtons::OKCancel)) return TMessageAnswer::OK;
      if (discard) return TMessageAnswer::No;
      return agree ? TMessageAnswer::Yes : CautiousAnswer(Buttons);
    });
    QTimer close;
    OnMessageWindow(close, [&](TdlgSendMessage& w) {
      TfraEditor& editor = HtmlEditorOf(w);
      QTimer dialogs;
      RejectDialogsOver(dialogs, w, opened);
      for (const char* name : {"actStationery", "actSetBackground"}) editor.CommandAction(name)->trigger();
      // F7 in the editor checks the spelling: the empty message is done at once.
      asked.clear();
      QTest::keyClick(editor.HtmlControl()->Widget(), Qt::Key_F7);
      // Either sign proves that F7 reached the check. Still, only the message lets the test pass:
      // a spelling dialog would be named in opened, just like the note added below, and the final
      // comparison allows two names only.
      const bool spelled = asked.contains("The spelling check is complete.") || opened.contains("frmSpellCheck");
      if (!spelled) opened << "(no spelling check)";
      // Personalize > First Name (Yes to one message per recipient).
      agree = true;
      auto* menu = editor.findChild<QMenu*>("popPersonalize");
      if (menu) {
        // The menu is not popped up here, so the signal is sent by hand to let its handlers run
        // before the entries are read.
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
          if (a->text().startsWith("First Name")) a->trigger();
      }
      // Consent is withdrawn after each command that needs it, so no other question gets a Yes by
      // accident.
      agree = false;
      personalized = editor.GetMessageBody(false, false);
      // Plain Text asks and converts.
      asked.clear();
      agree = true;
      editor.CommandAction("actPlainText")->trigger();
      agree = false;
      wasHtml = editor.HTMLMode();
      plain = editor.GetPlainTextBody();
      dialogs.stop();
      // Set last, because from here on every question that is not a plain notice is answered No;
      // only the close is left to ask one.
      discard = true;
      w.reject();
    });
    Window.ActionList().Action("actNewEmail")->trigger();
  });
  EXPECT_EQ(opened, QStringList({"dlgStationery", "dlgMessageBackground"})) << asked.join("|").toStdString();
  EXPECT_TRUE(personalized.contains("%FirstName%")) << personalized.toStdString();
  EXPECT_FALSE(wasHtml) << asked.join("|").toStdString();
  EXPECT_FALSE(asked.isEmpty());
  EXPECT_TRUE(plain.contains("%FirstName%")) << plain.toStdString();
}

TEST_F(SendMessageProgramTest, OpenLoadsAMessageFileSaveWritesItBackAndOpenRecentListsIt) {
  const QString file = Path("Messages/Spring news.qvt");
  QDir().mkpath(Path("Messages"));
  TXMessage stored = MakeXMessage("Spring news", "Dear members, the spring meeting", "", false, "", true);
  ASSERT_TRUE(SaveQVTMessageFile(file, TSmtpAddress{}, nullptr, nullptr, nullptr, 0, "", stored, false, "", nullptr,
                                 nullptr, nullptr, "", "", 0));
  QString subjectShown, bodyShown;
  bool importantShown = false;
  QStringList recent;
  RunUntilShown([&](Tfrmmain& Window) {
    UseTestProfileAndEditor();
    QTimer close;
    OnMessageWindow(close, [&](TdlgSendMessage& w) {
      TfraEditor& editor = *w.Editor();
      // Prepared before the trigger, which waits in the file dialog until a file has been chosen.
      qvt::test::OnModal<QFileDialog>([&file](QFileDialog& d) { ChooseInFileDialog(d, file); });
      editor.CommandAction("actOpen")->trigger();
      EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
      subjectShown = w.findChild<QLineEdit*>("edtSubject") ? w.findChild<QLineEdit*>("edtSubject")->text() : "";
      bodyShown = editor.GetPlainTextBody();
      importantShown = editor.ImportantAction()->isChecked();
      editor.SetPlainTextBody("Dear members, the meeting moves to May");
      // No file dialog is prepared for this one: the message goes back to the file it was opened
      // from, as the reload at the end shows.
      editor.CommandAction("actSaveToFile")->trigger();
      if (QMenu* menu = editor.CommandAction("actOpenRecent")->menu()) {
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) recent << a->data().toString();
      }
      w.reject();
    });
    Window.ActionList().Action("actNewEmail")->trigger();
  });
  EXPECT_EQ(subjectShown, "Spring news");
  EXPECT_TRUE(bodyShown.contains("the spring meeting")) << bodyShown.toStdString();
  EXPECT_TRUE(importantShown);
  TSmtpAddress sender;
  TXMessage read;
  bool custom = false;
  QString base, dateFormat, currentYear;
  int profile = 0;
  // Loads the file afresh once the program is gone, so the new text and the urgent mark must have
  // reached the disk.
  ASSERT_TRUE(LoadQVTMessageFile(file, sender, read, custom, base, nullptr, nullptr, dateFormat, currentYear, profile,
                                 false));
  EXPECT_TRUE(read.PlainTextBody.contains("moves to May")) << read.PlainTextBody.toStdString();
  EXPECT_TRUE(read.Urgent);
  EXPECT_TRUE(recent.contains(file)) << recent.join("|").toStdString();
}

TEST_F(SendMessageProgramTest, ThePreviewShowsTheFirstMembersValuesAndAsksAboutAnUnknownField) {
  // Holds the time still, so nothing in the run depends on the real date.
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  QString shown, shownWithUnknown;
  QStringList asked;
  bool discard = false;  // the close query is answered No (not saved)
  RunUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    UseTestProfileAndEditor();
    qvt::test::UseNamedMembersOfGeneral(Window, *db, {"Alma", "Bert", "Cora"}, clock,
                                        QDateTime(QDate(2026, 12, 14), QTime(10, 1)));
    // Questions are answered Yes: one message per recipient, go on past the unknown field.
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      asked << Text;
      if (Buttons == TMessageButtons::OK) return TMessageAnswer::OK;
      if (discard) return TMessageAnswer::No;
      // Reached for questions other than a plain notice, before closing: the preview must get past
      // both the one about single messages and the one about the field.
      return Buttons == TMessageButtons::OKCancel ? TMessageAnswer::OK : TMessageAnswer::Yes;
    });
    QTimer close;
    OnMessageWindow(close, [&](TdlgSendMessage& w) {
      TfraEditor& editor = *w.Editor();
      EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
      editor.SetHTMLMode(false, false);
      QTest::keyClicks(w.edtSubject, "Club news");
      QString* into = &shown;
      // The handler sees the variable into itself, not its first value, so pointing it at another
      // string redirects the next preview. Reading is put off to the next turn of the event loop,
      // after this handler has returned; with the dialog as context the call is dropped if the
      // dialog is destroyed first.
      editor.OnPreviewLoaded = [&into](TdlgPreview& Dialog) {
        QTimer::singleShot(0, &Dialog, [into, d = &Dialog] {
          *into = d->ShownPlainText();
          d->reject();
        });
      };
      editor.SetPlainTextBody("Dear %FirstName%, about %Email%");
      editor.findChild<QAction*>("actPreview")->trigger();
      // Drops the questions of the first preview, so the one about the unknown field must come
      // from the second.
      asked.clear();
      into = &shownWithUnknown;
      editor.SetPlainTextBody("Hi %FirstName%, from %Field:Cty%");
      editor.findChild<QAction*>("actPreview")->trigger();
      discard = true;
      w.reject();
    });
    Window.ActionList().Action("actNewEmail")->trigger();
  });
  EXPECT_FALSE(shown.contains("EXAMPLE_")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("Dear Alma, about alma@example.org"))
      << shown.toStdString() << asked.join("|").toStdString();
  EXPECT_TRUE(asked.contains("The field \"Cty\" does not appear to be valid. Are you sure you want to continue?"))
      << asked.join("|").toStdString();
  // Checked only up to the unknown field; what stands in its place is left open.
  EXPECT_TRUE(shownWithUnknown.contains("Hi Alma, from")) << shownWithUnknown.toStdString();
}

}  // namespace

// A picture of the message edited from the window's Picture tab: the
// rotation, the filter and the crop write new files, the other windows
// cancelled change nothing, undo and reset come back, and the original
// file is never changed.
TEST_F(SendMessageProgramTest, ThePictureTabEditsASelectedPicture) {
  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/send-message-window");
  QDir().mkpath(folder);
  QDir().mkpath(Path("Pics"));
  const QString photo = Path("Pics/photo.png");
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(200, 60, 40));
  ASSERT_TRUE(image.save(photo));
  QFile original(photo);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  // Kept to compare with the file at the end, byte for byte, as the edits must go to other files.
  const QByteArray bytes = original.readAll();
  QStringList opened, shown;
  QString finalSource;
  // Starts as true, so the check also fails if the work in the window is never reached.
  bool undoAfterUndo = true;
  QStringList asked;
  RunUntilShown([&](Tfrmmain& Window) {
    UseTestProfileAndEditor();
    // The picture may go with the message; the message is not saved at the end.
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      // Only boxes with a single OK button are collected, and the test expects none. All other
      // questions get No, among them the one about saving on close.
      if (Buttons == TMessageButtons::OK) asked << Text;
      return Buttons == TMessageButtons::OK ? TMessageAnswer::OK : TMessageAnswer::No;
    });
    QTimer close;
    OnMessageWindow(close, [&](TdlgSendMessage& w) {
      TfraEditor& editor = HtmlEditorOf(w);
      editor.InsertImage(photo, true);
      EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
      // The picture commands work on the selected picture, so it is selected, and the buttons
      // refreshed, before the first of them runs.
      editor.HtmlControl()->ExecCommand(THtmlCommand::SelectFirstImage);
      EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
      editor.UpdateEditorButtons();
      if (auto* tabs = w.findChild<QTabWidget*>("tmsToolbar")) {
        for (int i = 0; i < tabs->count(); ++i)
          if (tabs->tabText(i) == "Picture") tabs->setCurrentIndex(i);
        QTest::qWait(20);
        w.grab().save(folder + "/Picture-with-selected-picture.png");
      }
      // Adds one entry to shown per call, either the suffix of the picture's present file or a
      // note that the command was disabled, so the list can be matched call by call.
      const auto run = [&](const char* Name) {
        QAction* action = editor.CommandAction(Name);
        if (!action || !action->isEnabled()) {
          shown << QStringLiteral("%1 not enabled").arg(Name);
          return;
        }
        action->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
        editor.UpdateEditorButtons();
        // The suffix tells the files apart: edited pictures are jpg, the untouched original is
        // png.
        shown << QFileInfo(editor.GetSelectedImageFile()).suffix();
      };
      run("actPictureRotateLeft");
      run("actPictureGray");
      run("actPictureUndoLast");
      // The rotation is still in place here, yet undo must be disabled: it goes back one step, not
      // through the whole history.
      undoAfterUndo = editor.CommandAction("actPictureUndoLast")->isEnabled();
      QTimer dialogs;
      QObject::connect(&dialogs, &QTimer::timeout, [&w, &opened] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d == &w) return;
        opened << d->objectName();
        // The crop is the one dialog confirmed; the four others are cancelled and must leave the
        // picture on the file it had.
        if (d->objectName() == "dlgCropImage") {
          if (auto* ok = d->findChild<QPushButton*>("btnok")) ok->click();
        } else {
          d->reject();
        }
      });
      dialogs.start(20);
      for (const char* cancelled : {"actPictureRotateOther", "actPictureEditColors", "actPictureAddEffects",
                                    "actPictureProperties"})
        run(cancelled);
      run("actPictureCrop");
      dialogs.stop();
      // Leads back to the original. In all, three edits, four cancelled dialogs and the crop give
      // eight times jpg, and this call the closing png.
      run("actPictureReset");
      finalSource = editor.GetSelectedImageFile();
      w.reject();
    });
    Window.ActionList().Action("actNewEmail")->trigger();
  });
  EXPECT_EQ(shown, QStringList({"jpg", "jpg", "jpg", "jpg", "jpg", "jpg", "jpg", "jpg", "png"}));
  EXPECT_FALSE(undoAfterUndo);
  EXPECT_EQ(opened, QStringList({"dlgRotateImage", "dlgPictureColors", "dlgPictureEffects", "dlgPictureProperties",
                                 "dlgCropImage"}));
  EXPECT_EQ(finalSource, photo);
  // The hook refers to the local list asked, so it is taken out while that still exists.
  SetUserMessageHook({});
  EXPECT_EQ(asked, QStringList()) << "no error box";
  QFile after(photo);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), bytes);
}
