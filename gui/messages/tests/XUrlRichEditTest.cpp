/*
 * Checks how addresses are found in text and which of them may be opened, first through the plain
 * functions and then through the edit control. The control sits in a shown window because the
 * click tests need real character positions. Addresses it would open go to a recording hook
 * instead of the desktop, and status messages are collected by an event filter on the window. The
 * tests compare these two lists with what the mouse did.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include "foundation/DesktopOpener.h"
#include "messages/UrlDetection.h"
#include "gui/messages/XUrlRichEdit.h"

namespace {

TEST(UrlDetection, AddressesEndBeforeBlanksAndTrailingPunctuation) {
  // The comma, full stop and bracket after the addresses are left out, while "?" and "=" inside
  // the first one are kept.
  const QString text = "See https://example.org/a?b=1, www.example.com. or mailto:list@example.org) and ftp://x.org";
  QStringList found;
  for (const TUrlRange& r : FindUrls(text)) found << text.mid(r.Start, r.Length);
  EXPECT_EQ(found, QStringList({"https://example.org/a?b=1", "www.example.com", "mailto:list@example.org",
                                "ftp://x.org"}));
  // A scheme with nothing after it is not an address.
  EXPECT_TRUE(FindUrls("no address here, http:// alone").isEmpty());
  // The first address starts at 4, so position 6 lies inside it and position 2 is still in "See".
  EXPECT_EQ(UrlAtPosition(text, 6), "https://example.org/a?b=1");
  EXPECT_EQ(UrlAtPosition(text, 2), "");
  EXPECT_EQ(OpenableUrl("www.example.com"), QUrl("http://www.example.com"));
  EXPECT_TRUE(OpenableUrl("mailto:list@example.org").isValid());
  for (const char* refused : {"ftp://x.org", "file:///etc/passwd", "javascript:alert(1)", "news:comp.lang"})
    EXPECT_FALSE(OpenableUrl(refused).isValid()) << refused;
}

// An editor on a window, with a recording desktop opener and a collector
// of the status messages that reach the window.
class UrlEditTest : public ::testing::Test, public QObject {
protected:
  void SetUp() override {
    // Returning true tells the caller that the address was opened.
    SetDesktopOpenerHook([this](const QUrl& url) {
      opened << url.toString();
      return true;
    });
    window.resize(600, 200);
    edit = new TXUrlRichEdit(&window);
    edit->setGeometry(0, 0, 600, 200);
    window.installEventFilter(this);
    window.show();
  }
  // The hook captures this fixture, so it must be gone before the fixture is.
  void TearDown() override { SetDesktopOpenerHook({}); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::StatusTip) statuses << static_cast<QStatusTipEvent*>(e)->tip();
    // False lets the window handle the event as usual.
    return false;
  }
  // Whether the first block has an underlined range at Start.
  bool Marked(int Start) const {
    // The range must begin exactly at Start; an underline that merely covers Start does not count.
    for (const QTextLayout::FormatRange& r : edit->document()->firstBlock().layout()->formats())
      if (r.start == Start && r.format.fontUnderline()) return true;
    return false;
  }
  // The viewport point in the middle of character Index of the first line.
  QPoint CharacterPoint(int Index) const {
    // Takes the caret position before and after the character and returns the point halfway:
    // carets at x 40 and 48 give 44. Index + 1 must therefore be on the same line.
    QTextCursor c(edit->document());
    c.setPosition(Index);
    const QRect left = edit->cursorRect(c);
    c.setPosition(Index + 1);
    return QPoint((left.left() + edit->cursorRect(c).left()) / 2, left.center().y());
  }

  QWidget window;
  TXUrlRichEdit* edit = nullptr;
  QStringList opened;
  QStringList statuses;
};

TEST_F(UrlEditTest, AddressesAreMarkedWhileDetectionIsOn) {
  EXPECT_TRUE(edit->UrlDetect());
  EXPECT_EQ(edit->Zoom(), 100);
  edit->setPlainText("Visit https://example.org today");
  // "Visit " has six characters, so the address starts at 6; "go to " below gives the same start.
  EXPECT_TRUE(Marked(6));
  // Switching detection must update the marks of the present text without an edit.
  edit->SetUrlDetect(false);
  EXPECT_FALSE(Marked(6));
  edit->SetUrlDetect(true);
  EXPECT_TRUE(Marked(6));
  // Typing an address marks it at once.
  edit->clear();
  QTest::keyClicks(edit, "go to www.example.com now");
  EXPECT_TRUE(Marked(6));
}

TEST_F(UrlEditTest, ZoomAppliesAtOnceAndTheSameValueChangesNothing) {
  // Taken at zoom 100, the size that the later ones are measured against.
  const qreal base = edit->font().pointSizeF();
  edit->SetZoom(150);
  EXPECT_DOUBLE_EQ(edit->font().pointSizeF(), base * 1.5);
  EXPECT_EQ(edit->ZoomChanges(), 1);
  edit->SetZoom(150);
  EXPECT_EQ(edit->ZoomChanges(), 1);
  edit->SetZoom(100);
  // Going back to 100 must give the first size again, so zoom steps may not build on each other.
  EXPECT_DOUBLE_EQ(edit->font().pointSizeF(), base);
}

TEST_F(UrlEditTest, ALeftPressOnALinkCallsOnlyTheHandler) {
  edit->setPlainText("Visit https://example.org today");
  QStringList clicked;
  edit->OnUrlClick = [&](QObject* sender, const QString& url) {
    EXPECT_EQ(sender, edit);
    clicked << url;
  };
  // With a handler set, a read-only and an editable control behave alike, one call for each press
  // on the address.
  for (bool readOnly : {false, true}) {
    edit->setReadOnly(readOnly);
    QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, CharacterPoint(10));
    QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, CharacterPoint(10));
  }
  EXPECT_EQ(clicked, QStringList({"https://example.org", "https://example.org"}));
  // Neither the right button on the address nor a left click on "Visit" may add a call.
  QTest::mousePress(edit->viewport(), Qt::RightButton, {}, CharacterPoint(10));
  QTest::mouseRelease(edit->viewport(), Qt::RightButton, {}, CharacterPoint(10));
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, CharacterPoint(2));
  EXPECT_EQ(clicked.size(), 2);
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UrlEditTest, WithoutAHandlerAReadOnlyControlOpensOnlyWebAndMailAddresses) {
  edit->setPlainText("https://example.org ftp://files.example.org mailto:list@example.org");
  // An editable control without a handler leaves the click to editing.
  edit->setReadOnly(false);
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, CharacterPoint(3));
  EXPECT_TRUE(opened.isEmpty());
  edit->setReadOnly(true);
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, CharacterPoint(3));
  // The addresses start at 0, 20 and 44, so characters 3, 25 and 50 fall into the first, second
  // and third.
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, CharacterPoint(25));
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, CharacterPoint(50));
  EXPECT_EQ(opened, QStringList({"https://example.org", "mailto:list@example.org"}));
  // The refused ftp address gives the one status message, and the two that were opened give none.
  ASSERT_EQ(statuses.size(), 1);
  EXPECT_TRUE(statuses[0].contains("ftp://files.example.org"));
}

}  // namespace
