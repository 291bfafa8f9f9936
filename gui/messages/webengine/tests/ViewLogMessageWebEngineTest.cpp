/*
 * Shows a stored unknown message full of remote references, a script and links in the log viewer,
 * and checks what the engine does with them. The fixture points the temporary folder, the editor
 * settings and the desktop opener at the test's own values and undoes this afterwards. A local
 * listener turns a fetch by the page into a counted connection, while the opener hook records the
 * URLs handed to the desktop. The one picture that must appear comes from a file, through its cid.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "foundation/DesktopOpener.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/tests/MemberListFixture.h"
#include "messages/LogMessageRules.h"
#include "gui/messages/dlgViewLogMessage.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/webengine/WebEngineHtmlEditor.h"
#include "platform/SpecialFolders.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/EventLoopWait.h"

namespace qvt::test {
namespace {

// An unknown message from the internet in the viewer on the browser engine.
class UnknownMessageViewTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    // QImage::save creates no folders, so the picture's folder has to exist before the test writes
    // to it.
    QDir().mkpath(Folder() + "/temp/~qvt260317");
    SetSpecialFolderOverride(TSpecialFolder::Temp, Folder() + "/temp");
    settings = std::make_unique<TEditorSettingsFile>(Folder() + "/Settings.ini");
    InstallWebEngineHtmlEditor();
    TfraEditor::IgnoreModifiesMs = 0;
    // The hook holds this fixture's address, so TearDown clears it before the fixture goes.
    SetDesktopOpenerHook([this](const QUrl& url) {
      opened << url.toString();
      return true;
    });
  }
  void TearDown() override {
    SetDesktopOpenerHook({});
    SetHtmlEditorFactoryHook({});
    SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
    TfraEditor::IgnoreModifiesMs = 2700;
    settings.reset();
    MemberListTest::TearDown();
  }
  // runJavaScript answers later through a callback, so the event loop runs until it has fired. If
  // there is no answer within 10 seconds the expectation fails and the result stays an invalid
  // QVariant, which reads as 0 or an empty list.
  QVariant RunScript(QWebEngineView* view, const QString& script) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& r) {
      result = r;
      done = true;
    });
    EXPECT_TRUE(qvt::test::WaitInEventLoop([&] { return done; }, 10000));
    return result;
  }

  std::unique_ptr<TEditorSettingsFile> settings;
  QStringList opened;
};

TEST_F(UnknownMessageViewTest, RunsNoScriptFetchesNothingShowsItsPictureAndOpensOnlySafeLinks) {
  QTcpServer listener;
  ASSERT_TRUE(listener.listen(QHostAddress("127.0.0.1")));
  int connections = 0;
  QObject::connect(&listener, &QTcpServer::newConnection, [&] {
    // One signal may stand for several queued connections, so the queue is emptied and each one
    // counted.
    while (QTcpSocket* s = listener.nextPendingConnection()) {
      ++connections;
      s->deleteLater();
    }
  });
  // No port was given to listen, so the system chose a free one and the address is known only now.
  const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(listener.serverPort());
  QImage picture(32, 24, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString part = Folder() + "/temp/~qvt260317/logo.png";
  ASSERT_TRUE(picture.save(part));
  // Each %1 becomes the listener's address: the stylesheet, the script's beacon, the remote image
  // and the web link would all connect there.
  const QString body = QStringLiteral(
      "<html><head><link rel=\"stylesheet\" href=\"%1style.css\"></head><body><p id=\"p\">Safe text</p>"
      "<script>document.getElementById('p').textContent = 'SCRIPT RAN'; new Image().src = '%1beacon';</script>"
      "<img id=\"remote\" src=\"%1image.png\"><img id=\"cid\" src=\"cid:logo1\">"
      "<a id=\"web\" href=\"%1page\">web</a> <a id=\"mail\" href=\"mailto:ann@example.com\">mail</a> "
      "<a id=\"file\" href=\"file:///etc/passwd\">file</a> <a id=\"ftp\" href=\"ftp://127.0.0.1/x\">ftp</a>"
      "</body></html>").arg(remote);
  TProcessingErrorsDataTable errors(*dm->tblErrors);
  TProcessingError e;
  e.Date = 46000;
  e.Action = kUnknownMessageAction;
  e.Email = "stranger@example.net";
  e.Group = "Unknown message";
  e.Details = body;
  // This entry ties the name logo1 to the saved file, which is how cid:logo1 in the body finds its
  // picture.
  e.CustomFields = "CID//logo1///" + part;
  errors.AppendEntry(e);
  dm->tblErrors->SetFiltered(false);
  dm->tblErrors->First();

  TdlgViewLogMessage window(*dm);
  window.SetSentMessageActions(false);
  window.SetSourceKind(lmkUnknownMessage);
  window.SetNavigationGrid(nullptr);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TfraEditor& editor = *window.Editor();
  // An empty document can be ready too, so the text is awaited as well.
  ASSERT_TRUE(qvt::test::WaitInEventLoop(
      [&] { return editor.IsEditorReady() && !editor.HtmlControl()->PlainText().isEmpty(); }, 30000));
  auto* view = static_cast<TWebEngineHtmlEditor*>(editor.HtmlControl())->View();
  EXPECT_TRUE(editor.GetReadOnly());
  // naturalWidth is 0 until an image has been decoded, so it is polled until it gives the 32
  // pixels of the saved picture.
  EXPECT_TRUE(qvt::test::WaitInEventLoop(
      [&] { return RunScript(view, "document.getElementById('cid').naturalWidth").toInt() == 32; }, 10000));
  EXPECT_EQ(RunScript(view, "document.getElementById('remote').naturalWidth").toInt(), 0);
  // Each link clicked with the mouse, as a user does.
  QWidget* target = view->focusProxy() ? view->focusProxy() : view;
  // The two links that must be refused come first; the other two are then expected in the opener's
  // list in this same order.
  for (const char* link : {"file", "ftp", "web", "mail"}) {
    const QVariantList box = RunScript(view, QStringLiteral("var r = document.getElementById('%1')"
                                                            ".getBoundingClientRect(); [r.left + r.width / 2, "
                                                            "r.top + r.height / 2]").arg(link)).toList();
    ASSERT_EQ(box.size(), 2) << link;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(int(box[0].toDouble()), int(box[1].toDouble())));
    qvt::test::RunEventLoopFor(200);
  }
  qvt::test::RunEventLoopFor(1500);  // room for any request to reach the listener
  EXPECT_FALSE(editor.HtmlControl()->PlainText().contains("SCRIPT RAN"));
  EXPECT_TRUE(editor.HtmlControl()->PlainText().contains("Safe text"));
  EXPECT_EQ(connections, 0);
  // Web and mail links go to the desktop opener, once each; the file and ftp clicks leave no
  // entry.
  EXPECT_EQ(opened, QStringList({remote + "page", "mailto:ann@example.com"})) << log.filter("HTMLEditor").join("\n").toStdString();
  EXPECT_TRUE(window.grab().save(QStringLiteral(QVT_BUILD_DIR) + "/dlgViewLogMessage-unknown.png"));
}

}  // namespace
}  // namespace qvt::test
