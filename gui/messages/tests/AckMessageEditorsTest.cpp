/*
 * Drives the automated-message editors through their modal windows and checks the files and
 * settings they leave behind. A test of a modal call first queues a callback with WhenEditorShown
 * and then makes the blocking call; the callback runs inside the window's event loop, and its
 * click on OK or Cancel lets the call return. Questions go to a hook that records the text and
 * takes the next queued answer. These hooks are process-wide, so SetUp installs them and TearDown
 * removes them.
 */
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "foundation/tests/TempFolderTest.h"
#include "gui/messages/EditorCommandBar.h"
#include "gui/messages/MessageDialogServices.h"
#include "messages/EditorSettings.h"
#include "messages/MessageFile.h"
#include "gui/messages/ackeditor/AckEditorHooks.h"
#include "gui/messages/ackeditor/AckMessageEditors.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/ackeditor/dlgEditAckMessage.h"
#include "tasks/automated/AckTemplateContent.h"
#include "messages/editor/HtmlEditor.h"
#include "messages/SpellChecker.h"
#include "gui/messages/frmSpellCheck.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"

namespace {

// The automated-message editors over a settings folder in the test's
// folder: the editor settings and the editors' own settings in its real
// "Settings.ini" (read anew at every call, as after a restart), the HTML
// control on a QTextEdit, the questions answered from a queue (then the
// cautious answer).
class AckMessageEditorsTest : public TempFolderTest {
protected:
  // The database folder is set first, because the settings folder is read from it and both ini
  // paths are built on that.
  void SetUp() override {
    SetDatabaseSettings(Path() + "/", true);
    settingsFolder = GetSettingsFolder();
    editorSettings = std::make_unique<TEditorSettingsFile>(settingsFolder + "Editor.ini");
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    // A static of the frame class, so the value outlives this test's editors until TearDown sets
    // 2700 again.
    TfraEditor::IgnoreModifiesMs = 0;
    ForgetAckTemplateWrapper();
    InstallAckSettings();
    InstallMessageDialogServices();  // the editor's command bar
    // The text is recorded before an answer is picked, so unexpected questions show up in asked
    // too. With answers = {Yes}, two Yes/No questions get Yes and then No, so a surplus question
    // never confirms anything.
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      asked << Text;
      if (!answers.empty()) {
        const TMessageAnswer a = answers.front();
        answers.pop_front();
        return a;
      }
      return Buttons == TMessageButtons::OK      ? TMessageAnswer::OK
             : Buttons == TMessageButtons::YesNo ? TMessageAnswer::No
                                                 : TMessageAnswer::Cancel;
    });
  }
  // Some hooks capture the fixture, and the delayed-list hook refers to a local of its test, so
  // they are cleared here, which also covers a test that an assertion ended early.
  void TearDown() override {
    SetUserMessageHook({});
    UninstallMessageDialogServices();
    SetAckEditorSettingsHooks({}, {});
    SetDelayedListEditorHook({});
    SetHtmlEditorFactoryHook({});
    TfraEditor::IgnoreModifiesMs = 2700;
    editorSettings.reset();
    SetDatabaseSettings(QString(), false);
    ForgetAckTemplateWrapper();
  }
  QString Ini() const { return settingsFolder + "Settings.ini"; }
  // The editors' settings over "Settings.ini", as the program keeps them.
  void InstallAckSettings() { InstallAckSettingsAt(Ini()); }
  // The path is captured by value: the hooks stay with this file even if the settings folder
  // changes later, until they are installed again.
  void InstallAckSettingsAt(const QString& file) {
    SetAckEditorSettingsHooks(
        [file] {
          TMemIniFile ini(file);
          TAckEditorSettings s;
          // A missing key gives 12; a text that is not a number gives 0 from toInt.
          s.SendReminderFrequency = ini.ReadString("MessageChecking", "SendReminderFrequency", "12").toInt();
          s.AckLanguage = ini.ReadString("Settings", "AckLanguage", QString());
          s.AlwaysReadPersonalizationFieldsFromDB =
              ini.ReadString("Database", "AlwaysReadPersonalizationFieldsFromDB", "0") == "1";
          s.ShownDelayedMessagesWarning = ini.ReadString("Warnings", "ShownDelayedMessagesWarning", "0") == "1";
          return s;
        },
        [file](const TAckEditorSettings& s) {
          // Only these two values are written back. The reminder frequency and the language are
          // read-only here, so what a test puts in the file for them survives a save.
          TMemIniFile ini(file);
          ini.WriteString("Database", "AlwaysReadPersonalizationFieldsFromDB",
                          s.AlwaysReadPersonalizationFieldsFromDB ? "1" : "0");
          ini.WriteString("Warnings", "ShownDelayedMessagesWarning", s.ShownDelayedMessagesWarning ? "1" : "0");
          ini.UpdateFile();
        });
  }
  // Waits three times for the ready state with 10 ms of event loop after each, so a load that
  // starts in such a gap is waited for as well. A wait that runs out after 5 s returns without a
  // failure; the checks that follow have to notice.
  static void Settle(TdlgEditAckMessage& W) {
    for (int i = 0; i < 3; ++i) {
      if (!QTest::qWaitFor([&W] { return W.Editor->IsEditorReady(); }, 5000)) return;
      QTest::qWait(10);
    }
  }
  // Runs Act on the editor window once it shows and its document is loaded.
  static void WhenEditorShown(std::function<void(TdlgEditAckMessage&)> Act) {
    // The blocking call comes after this returns, so the timer lives on the heap and polls every
    // 10 ms. Act may refer to the caller's locals, as the caller is still waiting in that call,
    // and it has to close the window for the call to return.
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, Act] {
      auto* w = qobject_cast<TdlgEditAckMessage*>(QApplication::activeModalWidget());
      if (!w || !w->isVisible()) {
        // 1000 misses at 10 ms each are about 10 s.
        if (++*tries > 1000) {
          timer->stop();
          timer->deleteLater();
          ADD_FAILURE() << "the editor was not shown";
        }
        return;
      }
      // Stopped before Settle, which runs the event loop: a timer still ticking would find the
      // same window and run Act a second time.
      timer->stop();
      timer->deleteLater();
      Settle(*w);
      Act(*w);
    });
    timer->start();
  }
  static QString Body(TdlgEditAckMessage& W) { return W.Editor->HtmlControl()->PlainText(); }
  static QString SubjectOf(const QString& File) { return GetMessageFileSubject(File); }
  static void SaveScreenshot(QWidget& Widget, const QString& Name) {
    const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/ack-editor");
    QDir().mkpath(folder);
    EXPECT_TRUE(Widget.grab().save(folder + "/" + Name)) << Name.toStdString();
  }

  // File names are appended directly, so this has to end with a separator.
  QString settingsFolder;
  std::unique_ptr<TEditorSettingsFile> editorSettings;
  std::deque<TMessageAnswer> answers;
  QStringList asked;
};

