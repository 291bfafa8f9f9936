/*
 * Checks single behaviours of the smaller controls: link and path labels, folder choice, gradient
 * box and date picker. Each test sets a control up directly and reads its state back; pixels are
 * compared just for the gradient.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "gui/controls/BrowseFolder.h"
#include "gui/controls/FixedDateTimePicker.h"
#include "gui/controls/LinkLabel.h"
#include "gui/controls/XGradientScrollbox.h"
#include "gui/controls/XPathLabel.h"
#include "gui/controls/xGradient.h"

TEST(SmallControls, LinkLabelWithoutLinkRunsOnlyItsClick) {
  TLinkLabel label;
  int clicks = 0;
  label.OnClick = [&](QObject*) { ++clicks; };
  label.Click();
  EXPECT_EQ(clicks, 1);
  // The link is set after the click, so the test never opens an address.
  label.SetLink("https://example.org/list");
  EXPECT_EQ(label.toolTip(), "https://example.org/list");
  EXPECT_TRUE(label.font().underline());
}

TEST(SmallControls, PathLabelShortensPathsOrCutsTheEnd) {
  TXPathLabel label;
  label.setText("/home/user/Documents/Lists/members.csv");
  const QFontMetrics fm(label.font());
  // Room for the last folder and the name but not for the whole path, which forces the shortening.
  label.resize(fm.horizontalAdvance(".../Lists/members.csv") + 2, 20);
  const QString path = label.ShownText();
  EXPECT_TRUE(path.endsWith("members.csv")) << path.toStdString();
  EXPECT_TRUE(path.contains("...")) << path.toStdString();
  label.SetTruncateOnly(true);
  EXPECT_TRUE(label.ShownText().startsWith("/home")) << label.ShownText().toStdString();
  EXPECT_TRUE(label.ShownText().endsWith("..."));
  // Even when the dots themselves don't fit, they are still returned and not an empty text.
  label.resize(fm.horizontalAdvance("...") - 1, 20);
  EXPECT_EQ(label.ShownText(), "...");
  label.resize(2000, 20);
  EXPECT_EQ(label.ShownText(), label.text());
}

TEST(SmallControls, CancelledFolderChoiceKeepsTheInitialFolder) {
  TBrowseFolder browse;
  browse.InitialDir = "/tmp";
  // Queued before Execute, because that call blocks in the dialog's own event loop; the timer
  // fires inside it and rejects the dialog.
  QTimer::singleShot(0, [] {
    if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dlg->reject();
  });
  EXPECT_FALSE(browse.Execute());
  EXPECT_EQ(browse.Path(), "/tmp");
}

TEST(SmallControls, GradientBoxTilesFollowTheScrollPosition) {
  TXGradientScrollbox box;
  auto* content = new QWidget;
  // Larger than the box, so the scroll bars can reach 35 and 45.
  content->resize(1000, 1000);
  box.setWidget(content);
  box.resize(200, 200);
  box.show();
  QPixmap tile(32, 20);
  tile.fill(Qt::yellow);
  box.SetBackBitmap(tile);
  box.horizontalScrollBar()->setValue(35);
  box.verticalScrollBar()->setValue(45);
  // The origin is the scroll position modulo the tile size, negated: 35 mod 32 = 3 and 45 mod 20 =
  // 5.
  EXPECT_EQ(box.TileOrigin(), QPoint(-3, -5));
  EXPECT_FALSE(GradientFillRect(QRect(0, 0, 10, 10), nullptr, Qt::white, true, Qt::black));
  QImage image(10, 100, QImage::Format_RGB32);
  QPainter p(&image);
  EXPECT_TRUE(GradientFillRect(image.rect(), &p, Qt::white, true, Qt::black));
  p.end();
  // Rows near both ends are compared with some tolerance, since they are already one step into the
  // gradient.
  EXPECT_GT(image.pixelColor(5, 1).red(), 240);
  EXPECT_LT(image.pixelColor(5, 98).red(), 15);
}

TEST(SmallControls, DatePickerCheckBoxFollowsTheDate) {
  TDateTimePicker picker;
  picker.SetShowCheckbox(true);
  picker.SetChecked(false);
  picker.SetDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
  EXPECT_TRUE(picker.Checked());
  // An invalid date clears the check mark but keeps the last valid date.
  picker.SetDateTime(QDateTime());
  EXPECT_FALSE(picker.Checked());
  EXPECT_EQ(picker.DateTime().date(), QDate(2026, 1, 2));
}
