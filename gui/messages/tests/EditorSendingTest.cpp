/*
 * Checks the way from the editor to a sent message: the questions asked before sending, the choice
 * of profile and sender, the preview with its summary, and a test copy delivered to a local SMTP
 * server. Each test stores its profile with SaveProfile in a profiles file of its own, then calls
 * the frame as its host would. The message boxes land in asked and take their replies from
 * answers. Profiles, hooks and the temp folder are shared by the whole process, so SetUp and
 * TearDown both put the profiles back to empty and TearDown clears the hooks.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTreeWidget>

#include "EditorWorkFixture.h"
#include "foundation/ServerSettings.h"
#include "messages/PreviewRecipients.h"
#include "messages/PreviewRules.h"
#include "messages/editor/EditorHooks.h"
#include "gui/messages/dlgPreview.h"
#include "gui/messages/fraAttachment.h"
#include "platform/SpecialFolders.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"
#include "sending/mailsend/dmMailSend.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/PythonMail.h"

namespace {

// Both questions are compared word for word, and their order in the lists below is part of what is
// tested.
constexpr auto kNoSubject =
    "You have not entered a subject for this message. Are you sure you want to commence sending?";
constexpr auto kNoText = "You have not entered any text for this message. Are you sure you want to commence sending?";

// The frame over a profiles file of the test's own with one profile.
class EditorSendingTest : public EditorWorkTest {
protected:
  void SetUp() override {
    EditorWorkTest::SetUp();
    // A fixed locale keeps formatted numbers the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MakeDir("tmp");
    // Sends temporary files into the test's own folder, where the preview test can check that
    // nothing is left over.
    SetSpecialFolderOverride(TSpecialFolder::Temp, Path("tmp"));
    SendingProfiles() = TSendingProfiles();
    // Set after the reset, which would otherwise wipe it; the profiles are then saved here and not
    // in a user's own file.
    SendingProfiles().FileName = Path("Accounts.ini");
  }
  // The mail hook set by a test returns a pointer to a local object of that test, so it must be
  // gone before another test can call it.
  void TearDown() override {
    SetEditorMailSendHook({});
    SetAskEmailAddressHook({});
    SendingProfiles() = TSendingProfiles();
    SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
    EditorWorkTest::TearDown();
  }
  // Stores a profile of Method and makes it the administrator's.
  TSendingProfile SaveProfile(int Method, quint16 Port = 25) {
    TSendingProfile p;
    p.Clear();
    p.SendingMethod = quint8(Method);
    p.SenderAddress = TSmtpAddress{"The Club", "club@example.com"};
    p.SmtpSettings = MakeSmtpSettings("127.0.0.1", 0, "", "", 0, Port, 30, 1);
    EXPECT_TRUE(SendingProfiles().SaveChangesToProfile(p));
    SendingProfiles().AdminProfileID = p.ID;
    return p;
  }
};

// The subject is asked about before the text, and a No ends the check there: with the first answer
// No, the second question never appears. When both are filled in, nothing is asked at all.
TEST_F(EditorSendingTest, TheQuestionsComeInOrderAndNoStopsAtOnce) {
  SaveProfile(8);
  frame->SetHTMLMode(false, false);
  subject->clear();
  answers = {TMessageAnswer::No};
  EXPECT_FALSE(frame->CanSendMessage());
  EXPECT_EQ(asked, QStringList({kNoSubject}));
  asked.clear();
  answers = {TMessageAnswer::Yes, TMessageAnswer::No};
  EXPECT_FALSE(frame->CanSendMessage());
  EXPECT_EQ(asked, QStringList({kNoSubject, kNoText}));
  asked.clear();
  answers = {TMessageAnswer::Yes, TMessageAnswer::Yes};
  EXPECT_TRUE(frame->CanSendMessage());
  EXPECT_EQ(asked, QStringList({kNoSubject, kNoText}));
  asked.clear();
  subject->setText("Subject");
  frame->SetPlainTextBody("Text");
  EXPECT_TRUE(frame->CanSendMessage());
  EXPECT_TRUE(asked.isEmpty()) << asked.join("|").toStdString();
}

// The missing sender has to be reported first and end the check, so the list holds this one
// message and no question about subject or text.
TEST_F(EditorSendingTest, AProfileWithoutSenderStopsBeforeAnyQuestion) {
  TSendingProfile p = SaveProfile(8);
  p.SenderAddress = TSmtpAddress();
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(p));
  answers = {TMessageAnswer::No};
  EXPECT_FALSE(frame->CanSendMessage());
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].startsWith("You have not specified a valid sender"));
}

// Without a host handler the administrator's profile applies. Once the host names a profile that
// one is used, and a sender given by the host takes precedence over the one in the profile.
TEST_F(EditorSendingTest, ProfileSenderAndSizeFromTheHost) {
  const TSendingProfile admin = SaveProfile(8);
  TSendingProfile other;
  other.Clear();
  other.SendingMethod = 4;
  other.SenderAddress = TSmtpAddress{"Other", "other@example.com"};
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(other));
  TSendingProfile p;
  frame->GetSendingProfile(p);
  EXPECT_EQ(p.ID, admin.ID);
  EXPECT_TRUE(frame->UsesDefaultProfile());
  // Captured by reference in the handler below, so a later change to either string is seen on the
  // next call without setting the handler again.
  QString hostProfile = QString::number(other.ID), hostSender;
  events.OnGetProfile = [&](QObject*, QString& Profile, QString& Sender, bool& IsDefault) {
    Profile = hostProfile;
    Sender = hostSender;
    IsDefault = false;
  };
  // Hands the events to the frame again, now that they include the profile handler.
  frame->InitializeEditor(1, subject, events, 3);
  frame->GetSendingProfile(p);
  EXPECT_EQ(p.ID, other.ID);
  EXPECT_FALSE(frame->UsesDefaultProfile());
  TSmtpAddress a;
  frame->GetSenderAddress(a);
  // The plain sender is only what the host supplied, here nothing; the effective one falls back to
  // the address stored in the profile.
  EXPECT_TRUE(a.Email.isEmpty());
  frame->GetEffectiveSenderAddress(a);
  EXPECT_EQ(a.Email, "other@example.com");
  hostSender = "Host <host@example.com>";
  frame->GetEffectiveSenderAddress(a);
  EXPECT_EQ(GetSmtpAddressText(a), "Host <host@example.com>");

  frame->SetHTMLMode(false, false);
  frame->SetPlainTextBody(QString(200, 'x'));
  EXPECT_EQ(frame->GetMessageSizeEstimate(), 500);
}

// The dialog is read from inside its own event loop and then accepted, and the collected texts are
// compared after it has closed. The summary must list the attachment, the image and the totals.
TEST_F(EditorSendingTest, PreviewWithSummaryInConfirmMode) {
  SaveProfile(8);
  const QString image = Picture("Pics/logo.png");
  const QString attachment = Write("report.pdf", QByteArray(3000, 'r'));
  Show("<html><body><p>x</p></body></html>");
  // Inserts the image through the frame first; the page shown next names the same file, so it is
  // part of the message that is built.
  frame->InsertImage(image, true);
  Show("<html><body><p>Dear %FirstName%,</p><p>News for you.</p><img src=\"" + image + "\"></body></html>");
  subject->setText("News for %FirstName%");
  frame->AttachmentFrame()->AddFile(attachment, false);
  answers.clear();
  TListPreviewRecipients recipients({{"Anna Berg", "anna@example.com"}, {"Bob Stone", "bob@example.com"}});
  TPreviewModes modes;
  modes.CanNavigate = modes.CanExclude = modes.ConfirmMode = true;
  QStringList statistics, folderFiles;
  QString heading;
  frame->OnPreviewLoaded = [&](TdlgPreview& Dialog) {
    // Runs once the dialog has started handling events and not while it is still loading. The
    // locals captured by reference are still alive then, because PreviewMessage returns only after
    // the dialog closes.
    QTimer::singleShot(0, &Dialog, [&, d = &Dialog] {
      heading = d->findChild<QLabel*>("lblHeading")->text();
      auto* grid = d->findChild<QTreeWidget*>("grdStatistics");
      for (int i = 0; i < grid->topLevelItemCount(); ++i)
        statistics << grid->topLevelItem(i)->text(0) + "|" + grid->topLevelItem(i)->text(1);
      // Has to be read while the dialog is open, since the preview folder is removed afterwards;
      // the empty temp folder is checked below.
      folderFiles = QDir(d->GetPreviewFolder()).entryList(QDir::Files);
      d->resize(760, 620);
      // Lets the new size take effect in the layout before the picture is taken.
      QApplication::processEvents();
      const QImage shot = d->grab().toImage();
      EXPECT_TRUE(shot.save(QStringLiteral(QVT_BUILD_DIR "/PreviewSummary.png"), "PNG"));
      d->accept();
    });
  };
  const TXMessage message = frame->MakeMessageForSending();
  EXPECT_TRUE(frame->PreviewMessage(modes, message, 50, 2, "2 typed addresses", &recipients));
  EXPECT_EQ(heading, "Confirm delivery of message to 2 recipients? (Displaying message 1)");
  EXPECT_TRUE(statistics.contains("     report.pdf|3 KB")) << statistics.join("\n").toStdString();
  EXPECT_TRUE(statistics.contains("     logo.png|<1 KB")) << statistics.join("\n").toStdString();
  EXPECT_TRUE(statistics.contains("Total Recipients (Estimated):|2"));
  EXPECT_TRUE(statistics.contains("Message Count (Estimated):|1"));
  EXPECT_TRUE(folderFiles.contains("logo.png")) << folderFiles.join(",").toStdString();
  EXPECT_TRUE(QDir(Path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

  asked.clear();
  // With no recipients there is nothing to preview: the result is false and the only message says
  // why.
  EXPECT_FALSE(frame->PreviewMessage(modes, message, 50, 0, "", nullptr));
  EXPECT_EQ(asked, QStringList({"You have not specified any recipients for this message."}));
}

// Sends through a real SMTP exchange and parses the received bytes with Python's mail package, so
// the message is judged by a reader other than the program's own code. The typed name Tess Tester
// must turn %FirstName% into Tess in the subject, the HTML and the plain text.
TEST_F(EditorSendingTest, ATestCopyIsPersonalizedAndCarriesItsImageAndAttachment) {
  qvt::test::PythonSmtpServer server(qvt::test::PythonSmtpServer::TOptions{});
  SaveProfile(4, server.Port());
  TMailSendServices services;
  TMailSendSettings settings;
  settings.SettingsFolder = Path();
  services.Settings = [settings] { return settings; };
  services.InternetConnected = [] { return true; };
  services.AdminSender = [] { return TSmtpAddress{"The Club", "club@example.com"}; };
  TdmMailSend module(services);
  // The hook gives out the address of a local module, which therefore has to live until the send
  // is over.
  SetEditorMailSendHook([&module] { return &module; });
  SetAskEmailAddressHook([](const QString&, QString& Address) {
    Address = "Tess Tester <tess@example.net>";
    return true;
  });
  const QString image = Picture("Pics/logo.png");
  const QString attachment = Write("report.txt", "attached text");
  Show("<html><body><p>x</p></body></html>");
  frame->InsertImage(image, true);
  Show("<html><body><p>Dear %FirstName%, see <img src=\"" + image + "\"></p></body></html>");
  subject->setText("Hello %FirstName%");
  frame->AttachmentFrame()->AddFile(attachment, false);
  ASSERT_TRUE(frame->SendTestMessage(0, {}));
  const QList<QByteArray> received = server.Messages();
  ASSERT_EQ(received.size(), 1);
  const QJsonObject parsed = qvt::test::ParseMessageWithPython(received[0]);
  EXPECT_EQ(parsed["headers"].toObject()["Subject"].toString(), "Hello Tess");
  QString html, plain, cid;
  bool related = false, hasImage = false, hasAttachment = false;
  for (const QJsonValue& v : parsed["parts"].toArray()) {
    const QJsonObject part = v.toObject();
    const QString type = part["type"].toString();
    if (type == "multipart/related") related = true;
    if (type == "text/html") html = QString::fromUtf8(qvt::test::PartPayload(part));
    // The attached report may be plain text as well, so attachments are left out here; otherwise
    // its content could replace the message's own text.
    if (type == "text/plain" && part["disposition"].toString() != "attachment")
      plain = QString::fromUtf8(qvt::test::PartPayload(part));
    if (type == "image/png") {
      hasImage = true;
      cid = part["cid"].toString();
    }
    if (part["filename"].toString() == "report.txt")
      hasAttachment = qvt::test::PartPayload(part) == "attached text";
  }
  EXPECT_TRUE(html.contains("Dear Tess")) << html.toStdString();
  EXPECT_TRUE(plain.contains("Dear Tess")) << plain.toStdString();
  EXPECT_TRUE(related);
  EXPECT_TRUE(hasImage);
  // A Content-ID header is wrapped in angle brackets, but a cid: link is not. For <abc> the middle
  // part is abc, so the HTML must contain cid:abc, which ties the image part to its place in the
  // text.
  EXPECT_TRUE(!cid.isEmpty() && html.contains("cid:" + cid.mid(1, cid.size() - 2))) << cid.toStdString();
  EXPECT_TRUE(hasAttachment);
}

}  // namespace