// Group 7 has no file and nothing was saved before, so the built-in text appears. OK writes the
// group's own file and the recent one, and group 8, also without a file, starts from the latter.
TEST_F(AckMessageEditorsTest, AGroupStartsFromTheBuiltInTextThenFromTheLastSavedOne) {
  const TAckTemplateText builtIn = BuiltInAckTemplate(TAckTemplateKind::SubscribeAck);
  QString caption, heading, subject, body;
  WhenEditorShown([&](TdlgEditAckMessage& w) {
    caption = w.lblRibbonCaption->text();
    EXPECT_NE(qobject_cast<TEditorCommandBar*>(w.tmsToolbar), nullptr);
    heading = w.lblHeading->text();
    subject = w.edtSubject->text();
    body = Body(w);
    w.resize(1000, 640);
    SaveScreenshot(w, "GroupSubscribeAcknowledgement.png");
    w.edtSubject->setText("Welcome to Sales");
    w.btnOK->click();
  });
  // The callback runs inside this call, so the captured texts can be checked only after it.
  ASSERT_TRUE(EditSubscribeAcknowledgement(7));
  EXPECT_EQ(caption, "Edit Subscribe Acknowledgement");
  EXPECT_EQ(heading, "Specify the message to send to users when they request subscription to this group");
  EXPECT_EQ(subject, builtIn.Subject);
  EXPECT_TRUE(body.contains(builtIn.Heading)) << body.toStdString();
  EXPECT_EQ(SubjectOf(settingsFolder + "GroupMessages/Group_7_Subscribe.qvt"), "Welcome to Sales");
  EXPECT_EQ(SubjectOf(settingsFolder + "Recent_Subscribe.qvt"), "Welcome to Sales");

  // Another group starts from it; Cancel writes nothing.
  WhenEditorShown([&](TdlgEditAckMessage& w) {
    subject = w.edtSubject->text();
    w.btnCancel->click();
  });
  EXPECT_FALSE(EditSubscribeAcknowledgement(8));
  EXPECT_EQ(subject, "Welcome to Sales");
  EXPECT_FALSE(QFile::exists(settingsFolder + "GroupMessages/Group_8_Subscribe.qvt"));
}

