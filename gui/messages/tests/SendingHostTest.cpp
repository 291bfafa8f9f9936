// The host's side of sending, as the send-message window will do it: the
// frame raises OnSend and the host queues the message as a sending task
// with its message file.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "foundation/UserMessages.h"
#include "tasks/TaskAccessors.h"
#include "messages/MessageFile.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "sending/SendingProfiles.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskWriters.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

// What the send-message window does when its frame raises OnSend.
class TSendingTestHost {
public:
  // Both arguments outlive the host: DM is kept as a reference, while the folder name is copied
  // into fFolder.
  TSendingTestHost(TdmML& DM, const QString& Folder) : fDM(DM), fFolder(Folder) {}

  // Runs entirely inside the frame's OnSend event. Everything is read from the frame first, then
  // the file is written, then the row is added, so each early return leaves the task table
  // untouched.
  void OnSend(TfraEditor& Frame, QLineEdit& Subject, int Mode) {
    if (!Frame.CanSendMessage()) return;
    const TXMessage message = Frame.MakeMessageForSending();
    // The attachment list is refreshed before TrueAttachments() reads it, so the file and the row
    // get the same, current list.
    Frame.UpdateAttachmentList(QString());
    const QStringList attachments = Frame.TrueAttachments();
    TSmtpAddress sender;
    Frame.GetEffectiveSenderAddress(sender);
    TSendingProfile profile;
    Frame.GetSendingProfile(profile);
    // The counter goes up before use, so the first file is Message_1.qvt and the next
    // Message_2.qvt. A failed save still uses up its number.
    const QString file = fFolder + QStringLiteral("/Message_%1.qvt").arg(++fCount);
    if (!SaveQVTMessageFile(file, sender, &recipients, nullptr, nullptr, 0, QString(), message, false, QString(),
                            &attachments, nullptr, &Frame.UsedFields, Frame.DateFormat, Frame.DateCurrentYear,
                            profile.ID))
      return;
    // Append opens the new record that the three Set calls fill in and PostNewSendTask stores. The
    // setters write to the current record, so nothing may move the table in between.
    fDM.tblSendTasks->Append();
    // Mode 1 becomes a scheduled task; any other value is sent now.
    SetSendTaskGeneralFields(fDM, Subject.text(), 0, tmtAdminMessage, profile.ID, sender,
                             Mode == 1 ? tcScheduled : tcSendNow, QString());
    SetSendTaskMessageFields(fDM, message, &attachments, false, false, QString(), Frame.Personalized(),
                             &Frame.UsedFields, &Frame.FieldDefaults, Frame.DateCurrentYear, Frame.DateFormat);
    SetSendTaskRecipientFields(fDM, int(recipients.size()), recipients.join(QStringLiteral(", ")), &recipients,
                               nullptr, nullptr, -1, file);
    // The task ID and the file name are added together, so the last entries of queued and files
    // belong to the same message.
    queued << PostNewSendTask(fDM);
    files << file;
  }

  // Two addresses, which is why the tests expect a RecipientTotal of 2.
  QStringList recipients{QStringLiteral("anna@example.com"), QStringLiteral("bob@example.com")};
  QList<int> queued;
  QStringList files;

private:
  TdmML& fDM;
  QString fFolder;
  int fCount = 0;
};

// Puts a real editor frame over a text-based HTML editor and joins it to the test host. Message
// boxes are answered by a hook and their texts kept in asked, so a test can tell which questions
// came up.
class SendingHostTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    // Set before the frame is built, so that an editor created at any later point comes from this
    // factory.
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    // Only Yes/No boxes get the answer chosen by the test; the others get the cautious one.
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      asked << Text;
      return Buttons == TMessageButtons::YesNo ? answer : CautiousAnswer(Buttons);
    });
    // The profile list is shared by the whole program. It is emptied here and again in TearDown,
    // and pointed at the test folder before anything is saved.
    SendingProfiles() = TSendingProfiles();
    SendingProfiles().FileName = Folder() + "/Accounts.ini";
    TSendingProfile p;
    p.Clear();
    p.SendingMethod = 8;
    p.SenderAddress = TSmtpAddress{"The Club", "club@example.com"};
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(p));
    SendingProfiles().AdminProfileID = profileID = p.ID;
    TfraEditor::IgnoreModifiesMs = 0;
    subject = new QLineEdit(&window);
    frame = new TfraEditor(&window);
    TfraEditor::TEvents events;
    // The lambda looks host up when the event arrives, so the host may be created after
    // InitializeEditor, as long as nothing is sent before that.
    events.OnSend = [this](QObject*, int Mode) { host->OnSend(*frame, *subject, Mode); };
    frame->InitializeEditor(1, subject, events, 3);
    host = std::make_unique<TSendingTestHost>(*dm, Folder());
  }
  // The frame goes first, while the hooks, the window and the subject field it was given still
  // exist. The static settings are then put back for the next test.
  void TearDown() override {
    delete frame;
    SendingProfiles() = TSendingProfiles();
    SetUserMessageHook({});
    SetHtmlEditorFactoryHook({});
    TfraEditor::IgnoreModifiesMs = 2700;
    TaskTablesTest::TearDown();
  }
  void Trigger(const char* Action) { frame->findChild<QAction*>(Action)->trigger(); }
  int TaskRows() { return dm->tblSendTasks->RecordCount(); }

  QWidget window;
  QLineEdit* subject = nullptr;
  TfraEditor* frame = nullptr;
  std::unique_ptr<TSendingTestHost> host;
  QStringList asked;
  TMessageAnswer answer = TMessageAnswer::No;
  int profileID = 0;
};

