/*
 * Checks what the HTML view loads, shows and opens. The fixture gives the view a temporary folder
 * with one small picture and puts a recording hook in place of the desktop opener, so links that
 * would leave the program land in a list. The tests then feed in pages with scripts, remote
 * addresses, outside files and various links, and compare what was loaded or recorded with what is
 * allowed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "foundation/DesktopOpener.h"
#include "gui/controls/SafeHtmlView.h"
#include "testsupport/TempDir.h"

namespace {

class SafeHtmlViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetDesktopOpenerHook([this](const QUrl& Url) {
      opened << Url.toString();
      return true;
    });
    folder = QString::fromStdString(dir.path().string());
    // The odd size of 7 by 5 identifies this picture when a test asks what was loaded.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(folder + "/logo.png"));
    view.resize(500, 300);
    view.SetFolder(folder);
    view.show();
  }
  // The hook holds a pointer to this fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override { SetDesktopOpenerHook({}); }

  // Clicks the first character of Text in the view.
  void ClickText(const QString& Text) {
    QTextCursor c = view.document()->find(Text);
    ASSERT_FALSE(c.isNull()) << Text.toStdString();
    // Moving past the first character puts the cursor's rectangle inside the link text; at its
    // start the click could land on the edge.
    c.setPosition(c.selectionStart() + 1);
    const QPoint at = view.cursorRect(c).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
  }
  // The image of the document's first image named Name, loaded through the view.
  QImage DocumentImage(const QString& Name) {
    return view.document()->resource(QTextDocument::ImageResource, QUrl(Name)).value<QImage>();
  }

  // Declared before the view and so destroyed after it: the folder exists as long as the view may
  // read from it.
  qvt::test::TempDir dir;
  QString folder;
  TSafeHtmlView view;
  QStringList opened;
};

TEST_F(SafeHtmlViewTest, NoScriptRunsAndNoRemoteAddressIsAsked) {
  // A real listener on a port picked by the system would notice any request, whichever way the
  // page caused it.
  QTcpServer listener;
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
  const QString remote = QStringLiteral("http://127.0.0.1:%1/pixel.png").arg(listener.serverPort());
  view.ShowHtml("<html><head><script>document.write('INJECTED')</script></head><body>"
                "<p id=t>Text</p><img src=\"" + remote + "\"><img src=\"logo.png\">"
                "<img src=\"" + remote + "?b\" style=\"background:url(" + remote + "?c)\">"
                "<script>document.getElementById('t').innerHTML='CHANGED'</script></body></html>");
  // Painting makes the view lay out the page and ask for its images, so a request would be made by
  // now.
  QImage shot = view.grab().toImage();
  QApplication::processEvents();
  EXPECT_FALSE(view.toPlainText().contains("INJECTED"));
  EXPECT_FALSE(view.toPlainText().contains("CHANGED"));
  EXPECT_TRUE(view.toPlainText().contains("Text"));
  EXPECT_FALSE(listener.hasPendingConnections());
  EXPECT_FALSE(listener.waitForNewConnection(0));
  EXPECT_FALSE(shot.isNull());
}

TEST_F(SafeHtmlViewTest, LocalFilesComeOnlyFromItsFolderByBaseName) {
  qvt::test::TempDir other;
  const QString outside = QString::fromStdString(other.path().string()) + "/secret.png";
  QImage image(3, 3, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(outside));
  view.ShowHtml("<img src=\"logo.png\"><img src=\"" + QUrl::fromLocalFile(outside).toString() +
                "\"><img src=\"../x/logo.png\">");
  EXPECT_EQ(DocumentImage("logo.png").size(), QSize(7, 5));
  EXPECT_TRUE(DocumentImage(QUrl::fromLocalFile(outside).toString()).isNull());
  // Only the base name counts: "../x/logo.png" is read as logo.png in the view's folder, hence the
  // same number of bytes.
  EXPECT_EQ(view.loadResource(QTextDocument::ImageResource, QUrl("../x/logo.png")).toByteArray().size(),
            QFile(folder + "/logo.png").size());
  // The base name matches a file that does exist in the folder, so an empty answer shows that the
  // remote address itself is refused.
  const QUrl remote("https://example.org/logo.png");
  EXPECT_TRUE(view.loadResource(QTextDocument::ImageResource, remote).toByteArray().isEmpty());
  EXPECT_FALSE(view.ShowFile(outside));
  // A view that was given no folder has nowhere to look and returns nothing.
  TSafeHtmlView none;
  EXPECT_TRUE(none.loadResource(QTextDocument::ImageResource, QUrl("logo.png")).toByteArray().isEmpty());
}

TEST_F(SafeHtmlViewTest, OnlyWebAndMailLinksOpenAndOnlyOnClick) {
  view.ShowHtml("<p><a href=\"https://example.org/a\">webLink</a></p><p><a href=\"file:///etc/passwd\">fileLink</a>"
                "</p><p><a href=\"mailto:a@example.org\">mailLink</a></p><p><a href=\"javascript:x()\">jsLink</a></p>");
  QApplication::processEvents();
  EXPECT_TRUE(opened.isEmpty());
  ClickText("webLink");
  ClickText("fileLink");
  ClickText("jsLink");
  // Clicked last on purpose: its arrival in the list shows that clicks still worked after the two
  // refused links.
  ClickText("mailLink");
  EXPECT_EQ(opened, QStringList({"https://example.org/a", "mailto:a@example.org"}));
}

}  // namespace