// The template constant takes the place of a group number and selects the mailing list's own
// message.
TEST_F(AckMessageEditorsTest, TheListsSubscribeAcknowledgementAndAGroupsWelcomeMessage) {
  WhenEditorShown([&](TdlgEditAckMessage& w) {
    w.resize(1000, 640);
    SaveScreenshot(w, "ListSubscribeAcknowledgement.png");
    w.btnCancel->click();
  });
  EXPECT_FALSE(EditSubscribeAcknowledgement(kMailingListTemplate));
  EXPECT_TRUE(QFile::exists(settingsFolder + "Subscribe.qvt"));  // the built-in default, written once

  // A welcome with a field of the database turns reading fields from the database on.
  WhenEditorShown([&](TdlgEditAckMessage& w) {
    w.resize(1000, 640);
    SaveScreenshot(w, "GroupWelcomeMessage.png");
    w.Editor->SetHTMLBody("<html><body><p>Hello from %Field:Company%</p></body></html>");
    // The new body loads asynchronously, and OK is refused until that is done.
    Settle(w);
    w.btnOK->click();
  });
  ASSERT_TRUE(EditWelcomeMessage(4, "Sales"));
  TMemIniFile ini(Ini());
  EXPECT_EQ(ini.ReadString("Database", "AlwaysReadPersonalizationFieldsFromDB", ""), "1");
  EXPECT_TRUE(QFile::exists(settingsFolder + "GroupMessages/Group_4_Welcome.qvt"));
}

TEST_F(AckMessageEditorsTest, TheFooterNoteFollowsTheAcknowledgementLanguage) {
  for (const char* language : {"French", "English"}) {
    {
      // Written straight to the file; the editor sees it because the settings hook opens the file
      // again at each read.
      TMemIniFile ini(Ini());
      ini.WriteString("Settings", "AckLanguage", language);
      ini.UpdateFile();
    }
    // Declared inside the loop, so the French note cannot carry over into the English round.
    QString footer;
    WhenEditorShown([&](TdlgEditAckMessage& w) {
      for (QLabel* l : w.Editor->findChildren<QLabel*>())
        if (l->text().contains("%ResultInEnglish%") && !l->isHidden()) footer = l->text();
      w.btnCancel->click();
    });
    EditUnsubscribeAcknowledgement(kMailingListTemplate);
    // French must find the note (false == false), English must not (true == true).
    EXPECT_EQ(footer.isEmpty(), QByteArray(language) == "English") << language;
  }
}

TEST_F(AckMessageEditorsTest, SavingWhileTheDocumentLoadsIsRefusedAndWritesNothing) {
  int refusals = 0;
  WhenEditorShown([&](TdlgEditAckMessage& w) {
    w.Editor->SetHTMLBody("<html><body><p>New text</p></body></html>");
    ASSERT_FALSE(w.Editor->IsEditorReady());
    // Clicked before control goes back to the event loop; otherwise the load could finish and the
    // save would go through.
    w.btnOK->click();
    refusals = asked.count("The HTML editor is loading.  Please wait until the document has loaded before continuing.");
    EXPECT_TRUE(w.isVisible());
    Settle(w);
    w.btnCancel->click();
  });
  EXPECT_FALSE(EditBirthdayGreeting());
  EXPECT_EQ(refusals, 1);
  // The file still holds the built-in subject, so neither the refused save nor Cancel changed it.
  EXPECT_EQ(SubjectOf(settingsFolder + "Birthday.qvt"), BuiltInAckTemplate(TAckTemplateKind::Birthday).Subject);
}