TEST_F(SendingHostTest, EachSendModeQueuesOneTaskWithItsMessageFile) {
  frame->SetHTMLMode(false, false);
  // The %FirstName% field is what makes the row count as personalized below.
  frame->SetPlainTextBody("Dear %FirstName%, the spring meeting is on Friday.");
  subject->setText("Spring meeting");
  const QString attachment = Folder() + "/agenda.txt";
  {
    QFile f(attachment);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write("agenda"), 6);
  }
  frame->AttachmentFrame()->AddFile(attachment, false);
  const struct {
    const char* action;
    bool scheduled;
  } modes[] = {{"actSend", false}, {"actSendScheduled", true}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.action);
    // The row of the first mode stays in the table for the second, so the count is compared with
    // the one before: 0 to 1, then 1 to 2.
    const int before = TaskRows();
    Trigger(m.action);
    ASSERT_EQ(TaskRows(), before + 1);
    // Moves the table to the queued row; the field reads and GetCurrentTaskMessage below work on
    // the current record.
    ASSERT_TRUE(LocateSendTask(*dm, host->queued.last()));
    TLORNEXTable& t = *dm->tblSendTasks;
    EXPECT_EQ(t.FieldByName("TaskName")->AsString(), "Spring meeting");
    EXPECT_EQ(t.FieldByName("IsSchedTask")->AsBoolean(), m.scheduled);
    EXPECT_TRUE(t.FieldByName("IsPersonalized")->AsBoolean());
    // The column holds the ID of the profile, not its SendingMethod of 8.
    EXPECT_EQ(t.FieldByName("SendMethod")->AsInteger(), profileID);
    EXPECT_EQ(t.FieldByName("RecipientTotal")->AsInteger(), 2);
    const TXMessage row = GetCurrentTaskMessage(*dm);
    EXPECT_EQ(row.Subject, "Spring meeting");
    EXPECT_TRUE(row.Body.contains("Dear %FirstName%"));
    EXPECT_TRUE(t.FieldByName("Attachments")->AsString().contains(attachment));

    TSmtpAddress sender;
    TXMessage fromFile;
    bool custom = false;
    QString base, dateFormat, currentYear;
    QStringList files;
    int profile = 0;
    // The saved file is read back on its own, so the row and the file are each checked against
    // what was typed.
    ASSERT_TRUE(LoadMessageFileEx(host->files.last(), sender, fromFile, custom, base, &files, nullptr, dateFormat,
                                  currentYear, profile, false));
    EXPECT_EQ(fromFile.Subject, "Spring meeting");
    EXPECT_EQ(fromFile.Body.trimmed(), row.Body.trimmed());  // the file ends its body with a line break
    EXPECT_EQ(sender.Email, "club@example.com");
    EXPECT_EQ(files, QStringList{attachment});
    EXPECT_EQ(profile, profileID);
  }
}

TEST_F(SendingHostTest, AMessageRefusedByTheQuestionsLeavesNoRowAndNoFile) {
  frame->SetHTMLMode(false, false);
  // The empty subject raises the question, and the answer No makes CanSendMessage() refuse, so the
  // host returns at its first line.
  subject->clear();
  answer = TMessageAnswer::No;
  Trigger("actSend");
  EXPECT_EQ(TaskRows(), 0);
  EXPECT_TRUE(host->files.isEmpty());
  // Looks at the folder itself, which would also show a file the host wrote but did not list.
  EXPECT_TRUE(QDir(Folder()).entryList({"*.qvt"}, QDir::Files).isEmpty());
  EXPECT_EQ(asked.size(), 1);
}

}  // namespace
}  // namespace qvt::test
