/*
 * Follows message files through the editor frame: drafts, saving under a name, the recent list,
 * opening by file type and failed reads or writes. Settings folder and files belong to the test,
 * so drafts and the recent list start empty. Several tests use a second frame to show what reaches
 * the disk and what stays in one frame's memory. A failure must report one exact text in the list
 * named asked and leave message, file and modified state as they were.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <csignal>
#include <sys/resource.h>

#include "foundation/XMessage.h"
#include "gui/dialogs/dlgEditText.h"
#include "messages/MessageFile.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/tests/EditorFilesFixture.h"

namespace {

TEST_F(EditorFilesTest, CtrlSOnNewMessagesWritesNumberedDraftsInTheSettingsFolder) {
  subject->setText("First draft");
  TypePlain(frame, "one");
  int key = Qt::Key_S;
  frame->EditorKeyUp(key, Qt::ControlModifier);
  // Without a current file the save goes to the settings folder under a fixed draft name, which
  // then becomes the frame's current file.
  const QString first = SettingsFolder() + "~QVTDraft.qvt";
  ASSERT_TRUE(QFile::exists(first)) << asked.join('\n').toStdString();
  EXPECT_EQ(GetMessageFileSubject(first), "First draft");
  EXPECT_EQ(frame->CurrentFile(), first);
  EXPECT_EQ(frame->RecentFiles(), QStringList({first}));
  EXPECT_FALSE(frame->Modified());

  QLineEdit otherSubject(&host);
  otherSubject.setText("Second draft");
  TfraEditor* other = NewFrame(&otherSubject);
  TypePlain(other, "two");
  other->findChild<QAction*>("actSaveToFile")->trigger();
  // The plain draft name is taken by the first frame's file, so the second gets a number and the
  // first file stays as it was.
  const QString second = SettingsFolder() + "~QVTDraft (2).qvt";
  ASSERT_TRUE(QFile::exists(second));
  EXPECT_EQ(GetMessageFileSubject(second), "Second draft");
  EXPECT_EQ(GetMessageFileSubject(first), "First draft");
  delete other;
  // The list is written when the frame goes and read by the next one.
  TfraEditor* third = NewFrame(&otherSubject);
  // The first draft is missing because its frame still exists and has not written its list. The
  // second frame read the list at its own start, when nothing was there, and wrote just its own
  // entry.
  EXPECT_EQ(third->RecentFiles(), QStringList({second}));
  delete third;
  EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
}

TEST_F(EditorFilesTest, SavingADraftUnderANewNameTakesItOffTheListButKeepsItsFile) {
  subject->setText("Plans");
  TypePlain(frame, "body");
  frame->SaveMessage(false);
  const QString draft = SettingsFolder() + "~QVTDraft.qvt";
  ASSERT_EQ(frame->RecentFiles(), QStringList({draft}));
  const QString named = Path("docs/plans.qvt");
  // Has to come before the trigger, as the Save As dialog is answered while the action runs.
  ChooseInFileDialog(named);
  frame->findChild<QAction*>("actSaveAs")->trigger();
  EXPECT_EQ(frame->CurrentFile(), named);
  // The new name takes the draft's place in the list, so the message does not appear twice.
  EXPECT_EQ(frame->RecentFiles(), QStringList({named}));
  EXPECT_TRUE(QFile::exists(draft));
  EXPECT_EQ(GetMessageFileSubject(named), "Plans");
}

TEST_F(EditorFilesTest, ASeventhRecentFileDeletesTheOldestOnlyWhenItIsADraft) {
  QMenu menu;
  frame->SetHostControls(&menu, false, {}, false, nullptr, nullptr, nullptr, nullptr);
  subject->setText("Old draft");
  TypePlain(frame, "old");
  frame->SaveMessage(false);
  const QString draft = frame->CurrentFile();
  QStringList files;
  for (int i = 1; i <= 5; ++i) {
    files << Path(QString("docs/m%1.qvt").arg(i));
    ASSERT_TRUE(SaveMessageToFileSimple(files.last(), QString("M%1").arg(i), "body", "", false, nullptr));
    frame->AddToRecentFiles(files.last());
  }
  EXPECT_TRUE(QFile::exists(draft));
  // The list holds six entries at most: the draft and m1 to m5 fill it, so nothing has been pushed
  // out yet.
  EXPECT_EQ(menu.actions().size(), 6);
  EXPECT_TRUE(menu.actions().first()->text().startsWith("Draft ")) << menu.actions().first()->text().toStdString();
  EXPECT_EQ(menu.actions().first()->statusTip(), "Old draft");
  EXPECT_EQ(menu.actions().at(1)->text(), "m1.qvt");
  files << Path("docs/m6.qvt");
  ASSERT_TRUE(SaveMessageToFileSimple(files.last(), "M6", "body", "", false, nullptr));
  frame->AddToRecentFiles(files.last());
  // The draft is the oldest entry when m6 arrives. Leaving the list also deletes its file, because
  // a draft has no other owner than the editor.
  EXPECT_FALSE(QFile::exists(draft));
  EXPECT_EQ(frame->RecentFiles().size(), 6);
  EXPECT_FALSE(frame->RecentFiles().contains(draft));
  // A seventh plain file pushes m1 out and leaves it on disk.
  files << Path("docs/m7.qvt");
  ASSERT_TRUE(SaveMessageToFileSimple(files.last(), "M7", "body", "", false, nullptr));
  frame->AddToRecentFiles(files.last());
  EXPECT_FALSE(frame->RecentFiles().contains(files.first()));
  EXPECT_TRUE(QFile::exists(files.first()));
  // A recent menu item opens its file.
  menu.actions().at(2)->trigger();  // m2.qvt
  // The index is a place in the menu and not an age: m2 is still at 2 although the draft and m1,
  // which stood before it, have left the list.
  EXPECT_EQ(subject->text(), "M2");
  EXPECT_EQ(frame->CurrentFile(), files.at(1));
  EXPECT_EQ(frame->RecentFiles().first(), files.at(1));
}

TEST_F(EditorFilesTest, AnHtmlMessageSavedAsTextWritesItsPlainBody) {
  Show("<html><body><p>Hello <b>world</b></p></body></html>");
  ASSERT_TRUE(frame->HTMLMode());
  ASSERT_TRUE(frame->SaveToFile(Path("docs/out.txt"), false, QString()));
  // The extension picks the format: .txt gets the text without tags, .html the page itself.
  // Trimming ignores line ends around the body.
  EXPECT_EQ(QString::fromUtf8(Read(Path("docs/out.txt"))).trimmed(), "Hello world");
  ASSERT_TRUE(frame->SaveToFile(Path("docs/out.html"), false, QString()));
  EXPECT_TRUE(QString::fromUtf8(Read(Path("docs/out.html"))).contains("world"));
  EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
}

TEST_F(EditorFilesTest, FilesWithoutAReaderAreRefusedWithTheirNameAndChangeNothing) {
  TypePlain(frame, "kept");
  // The upper-case .EML shows that the letter case of an extension does not get a file past the
  // refusal.
  for (const char* name : {"docs/mail.msg", "docs/mail.EML", "docs/letter.docx", "docs/style.css"}) {
    const QString file = Write(name, "data");
    asked.clear();
    EXPECT_FALSE(frame->OpenMessageFromFile(file, subject, true)) << name;
    EXPECT_EQ(asked, QStringList({"Quorvant is unable to open files of the type, " + file + "."})) << name;
    EXPECT_EQ(Plain(frame), "kept");
    EXPECT_EQ(frame->CurrentFile(), "");
  }
}

TEST_F(EditorFilesTest, AFailedOpenLeavesThePreviousMessage) {
  Show("<html><body><p>previous</p></body></html>");
  const QString missing = Path("docs/missing.html");
  // The two types would end in different modes. A frame that switched before reading the file
  // would be in plain text after gone.txt, which the mode check catches.
  for (const QString& file : {missing, Path("docs/gone.txt")}) {
    asked.clear();
    EXPECT_FALSE(frame->OpenMessageFromFile(file, subject, false));
    EXPECT_EQ(asked, QStringList({"An error was encountered loading the message, " + file + "."}));
    Settle();
    EXPECT_TRUE(frame->HTMLMode());
    EXPECT_TRUE(frame->HtmlControl()->PlainText().contains("previous"));
  }
}

TEST_F(EditorFilesTest, TheSourceCheckFileShowsItsBodyFirst) {
  const QString file = Path("docs/QZRUM.qvt");
  ASSERT_TRUE(SaveMessageToFileSimple(file, "Check", "original body", "", false, nullptr));
  QString caption, message;
  // The other message files in these tests open without this dialog; here the file's name brings
  // it up. The text confirmed in it, and not the text on disk, becomes the body.
  OnDialog<TdlgEditText>([&](TdlgEditText* d) {
    caption = d->windowTitle();
    message = d->findChild<QLabel*>("lblMessage")->text();
    auto* memo = d->findChild<QPlainTextEdit*>("memText");
    memo->setPlainText(memo->toPlainText() + " checked");
    QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(frame->OpenMessageFromFile(file, subject, false));
  EXPECT_EQ(caption, "Edit Source");
  EXPECT_EQ(message, "Check the source of your message:");
  EXPECT_EQ(Plain(frame), "original body checked");
  EXPECT_EQ(subject->text(), "Check");
}

TEST_F(EditorFilesTest, ASavedMessageReopensWithEveryFieldTheFrameHolds) {
  settingsFile->Change([](TEditorSettings& s) { s.AlwaysSpecifyCharSet = true; });
  Show("<html><body><p>Dear %FirstName%, see the picture</p></body></html>");
  const QString picture = frame->InsertImage(Picture("Pics/logo.png"), true);
  ASSERT_FALSE(picture.isEmpty());
  Settle();
  subject->setText("Round trip");
  frame->SetCustomPlainTextBody("Custom plain body");
  frame->ImportantAction()->setChecked(true);
  frame->DateFormat = "dd.MM.yyyy";
  frame->DateCurrentYear = "this year";
  // Scanning finds %FirstName% in the body and fills UsedFields, which is saved with the message
  // and compared after reopening.
  ASSERT_TRUE(frame->ScanPersonalizationFields());
  ASSERT_TRUE(frame->Personalized());
  const QStringList fields = frame->UsedFields;
  const QString attachment = Write("docs/terms.pdf", "%PDF-1.4");
  frame->AttachmentFrame()->AddFile(attachment, true);
  frame->SetHTMLBasePath(Path("Pics"));
  // Pending work of the HTML control is finished first, so the values read next as expectations
  // are the ones the save will write.
  Settle();
  const QString charSet = frame->GetCharSet();
  const QString source = frame->GetHTMLSource();
  const QStringList images = frame->EmbeddedImages();
  const QString file = Path("docs/round.qvt");
  ASSERT_TRUE(frame->SaveToFile(file, false, QString())) << asked.join('\n').toStdString();

  QLineEdit otherSubject(&host);
  // A value no profile has, so a callback with an empty profile can be told from no callback at
  // all.
  QString senderProfile = "unset";
  TfraEditor::TEvents events;
  events.OnSetSender = [&](QObject*, const QString& Profile, const QString&) { senderProfile = Profile; };
  auto* other = new TfraEditor(&host);
  other->InitializeEditor(1, &otherSubject, events, 3);
  ASSERT_TRUE(other->OpenMessageFromFile(file, &otherSubject, true)) << asked.join('\n').toStdString();
  // The HTML control loads in its own time, so the source is compared after the editor reports
  // ready, with 5 seconds as the limit.
  EXPECT_TRUE(QTest::qWaitFor([other] { return other->IsEditorReady(); }, 5000));
  QTest::qWait(20);
  EXPECT_EQ(otherSubject.text(), "Round trip");
  EXPECT_TRUE(other->HTMLMode());
  // The file keeps lines, written back with CR LF.
  EXPECT_EQ(QString(other->GetHTMLSource()).replace("\r\n", "\n"), source);
  EXPECT_EQ(other->CustomPlainText(), "Custom plain body");
  EXPECT_TRUE(other->HasCustomPlainTextBody());
  EXPECT_TRUE(other->ImportantAction()->isChecked());
  EXPECT_EQ(other->DateFormat, "dd.MM.yyyy");
  EXPECT_EQ(other->DateCurrentYear, "this year");
  EXPECT_TRUE(other->Personalized());
  EXPECT_EQ(other->UsedFields, fields);
  EXPECT_EQ(other->AttachmentFrame()->GetAttachmentList(), QStringList({attachment}));
  EXPECT_EQ(other->EmbeddedImages(), images);
  EXPECT_TRUE(SameFolder(other->GetHTMLBasePath(), Path("Pics")));
  EXPECT_EQ(other->GetCharSet(), charSet);
  EXPECT_EQ(senderProfile, "");  // saved with the default profile
  EXPECT_EQ(other->CurrentFile(), file);
  EXPECT_FALSE(other->Modified());
  delete other;

  // A message file that names a sending profile hands it to the host.
  TXMessage message = MakeXMessage("Profiled", "text", "", false, "", false);
  ASSERT_TRUE(SaveQVTMessageFile(Path("docs/profile.qvt"), TSmtpAddress{"Ann", "ann@example.com"}, nullptr, nullptr,
                                 nullptr, 0, "", message, false, "", nullptr, nullptr, nullptr, "", "", 7));
  other = new TfraEditor(&host);
  other->InitializeEditor(1, &otherSubject, events, 3);
  ASSERT_TRUE(other->OpenMessageFromFile(Path("docs/profile.qvt"), &otherSubject, false));
  // The 7 passed last to SaveQVTMessageFile arrives at the host as text.
  EXPECT_EQ(senderProfile, "7");
  EXPECT_FALSE(other->ImportantAction()->isChecked());
  delete other;
}

TEST_F(EditorFilesTest, AFailedSaveKeepsModifiedAndTheOldFile) {
  MakeDir("locked");
  const QString file = Path("locked/m.qvt");
  ASSERT_TRUE(SaveMessageToFileSimple(file, "Old", "old body", "", false, nullptr));
  // The exact bytes are kept, so even a partly written file would be noticed at the end.
  const QByteArray before = Read(file);
  ASSERT_TRUE(frame->OpenMessageFromFile(file, subject, false));
  TypePlain(frame, " and a much longer text that no longer fits in the allowed file size of this test");
  ASSERT_TRUE(frame->Modified());
  // A read-only folder, and a file size limit, which holds for every user.
  ASSERT_TRUE(QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  // Permissions alone do not stop a privileged user such as root, while the size limit does. The
  // added text is longer than 64 bytes by itself, so the new content cannot fit.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error the editor can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Lowers just the soft limit. The hard limit stays, so the old value can be set again without
  // special rights.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  frame->SaveMessage(false);
  // Limit and signal are restored right after the save, before anything else writes a file, such
  // as the test's own output.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  // Write access comes back before the checks, so the folder can be changed and removed again.
  QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(asked, QStringList({"An error was encountered saving the message to " + file + "."}));
  EXPECT_TRUE(frame->Modified());
  EXPECT_EQ(Read(file), before);
  EXPECT_EQ(frame->CurrentFile(), file);
}

TEST_F(EditorFilesTest, TheOpenCommandUsesItsDialogAndRemembersTheFolder) {
  const QString file = Path("docs/page.html");
  Write("docs/page.html", "<html><head><title>Page title</title></head><body><p>From a page</p></body></html>");
  // The second argument just has to be non-empty; it makes the fixture record the dialog's object
  // name.
  ChooseInFileDialog(file, "check");
  frame->findChild<QAction*>("actOpen")->trigger();
  EXPECT_EQ(dialogName, "dlgOpenMessage");
  Settle();
  EXPECT_TRUE(frame->HTMLMode());
  EXPECT_TRUE(frame->HtmlControl()->PlainText().contains("From a page"));
  // A page has no subject of its own, so its title fills the subject line, and its folder becomes
  // the base path for relative addresses.
  EXPECT_EQ(subject->text(), "Page title");
  EXPECT_TRUE(SameFolder(frame->GetHTMLBasePath(), Path("docs")));
  EXPECT_EQ(frame->RecentFiles(), QStringList({file}));
  EXPECT_TRUE(SameFolder(settingsFile->Read().DefaultMessageFolder, Path("docs")));
  // A text file opens as plain text.
  const QString text = Write("docs/note.txt", "line one\nline two");
  ASSERT_TRUE(frame->OpenMessageFromFile(text, subject, false));
  EXPECT_FALSE(frame->HTMLMode());
  EXPECT_EQ(Plain(frame), "line one\nline two");
}

}  // namespace