TEST_F(AckMessageEditorsTest, AttachmentsFollowTheRuleOfTheAutomatedMessagesSendingMethod) {
  QStringList checked, kept;
  SetAckAttachmentCheckHook([&checked](const QString& File) {
    checked << QFileInfo(File).fileName();
    return !File.endsWith(".exe");
  });
  // Both files exist on disk, so the refusal of the second can only come from the rule.
  for (const char* name : {"minutes.pdf", "tool.exe"}) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write("data"), 4);
  }
  WhenEditorShown([&](TdlgEditAckMessage& w) {
    w.Editor->AttachmentFrame()->AddFile(Path("minutes.pdf"), true);
    w.Editor->AttachmentFrame()->AddFile(Path("tool.exe"), true);
    for (const QString& entry : w.Editor->AttachmentFrame()->GetAttachmentList()) kept << QFileInfo(entry).fileName();
    w.btnCancel->click();
  });
  EditVacationAcknowledgement();
  // The hook refers to the local list, and TearDown does not clear this one.
  SetAckAttachmentCheckHook({});
  EXPECT_EQ(checked, QStringList({"minutes.pdf", "tool.exe"}));
  EXPECT_EQ(kept, QStringList{"minutes.pdf"});
}

// The window on its own, for the save checks and the close question.
class AckEditorWindowTest : public AckMessageEditorsTest {
protected:
  // The base comes first, since the window is built on the HTML control factory and settings it
  // installs. This window is never shown, so the tests call its methods directly.
  void SetUp() override {
    AckMessageEditorsTest::SetUp();
    window = std::make_unique<TdlgEditAckMessage>();
    window->InitializeEditor(kAckEditorFeatures, 3);
    window->edtSubject->setText("News");
    window->Editor->SetHTMLBody("<html><body><p>Hello</p></body></html>");
    Settle(*window);
  }
  void TearDown() override {
    // The window goes while the hooks and settings it was built with are still in place.
    window.reset();
    AckMessageEditorsTest::TearDown();
  }
  std::unique_ptr<TdlgEditAckMessage> window;
};

TEST_F(AckEditorWindowTest, CanSaveAsksForAnEmptySubjectAndRefusesBadConditionalText) {
  EXPECT_TRUE(window->CanSave());
  EXPECT_TRUE(asked.isEmpty());
  window->edtSubject->clear();
  answers = {TMessageAnswer::No};
  EXPECT_FALSE(window->CanSave());
  // The queue is replaced, not extended. Each CanSave with the empty subject asks once, which
  // makes the two questions counted below.
  answers = {TMessageAnswer::Yes};
  EXPECT_TRUE(window->CanSave());
  EXPECT_EQ(asked.count("You have not specified a subject or body. Are you sure you want to continue?"), 2);
  window->edtSubject->setText("News");
  // The queue is empty again, so a question here could not be confirmed by a leftover Yes.
  window->Editor->SetPlainTextBody("%CONDITION:Country=France%Bonjour");
  EXPECT_FALSE(window->CanSave());
}

TEST_F(AckEditorWindowTest, ACancelledSpellingCheckAsksWhetherToSave) {
  {
    // The stored settings are read first and one value is changed, so the others are written back
    // as they were.
    TIniFile ini(settingsFolder + "Editor.ini");
    TMessageEditorSettings stored;
    ReadSettings(ini, stored);
    stored.CheckSpellingBeforeSending = true;
    WriteSettings(ini, stored);
  }
  // Without the setting or the dictionary no spelling window would open, and the test would prove
  // nothing.
  ASSERT_TRUE(EditorSettings().CheckSpellingBeforeSending);
  ASSERT_TRUE(window->Editor->SpellChecker()->DictionaryLoaded());
  window->edtSubject->setText("Helo everyone");
  // Repeats every 20 ms because each of the two CanSave calls opens its own spelling window; ticks
  // without one do nothing. The timer belongs to the window and goes with it.
  auto* timer = new QTimer(window.get());
  QObject::connect(timer, &QTimer::timeout, timer, [] {
    if (auto* d = qobject_cast<TfrmSpellCheck*>(QApplication::activeModalWidget()))
      if (auto* cancel = d->findChild<QPushButton*>("btnCancel")) cancel->click();
  });
  timer->start(20);
  const QString question = "You cancelled your spell check. Do you still want to save this message?";
  answers = {TMessageAnswer::No};
  EXPECT_FALSE(window->CanSave());
  answers = {TMessageAnswer::Yes};
  EXPECT_TRUE(window->CanSave());
  EXPECT_EQ(asked.count(question), 2);
}

