/*
 * Checks the help viewer against the installed help folder and against small temporary folders
 * written by the tests. The topic table and the installed pages are compared in both directions,
 * so neither can gain an entry the other lacks. The other tests show that a page's script does not
 * run and its remote image is not fetched, that topics naming a path or a missing page give a
 * message, and that followed links update the current page and anchor.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/help/HelpTopicTable.h"
#include "foundation/DesktopOpener.h"
#include "gui/controls/SafeHtmlView.h"
#include "gui/dialogs/help/frmHelpViewer.h"

namespace {

// flush is checked as well as write because QFile buffers its output, and a failure may only show
// when the bytes leave the buffer. The file closes as f goes out of scope, so a caller can have it
// read at once.
bool WriteFile(const QString& Name, const QByteArray& Bytes) {
  QFile f(Name);
  return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size() && f.flush();
}

TEST(HelpViewer, EveryTopicOfTheTableHasItsPageAndAnchor) {
  TfrmHelpViewer viewer;
  for (const THelpTopic& t : HelpTopicTable()) {
    SCOPED_TRACE(t.Topic.toStdString());
    QString page, anchor;
    ASSERT_TRUE(ParseHelpTopic(t.Topic, page, anchor));
    // The folder and the page name are joined without a separator, so QVT_HELP_DIR has to end in a
    // slash.
    QFile f(QVT_HELP_DIR + page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("<h1>")) << "the page has its title";
    if (!anchor.isEmpty()) {
      EXPECT_TRUE(html.contains("name=\"" + anchor + "\""));
    }
    EXPECT_TRUE(viewer.ShowTopic(QVT_HELP_DIR, t.Topic));
    EXPECT_EQ(viewer.CurrentPage(), page);
    EXPECT_FALSE(viewer.View()->toPlainText().contains("cannot be found"));
  }
  // Every page the help holds is in the table.
  for (const QString& file : QDir(QVT_HELP_DIR).entryList({"*.htm"}, QDir::Files)) {
    bool listed = false;
    // section cuts the anchor off before comparing, so a topic "page.htm#part" counts as listing
    // page.htm.
    for (const THelpTopic& t : HelpTopicTable()) listed = listed || t.Topic.section('#', 0, 0) == file;
    EXPECT_TRUE(listed) << file.toStdString();
  }
}

TEST(HelpViewer, APageWithAScriptAndARemoteImageRunsAndFetchesNothing) {
  // A listening loopback server stands in for the remote host: no
  // connection may reach it.
  QTcpServer server;
  // No port is given, so the system picks a free one; serverPort then supplies it for the image
  // address in the page.
  ASSERT_TRUE(server.listen(QHostAddress("127.0.0.1")));
  QTemporaryDir dir;
  const QByteArray remote = QString("http://127.0.0.1:%1/pixel.png").arg(server.serverPort()).toUtf8();
  ASSERT_TRUE(WriteFile(dir.filePath("evil.htm"),
                        "<html><body><p>Visible text</p><script>document.write('SCRIPT RAN')</script>"
                        "<img src=\"" + remote + "\"><img src=\"../outside.png\"></body></html>"));
  QList<QUrl> opened;
  // The hook records each address handed to the desktop opener, so a page that opened one by
  // itself would leave an entry in the list.
  SetDesktopOpenerHook([&](const QUrl& Url) {
    opened << Url;
    return true;
  });
  TfrmHelpViewer viewer;
  viewer.show();
  EXPECT_TRUE(viewer.ShowTopic(dir.path(), "evil.htm"));
  // Runs the event loop a bounded number of turns: a fetch, were one
  // started, would reach the server here.
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(server.hasPendingConnections());
  EXPECT_TRUE(viewer.View()->toPlainText().contains("Visible text"));
  EXPECT_FALSE(viewer.View()->toPlainText().contains("SCRIPT RAN"));
  // loadResource is what the text document calls to get an image. Asking it directly tests the
  // refusal even if the layout never requested the picture.
  EXPECT_TRUE(viewer.View()->loadResource(QTextDocument::ImageResource, QUrl(remote)).toByteArray().isEmpty());
  EXPECT_TRUE(viewer.View()->loadResource(QTextDocument::ImageResource, QUrl("../outside.png")).toByteArray().isEmpty());
  EXPECT_TRUE(opened.isEmpty());
  // The lambda holds a reference to the local list, so the hook has to be cleared before the list
  // goes out of scope.
  SetDesktopOpenerHook({});
}

TEST(HelpViewer, TopicsNamingAPathOrAMissingPageShowOneMessage) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.filePath("Help")));
  ASSERT_TRUE(WriteFile(dir.filePath("Help/index.htm"), "<p>Contents here</p>"));
  // This file really exists beside the help folder, so "../outside.htm" and its absolute path are
  // refused for their form and not for want of a file.
  ASSERT_TRUE(WriteFile(dir.filePath("outside.htm"), "<p>Outside content</p>"));
  const QString help = dir.filePath("Help");
  TfrmHelpViewer viewer;
  struct Case {
    QString Topic;
    bool Shown;
    QString Text;
  };
  // An empty topic and a bare anchor both lead to index.htm. Topics with a path in them get one
  // message, and a plain name without a file gets another that quotes the name.
  const Case cases[] = {
      {"", true, "Contents here"},
      {"#top", true, "Contents here"},
      {"../outside.htm", false, "is not a page of the help"},
      {"..", false, "is not a page of the help"},
      {"sub\\index.htm", false, "is not a page of the help"},
      {dir.filePath("outside.htm"), false, "is not a page of the help"},
      {"missing.htm", false, "\"missing.htm\" cannot be found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Topic.toStdString());
    EXPECT_EQ(viewer.ShowTopic(help, c.Topic), c.Shown);
    const QString text = viewer.View()->toPlainText();
    EXPECT_TRUE(text.contains(c.Text)) << text.toStdString();
    EXPECT_FALSE(text.contains("Outside content"));
    EXPECT_EQ(text.count(QRegularExpression("\\n")) <= 1, true);
  }
}

TEST(HelpViewer, LinksBetweenPagesStayInTheFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(WriteFile(dir.filePath("a.htm"), "<p><a href=\"b.htm#part\">to b</a></p>"));
  ASSERT_TRUE(WriteFile(dir.filePath("b.htm"), "<p>Page b</p><a name=\"part\"></a>"));
  TfrmHelpViewer viewer;
  ASSERT_TRUE(viewer.ShowTopic(dir.path(), "a.htm"));
  // Emitting the signal takes the place of a mouse click, so the test does not depend on where the
  // link is drawn.
  emit viewer.View()->anchorClicked(QUrl("b.htm#part"));
  EXPECT_EQ(viewer.CurrentPage(), "b.htm");
  EXPECT_EQ(viewer.CurrentAnchor(), "part");
  // A page called a.htm is in the folder, yet the link is refused because it names a path. The
  // message replaces page b, which empties CurrentPage.
  emit viewer.View()->anchorClicked(QUrl("../a.htm"));
  EXPECT_TRUE(viewer.CurrentPage().isEmpty());
  EXPECT_TRUE(viewer.View()->toPlainText().contains("is not a page of the help"));

  // Screenshot of the window over the installed help.
  viewer.resize(640, 420);
  viewer.show();
  // The same viewer moves to another folder here and must show a page again after the message.
  ASSERT_TRUE(viewer.ShowTopic(QVT_HELP_DIR, "index17.htm"));
  QDir().mkpath(QVT_BUILD_DIR "/screenshots");
  EXPECT_TRUE(viewer.grab().save(QVT_BUILD_DIR "/screenshots/HelpWindow.png"));
}

}  // namespace
