/*
 * Pins down the texts and page numbers that the main window derives from its mode number. The
 * functions under test are called with plain values and need no window, so each table row states
 * one full input and its result. The status bar is built in two steps: CountStatusText phrases the
 * member counts, and StatusBarText then chooses between that text, the selection and an overriding
 * text.
 */
#include <gtest/gtest.h>

#include "mainwindow/SidePanels.h"
#include "mainwindow/StatusTexts.h"

namespace {

struct CountCase {
  TMemberCount count;
  QString text;
};

TEST(StatusTexts, CountTextsOfTheMemberViews) {
  // The defaults describe an unfiltered view with a data source and no checked groups, so a row
  // spells out only what departs from that.
  const auto mode = [](int m, qint64 shown, qint64 total, bool filtered = false, int groups = 0, bool show = true,
                       bool source = true) {
    TMemberCount c;
    c.Mode = m;
    c.Shown = shown;
    c.Total = total;
    c.Filtered = filtered;
    c.CheckedGroups = groups;
    c.ShowMembersOfGroups = show;
    c.HasDataSource = source;
    return c;
  };
  // Percentages are cut, not rounded, yet a found member never shows as 0%: 1,999 of 2,000 is
  // 99.95% and reads 99%, while 5 of 2,000 is 0.25% and reads 1%.
  const CountCase cases[] = {
      {mode(3, 12345, 12345), "Mailing list contains 12,345 members"},
      {mode(3, 5, 2000, true), "Found 5 members (1% of the total membership of 2,000)"},
      {mode(3, 1999, 2000, true), "Found 1,999 members (99% of the total membership of 2,000)"},
      {mode(4, 0, 10, false, 0), "No groups are selected"},
      {mode(4, 4, 10, false, 1), "Selected group contains 4 members (40% of the total membership of 10)"},
      {mode(4, 4, 10, false, 3), "3 selected groups contain 4 members (40% of the total membership of 10)"},
      {mode(4, 6, 10, false, 1, false),
       "Mailing list without selected group contains 6 members (60% of the total membership of 10)"},
      {mode(4, 6, 10, false, 2, false),
       "Mailing list without 2 selected groups contain 6 members (60% of the total membership of 10)"},
      {mode(6, 0, 10, false, 0, true, false), "A valid filter is not selected"},
      {mode(8, 1, 1), ""},
      {mode(13, 1, 1), ""},
      {mode(21, 1, 1), ""},
  };
  for (const CountCase& c : cases) EXPECT_EQ(CountStatusText(c.count), c.text) << c.text.toStdString();
}

TEST(StatusTexts, SelectionsReplaceTheCountText) {
  EXPECT_EQ(StatusBarText(3, 2, "Mailing list contains 9 members", ""), " 2 selected members");
  // One selected row is not worth a text: the count text stays, trimmed and led by a single blank.
  EXPECT_EQ(StatusBarText(3, 1, "  Mailing list contains 9 members ", ""), " Mailing list contains 9 members");
  EXPECT_EQ(StatusBarText(9, 1500, "x", ""), " 1,500 selected sending tasks");
  // A filled last argument wins over both the selection of 3 and the count text.
  EXPECT_EQ(StatusBarText(15, 3, "x", "3 members on vacation"), " 3 members on vacation");
}

TEST(StatusTexts, Captions) {
  EXPECT_EQ(MainCaptionText("", "Club"), "Quorvant  (Mailing List: Club)");
  EXPECT_EQ(MainCaptionText("Message Sending Tasks", "Club"), "Quorvant  - Message Sending Tasks");
}

TEST(SidePanels, PagesOfTheModes) {
  const int help[][2] = {{1, 0}, {2, 1}, {7, 2}, {12, 3}, {20, 4}, {3, -1}};
  for (const auto& c : help) EXPECT_EQ(HelpPanelPage(c[0]), c[1]) << c[0];
  const int history[][2] = {{13, 0}, {14, 1}, {15, 2}, {16, 3}, {17, 4}, {18, 5}, {19, 6}, {20, -1}};
  for (const auto& c : history) EXPECT_EQ(HistoryPanelPage(c[0]), c[1]) << c[0];
  // Pages do not follow mode order here: mode 24 has the last page, after 25 and 26. A mode
  // without a page gives -1.
  const int stats[][2] = {{21, 0}, {22, 1}, {23, 2}, {25, 3}, {26, 4}, {24, 5}, {19, -1}};
  for (const auto& c : stats) EXPECT_EQ(StatisticsPanelPage(c[0]), c[1]) << c[0];
}

}  // namespace
