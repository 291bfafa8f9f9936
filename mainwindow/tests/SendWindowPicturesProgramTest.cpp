/*
 * Drives the running program's message window through its picture features, the bar's rotation and
 * background menus and the clip-art window, and checks what opens or what reaches the mail server.
 * Each test passes RunProgramUntilShown a lambda that works on the main window. The windows
 * involved are modal, so the handler for a window is set up before the action that opens it is
 * triggered. Findings go into locals declared before the run and are compared after it returns. A
 * hook answers the program's user messages and keeps their texts for the checks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgAskEmail.h"
#include "gui/messages/EditorCommandBar.h"
#include "gui/messages/dlgClipArt.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "gui/tasks/sendmessage/dlgSendMessage.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "mainwindow/tests/TestSendingProfile.h"
#include "messages/EditorSettings.h"
#include "messages/editor/HtmlEditor.h"
#include "sending/SendingProfiles.h"
#include "testsupport/ModalDialogs.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/PythonMail.h"

namespace {

using SendWindowPicturesProgramTest = MainWindowTest;

// Runs Work on the program's message window ("New Email") once it shows.
void WithNewEmailWindow(Tfrmmain& Window, const std::function<void(TdlgSendMessage&)>& Work) {
  // The handler is armed first because trigger() runs the action's slots directly and comes back
  // only after the modal window has closed.
  qvt::test::OnModal<TdlgSendMessage>(Work);
  Window.ActionList().Action("actNewEmail")->trigger();
}

// The window's editor in HTML mode, ready, with the focus.
TfraEditor& ReadyHtmlEditor(TdlgSendMessage& Window) {
  TfraEditor& editor = *Window.Editor();
  editor.SetHTMLMode(true, false);
  // EXPECT is used because ASSERT returns without a value, which a function returning a reference
  // cannot do. After a five-second timeout the test is marked failed but goes on with the editor
  // as it is.
  EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
  editor.FocusEditor();
  editor.UpdateEditorButtons();
  return editor;
}

// The entry Text of the menu that the bar's button for Header drops down
// in the group Group; null when the bar shows no such entry.
QAction* BarMenuEntry(TdlgSendMessage& Window, const char* Group, const char* Header, const QString& Text) {
  auto* bar = Window.findChild<TEditorCommandBar*>("EditorCommandBar");
  QGroupBox* box = bar ? bar->findChild<QGroupBox*>(QLatin1String(Group)) : nullptr;
  if (!box) return nullptr;
  for (QToolButton* button : box->findChildren<QToolButton*>()) {
    // Buttons are matched by the object name of their default action, so changed captions do not
    // matter here, while the entry itself is found by its exact text.
    if (!button->defaultAction() || button->defaultAction()->objectName() != QLatin1String(Header)) continue;
    // The menu may hang on the button or on its default action; the button's own menu wins when
    // both exist.
    QMenu* menu = button->menu() ? button->menu() : button->defaultAction()->menu();
    if (!menu) return nullptr;
    // Emitted by hand so that slots which fill or update the menu on opening run without popping
    // it up.
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
      if (a->text() == Text) return a;
  }
  return nullptr;
}

// The rotation and background entries of the bar's menus open their
// windows over a selected picture of the message.
TEST_F(SendWindowPicturesProgramTest, TheBarsOtherRotationAndOtherBackgroundsEntriesShowTheirWindows) {
  // QImage::save does not create folders, so the folder has to exist before the picture is
  // written.
  QDir().mkpath(Path("Pics"));
  const QString photo = Path("Pics/photo.png");
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(20, 120, 200));
  ASSERT_TRUE(image.save(photo));
  QStringList shown, asked, boxes;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    qvt::test::UseTestProfileAndEditor();
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      asked << Text;
      // A box with only OK gets OK and every other question gets No, so no choice is ever
      // confirmed.
      return Buttons == TMessageButtons::OK ? TMessageAnswer::OK : TMessageAnswer::No;
    });
    WithNewEmailWindow(Window, [&](TdlgSendMessage& w) {
      TfraEditor& editor = ReadyHtmlEditor(w);
      editor.InsertImage(photo, true);
      // The next command waits until the editor reports ready again, for both the insertion and
      // the selection that follows.
      EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
      editor.HtmlControl()->ExecCommand(THtmlCommand::SelectFirstImage);
      EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
      editor.UpdateEditorButtons();
      // Drops texts recorded during the setup, so that only boxes raised from here on count.
      asked.clear();
      const struct {
        const char *Group, *Header, *Entry;
      } entries[] = {{"grpPictureModify", "actRotateHeader", "Other Rotation Options..."},
                     {"grpFormat", "actBackgroundHeader", "Other Backgrounds..."}};
      for (const auto& e : entries) {
        QAction* entry = BarMenuEntry(w, e.Group, e.Header, QLatin1String(e.Entry));
        if (!entry || !entry->isEnabled()) {
          // A missing or disabled entry leaves, for example, "Other Backgrounds... not offered" in
          // the list, so the comparison at the end fails and names the entry.
          shown << QStringLiteral("%1 not offered").arg(QLatin1String(e.Entry));
          continue;
        }
        // entry->trigger() blocks while its window is open, but the timer still fires in that
        // window's event loop. Every 20 ms it looks for a visible modal dialog other than the
        // message window, notes the title and rejects it, which lets trigger() return.
        QTimer dialogs;
        QObject::connect(&dialogs, &QTimer::timeout, [&w, &shown] {
          auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
          if (!d || d == &w || !d->isVisible()) return;
          shown << d->windowTitle();
          d->reject();
        });
        dialogs.start(20);
        entry->trigger();
        dialogs.stop();
      }
      // Copied before the message window is rejected, so a question asked while it closes is not
      // counted.
      boxes = asked;
      w.reject();
    });
  });
  EXPECT_EQ(result, 0);
  // The order follows the entries table, and a second dialog from one entry would add a title and
  // fail the comparison.
  EXPECT_EQ(shown, QStringList({"Transform Image", "Background"}));
  EXPECT_EQ(boxes, QStringList()) << "no box while the windows were open";
}

// Clip art picked in "Insert Clip Art" over the user's clip-art folder goes
// with the message's test copy to the SMTP server on loopback as an image
// part whose Content-ID the HTML part refers to.
TEST_F(SendWindowPicturesProgramTest, ClipArtInsertedInTheMessageWindowArrivesAsAReferencedImagePart) {
  qvt::test::PythonSmtpServer smtp({});
  // One picture in each of two subfolders; the file names without extension are what the clip-art
  // list is expected to show.
  for (const char* name : {"Art/Animals/Owl.png", "Art/Food/Pear.png"}) {
    QDir().mkpath(QFileInfo(Path(name)).absolutePath());
    QImage image(24, 30, QImage::Format_RGB32);
    image.fill(QColor(90, 160, 40));
    ASSERT_TRUE(image.save(Path(name)));
  }
  QStringList listed, asked;
  QString prompt;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TSendingProfile p;
    p.Clear();
    p.SendingMethod = 4;
    p.SenderAddress = TSmtpAddress{"The Club", "club@example.com"};
    // The port is read from the server object, which therefore has to exist before the profile is
    // saved and to live until the run is over.
    p.SmtpSettings = MakeSmtpSettings("127.0.0.1", 0, "", "", 0, smtp.Port(), 30, 1);
    // A failed ASSERT in a lambda leaves only that lambda, so the run and the checks after it
    // still take place.
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(p));
    SendingProfiles().AdminProfileID = p.ID;
    // Set before the message window opens, so that its editor is made by this factory.
    SetHtmlEditorFactoryHook([](QWidget* Parent) { return new TTextEditHtmlEditor(Parent); });
    // A copy is changed and stored whole, which keeps the other editor settings as they were.
    TEditorSettings settings = EditorSettings();
    settings.ClipArt.ClipArtFolder = Path("Art");
    StoreEditorSettings(settings);
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      asked << Text;
      return Buttons == TMessageButtons::OK ? TMessageAnswer::OK : TMessageAnswer::No;
    });
    WithNewEmailWindow(Window, [&](TdlgSendMessage& w) {
      TfraEditor& editor = ReadyHtmlEditor(w);
      w.edtSubject->setText("Spring picnic");
      editor.HtmlControl()->InsertHtml("<p>Bring a dish.</p>");
      // Notes all rows before choosing the first, which by the expected order is "Owl".
      qvt::test::OnModal<TdlgClipArt>([&](TdlgClipArt& d) {
        for (int i = 0; i < d.lbxClipArt->count(); ++i) listed << d.lbxClipArt->item(i)->text();
        d.lbxClipArt->setCurrentRow(0);
        d.btnOK->click();
      });
      editor.CommandAction("actInsertClipArt")->trigger();
      EXPECT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
      qvt::test::OnModal<TdlgAskEmail>([&](TdlgAskEmail& d) {
        // If the label is not found, prompt stays empty and the comparison after the run reports
        // it.
        if (auto* label = d.findChild<QLabel*>("lblMessage")) prompt = label->text();
        d.findChild<QLineEdit*>("edtEmail")->setText("tess@example.net");
        d.accept();
      });
      w.btnSendTest->click();
      w.reject();
    });
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(listed, QStringList({"Owl", "Pear"}));
  EXPECT_EQ(prompt, "Specify a destination address for your test message:");
  const QList<QByteArray> received = smtp.Messages();
  // ASSERT protects the received[0] below; on failure the recorded boxes and the SMTP journal show
  // how far the sending got.
  ASSERT_EQ(received.size(), 1) << asked.join("|").toStdString() << smtp.Journal().join("\n").toStdString();
  EXPECT_TRUE(smtp.Journal().join("\n").contains("tess@example.net")) << smtp.Journal().join("\n").toStdString();
  const QJsonObject parsed = qvt::test::ParseMessageWithPython(received[0]);
  EXPECT_EQ(parsed["headers"].toObject()["Subject"].toString(), "Spring picnic");
  QString html, cid;
  QByteArray picture;
  for (const QJsonValue& v : parsed["parts"].toArray()) {
    const QJsonObject part = v.toObject();
    if (part["type"].toString() == "text/html") html = QString::fromUtf8(qvt::test::PartPayload(part));
    if (part["type"].toString().startsWith("image/")) {
      cid = part["cid"].toString();
      picture = qvt::test::PartPayload(part);
    }
  }
  EXPECT_TRUE(html.contains("Bring a dish.")) << html.toStdString();
  EXPECT_FALSE(QImage::fromData(picture).isNull()) << "the clip art's picture is decodable";
  // A bare "<>" has size 2, so a larger size means there is an identifier between the brackets.
  ASSERT_GT(cid.size(), 2) << received[0].left(3000).toStdString();
  EXPECT_TRUE(cid.startsWith('<') && cid.endsWith('>')) << cid.toStdString();
  // The header's brackets are not part of the reference: "<abc@x>" has 7 characters, mid(1, 5)
  // gives "abc@x", and the HTML must contain "cid:abc@x".
  EXPECT_TRUE(html.contains("cid:" + cid.mid(1, cid.size() - 2))) << html.toStdString() << cid.toStdString();
  EXPECT_FALSE(html.contains(Path("Art"))) << "no local path goes out";
}

}  // namespace
