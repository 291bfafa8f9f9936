/*
 * Pins the image number chosen for each combo entry and checks that the numbers lead to real,
 * distinguishable pictures. The first two tests call the pure lookup functions with tables that
 * include entries outside the valid range; the last one renders the icons and compares their
 * pixels.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "mainwindow/statistics/StatisticsImages.h"
#include "memberdb/StatsGroupList.h"

namespace {

TEST(StatisticsImages, GroupFilterEntriesWithAndWithoutButtonGlyphs) {
  struct TCase {
    int Entry;
    int Image;         // with button glyphs
    int WithoutGlyphs;  // [Settings] DisableAllButtonGlyphs on
  };
  const TCase cases[] = {
      {glfAll, 195, 195},      {glfTopTen, 95, siNone},  {glfBottomTen, 97, siNone}, {glfPopular, 96, siNone},
      {glfUnpopular, 98, siNone}, {glfActive, 74, siNone}, {glfInactive, 75, siNone}, {glfFindGroup, 79, 13},
      {glfCount, siNone, siNone}, {-1, siNone, siNone},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(GroupFilterImage(c.Entry, false), c.Image) << c.Entry;
    EXPECT_EQ(GroupFilterImage(c.Entry, true), c.WithoutGlyphs) << c.Entry;
  }
}

TEST(StatisticsImages, MemberDetailTypesShowTheirChartWhileClosed) {
  struct TCase {
    int Entry;
    int Closed;
    int Dropped;
  };
  // Entries 0 and 6 are the headings and keep their image in the open list. The choices below them
  // show it only while the list is closed, 5 is the blank line, and 11 lies past the end.
  const TCase cases[] = {
      {0, 50, 50},  {1, 50, siNone}, {4, 50, siNone}, {5, siNone, siNone}, {6, 84, 84},
      {7, 84, siNone}, {10, 84, siNone}, {11, siNone, siNone},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(MemberDetailTypeImage(c.Entry, false), c.Closed) << c.Entry;
    EXPECT_EQ(MemberDetailTypeImage(c.Entry, true), c.Dropped) << c.Entry;
  }
  EXPECT_EQ(GroupComboImage(0), siAllGroups);
  EXPECT_EQ(GroupComboImage(3), siGroup);
  EXPECT_EQ(GroupComboImage(-1), siNone);
}

TEST(StatisticsImages, EveryImageOfTheViewIsDrawnAndDistinct) {
  const int images[] = {siFind,  siPieChart,      siActiveGroups,    siInactiveGroups, siFindGroup,
                        siBarChart, siGroup,      siPopularGroups,   siOlderGroup,     siUnpopularGroups,
                        siLockedGroup, siEmptyGroup, siDormantGroup, siAllGroups};
  QList<QImage> drawn;
  for (const int image : images) {
    const QIcon icon = StatisticsImage(image);
    ASSERT_FALSE(icon.isNull()) << image;
    drawn << icon.pixmap(16).toImage();
  }
  // Only the two find images are the same picture.
  for (int i = 0; i < drawn.size(); ++i)
    for (int j = i + 1; j < drawn.size(); ++j) {
      // Each pair is visited once with i below j, so this exception works only while siFind stands
      // before siFindGroup in the array. The positions in drawn match those in images.
      if (images[i] == siFind && images[j] == siFindGroup) continue;
      EXPECT_NE(drawn[i], drawn[j]) << images[i] << " " << images[j];
    }
  EXPECT_TRUE(StatisticsImage(siNone).isNull());
  EXPECT_TRUE(StatisticsImage(12345).isNull());
}

}  // namespace