TEST_F(AckEditorWindowTest, FormCloseQueryAnswersYesNoAndCancel) {
  // The subject and body set in SetUp do not count as changes.
  EXPECT_TRUE(window->FormCloseQuery());  // nothing changed
  EXPECT_TRUE(asked.isEmpty());
  const QString question = "Do you want to save your changes?";
  const struct {
    TMessageAnswer Answer;
    bool Closes;
    bool Saved;
  } cases[] = {{TMessageAnswer::Cancel, false, false}, {TMessageAnswer::No, true, false},
               {TMessageAnswer::Yes, true, true}};
  for (const auto& c : cases) {
    // A new window for each case, so no flag from the previous answer remains.
    TdlgEditAckMessage w;
    w.InitializeEditor(kAckEditorFeatures, 3);
    w.edtSubject->setText("News");
    w.Editor->SetHTMLBody("<html><body><p>Hello</p></body></html>");
    Settle(w);
    // Marked after Settle, so the loading of the document cannot affect the mark.
    w.Editor->SetModified(true);
    asked.clear();
    answers = {c.Answer};
    EXPECT_EQ(w.FormCloseQuery(), c.Closes) << int(c.Answer);
    EXPECT_EQ(asked, QStringList{question});
    // No closes unsaved (true && !false), so the flag is set; Yes closes saved (true && !true) and
    // Cancel stays open (false), so it is not.
    EXPECT_EQ(w.ClosedWithoutSaving, c.Closes && !c.Saved);
  }
}

// No blocks the editor and leaves the warning due, so the same call asks again. Yes opens it and
// is stored, and the stored flag then covers the reminder messages as well as the welcome
// messages.
TEST_F(AckMessageEditorsTest, TheDelayedListWarningIsAskedOncePerSettingsFile) {
  QList<TDelayedListSetup> opened;
  SetDelayedListEditorHook([&](const TDelayedListSetup& S, const QString&, const QString&, QWidget*) {
    opened << S;
    return true;
  });
  answers = {TMessageAnswer::No};
  EXPECT_FALSE(EditDelayedWelcomeMessages(3, "Sales", QString()));
  EXPECT_TRUE(opened.isEmpty());
  answers = {TMessageAnswer::Yes};
  EXPECT_TRUE(EditDelayedWelcomeMessages(3, "Sales", QString()));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].Title, "Sales Delayed Welcome Messages");
  EXPECT_EQ(opened[0].Mode, 2);
  // A restart reads the settings file anew: no question.
  InstallAckSettings();
  asked.clear();
  EXPECT_TRUE(EditDelayedReminderMessages(kMailingListTemplate, QString(), QString()));
  EXPECT_TRUE(asked.isEmpty());
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1].Mode, 4);
  EXPECT_EQ(opened[1].NamePrefix, "Default_Delayed");
  // Another settings file asks again.
  SetDatabaseSettings(Path() + "/Other/", true);
  // Ini() still points into the folder read in SetUp, so the new path is given in full. That file
  // has no flag yet, and the default "0" makes the question come up.
  InstallAckSettingsAt(GetSettingsFolder() + "Settings.ini");
  answers = {TMessageAnswer::No};
  EXPECT_FALSE(EditDelayedReminderMessages(kMailingListTemplate, QString(), QString()));
  EXPECT_EQ(asked.size(), 1);
}

}  // namespace
