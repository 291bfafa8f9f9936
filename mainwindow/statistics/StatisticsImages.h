#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

#include <functional>

// The images the statistics view draws from the main window's 16-pixel
// image numbers, and which image each entry of its combos shows.

// Image numbers of the view.
enum TStatisticsImage {
  siNone = -1,
  siFind = 13,          // "Find Group" without button glyphs
  siPieChart = 50,
  siActiveGroups = 74,
  siInactiveGroups = 75,
  siFindGroup = 79,
  siBarChart = 84,
  siGroup = 95,         // a group; "Top Ten Groups"
  siPopularGroups = 96,
  siOlderGroup = 97,    // last join over a year ago; "Bottom Ten Groups"
  siUnpopularGroups = 98,
  siLockedGroup = 99,
  siEmptyGroup = 161,
  siDormantGroup = 162,  // last join over three years ago
  siAllGroups = 195,
};

// The image of group filter entry Entry; with NoButtonGlyphs
// ([Settings] DisableAllButtonGlyphs) only "All Groups" and "Find Group".
int GroupFilterImage(int Entry, bool NoButtonGlyphs);
// The image of member-analysis type entry Entry: the pie and bar headings
// always, their "Top" entries only while the list is closed, the empty line
// never.
int MemberDetailTypeImage(int Entry, bool Dropped);
// The image of an entry of a group combo: "All Groups" (entry 0) or a group.
int GroupComboImage(int Entry);

// The picture of an image number; a null icon for a number it does not draw.
QIcon StatisticsImage(int Image);

// Draws the entries of a combo's list with the image Image gives a row
// (siNone: none), in place of the item's own icon.
class TStatisticsComboDelegate : public QStyledItemDelegate {
public:
  TStatisticsComboDelegate(std::function<int(int Row)> Image, QObject* Parent);

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;

private:
  std::function<int(int Row)> fImage;
};
