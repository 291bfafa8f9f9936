#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>

#include "gui/controls/XStringGrid.h"

namespace {

// A grid whose client area is exactly Width pixels wide.
void SetClientWidth(TXStringGrid& Grid, int Width) {
  Grid.show();
  Grid.resize(Width + (Grid.width() - Grid.ClientWidth()), 200);
  ASSERT_EQ(Grid.ClientWidth(), Width);
}

void Mouse(TXStringGrid& Grid, QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) {
  QMouseEvent e(Type, At, Grid.viewport()->mapToGlobal(At),
                Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
  QApplication::sendEvent(Grid.viewport(), &e);
}

}  // namespace

TEST(XStringGrid, StartsWithTheStringGridDefaults) {
  TXStringGrid g;
  EXPECT_FALSE(g.BoldTopRow());
  EXPECT_FALSE(g.EllipsesForWideText());
  EXPECT_EQ(g.TextMargin(), 4);
  EXPECT_EQ(g.AutoWidthColumn(), 0);
  EXPECT_EQ(g.MinimumAutoColumnWidth(), 12);
  EXPECT_EQ(g.AutoColumnWidthMode(), acwNone);
  EXPECT_TRUE(g.ShowHoverHint());
  EXPECT_TRUE(g.ModernStyling());
  EXPECT_EQ(g.Options(), unsigned(goThumbTracking));
  EXPECT_EQ(g.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(XStringGrid, HeaderRowModeSplitsTwoColumnsExactly) {
  TXStringGrid g;
  g.SetColCount(2);
  SetClientWidth(g, 401);
  g.SetAutoColumnWidthMode(acwMaxSizeHeaderRow);
  EXPECT_EQ(g.ColWidths(0), 200);
  EXPECT_EQ(g.ColWidths(1), 201);
  g.SetMaxHeaderColWidth(150);
  EXPECT_EQ(g.ColWidths(0), 150);
  EXPECT_EQ(g.ColWidths(1), 251);
  g.SetMaxHeaderColWidth(300);  // not smaller than half: half it is
  EXPECT_EQ(g.ColWidths(0), 200);
  SetClientWidth(g, 301);  // re-fitted on every resize
  EXPECT_EQ(g.ColWidths(0), 150);
  EXPECT_EQ(g.ColWidths(1), 151);
  g.SetColCount(3);  // only two-column grids
  EXPECT_EQ(g.ColWidths(0), 150);
}

TEST(XStringGrid, EqualWidthsAndAutoSizedColumn) {
  TXStringGrid g;
  g.SetColCount(3);
  SetClientWidth(g, 301);
  g.SetAutoColumnWidthMode(acwEqualWidths);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(g.ColWidths(c), 100);
  g.SetAutoColumnWidthMode(acwNone);
  g.SetDefaultColWidth(64);
  g.SetAutoWidthColumn(1);
  g.SetAutoColumnWidthMode(acwAutoSizeColumn);
  // W = 301 - 65 - 65 = 171, the auto column 170; R = 65 + 171 + 65 - 170 =
  // 131 shared: 131/2 - 1 = 64 for the first, 131 - 64 - 1 = 66 for the last.
  EXPECT_EQ(g.ColWidths(1), 170);
  EXPECT_EQ(g.ColWidths(0), 64);
  EXPECT_EQ(g.ColWidths(2), 66);
  g.SetDefaultColWidth(200);
  g.FitColumnWidths();  // W is held at the minimum of 12
  EXPECT_EQ(g.ColWidths(1), 11);
}

TEST(XStringGrid, FitToTextGivesAnEmptyColumnTwiceTheMarginAndALine) {
  TXStringGrid g;
  g.SetColCount(1);
  g.SetRowCount(3);
  g.SetAutoColumnWidthMode(acwFitToColumnTextWidth);
  EXPECT_EQ(g.ColWidths(0), 9);
  g.SetCells(0, 2, "Some text");
  g.FitColumnWidths();
  EXPECT_EQ(g.ColWidths(0), QFontMetrics(g.font()).horizontalAdvance("Some text") + 9);
  g.SetAutoWidthColumn(4);  // not a column: nothing changes
  EXPECT_EQ(g.ColWidths(0), QFontMetrics(g.font()).horizontalAdvance("Some text") + 9);
}

TEST(XStringGrid, WideTextIsCutWithEllipsesAndPathsAreShortenedAsPaths) {
  TXStringGrid g;
  const QFontMetrics fm(g.font());
  const QString path = "C:\\Program Files\\Some Folder\\file.txt";
  const int width = fm.horizontalAdvance("C:\\...\\file.txt") + 2 * 4 + 1 + 2;
  EXPECT_EQ(g.FittedCellText(path, width), path);  // ellipses off
  g.SetEllipsesForWideText(true);
  const QString fitted = g.FittedCellText(path, width);
  EXPECT_TRUE(fitted.endsWith("file.txt")) << fitted.toStdString();
  EXPECT_TRUE(fitted.contains("...")) << fitted.toStdString();
  const QString text = g.FittedCellText("Members of the group", fm.horizontalAdvance("Members ...") + 9);
  EXPECT_EQ(text, "Members...");
  EXPECT_EQ(g.FittedCellText("short", 200), "short");
}

TEST(XStringGrid, HoverHintOfTwoColumnGridsJoinsTheRow) {
  TXStringGrid g;
  g.SetColCount(2);
  g.SetRowCount(3);
  g.SetCells(0, 1, "Address");
  g.SetCells(1, 1, "line one|line two");
  SetClientWidth(g, 300);
  g.show();
  const QPoint inRow1(g.columnViewportPosition(1) + 5, g.rowViewportPosition(1) + 5);
  EXPECT_EQ(g.HoverHintAt(inRow1), "Address: line one\nline two");
  EXPECT_EQ(g.HoverHintAt(QPoint(5, g.rowViewportPosition(2) + 5)), "");  // ": " is none
  EXPECT_EQ(g.HoverHintAt(QPoint(5, 190)), "");                           // below the cells
  Mouse(g, QEvent::MouseMove, inRow1, Qt::NoButton);
  EXPECT_EQ(g.Hint(), "Address: line one\nline two");
  g.SetShowHoverHint(false);
  EXPECT_EQ(g.Hint(), "");
  g.SetColCount(3);
  g.SetCells(2, 1, "third");
  EXPECT_EQ(g.HoverHintAt(QPoint(g.columnViewportPosition(2) + 3, g.rowViewportPosition(1) + 5)), "third");
}

TEST(XStringGrid, DividerDragStopsTwentyPixelsFromTheEdges) {
  TXStringGrid g;
  g.SetColCount(2);
  SetClientWidth(g, 400);
  g.SetAutoColumnWidthMode(acwMaxSizeHeaderRow);
  g.show();
  const int y = g.rowViewportPosition(0) + 5;
  Mouse(g, QEvent::MouseMove, QPoint(201, y), Qt::NoButton);
  EXPECT_EQ(g.viewport()->cursor().shape(), Qt::SplitHCursor);
  Mouse(g, QEvent::MouseButtonPress, QPoint(200, y), Qt::LeftButton);
  Mouse(g, QEvent::MouseMove, QPoint(250, y), Qt::LeftButton);
  EXPECT_EQ(g.ColWidths(0), 250);
  EXPECT_EQ(g.ColWidths(1), 150);
  Mouse(g, QEvent::MouseMove, QPoint(5, y), Qt::LeftButton);
  EXPECT_EQ(g.ColWidths(0), 20);
  EXPECT_EQ(g.ColWidths(1), 380);
  Mouse(g, QEvent::MouseMove, QPoint(399, y), Qt::LeftButton);
  EXPECT_EQ(g.ColWidths(0), 380);
  Mouse(g, QEvent::MouseButtonRelease, QPoint(399, y), Qt::NoButton);
  Mouse(g, QEvent::MouseMove, QPoint(100, y), Qt::NoButton);
  EXPECT_EQ(g.ColWidths(0), 380);
  EXPECT_NE(g.viewport()->cursor().shape(), Qt::SplitHCursor);
}

TEST(XStringGrid, ClearLeavesOnlyTheFixedRow) {
  TXStringGrid g;
  g.SetRowCount(4);
  g.SetCells(0, 0, "Head");
  g.SetCells(0, 2, "body");
  g.Clear();
  EXPECT_EQ(g.RowCount(), 1);
  EXPECT_EQ(g.Cells(0, 0), "Head");
  g.SetRowCount(3);
  EXPECT_EQ(g.Cells(0, 2), "");
}

TEST(XStringGrid, FixedCellsAreBoldAsAsked) {
  TXStringGrid g;
  g.SetFixedRows(2);
  g.SetFixedCols(0);
  EXPECT_FALSE(g.CellFont(0, 0).bold());
  g.SetBoldTopRow(true);
  EXPECT_TRUE(g.CellFont(0, 0).bold());
  EXPECT_FALSE(g.CellFont(0, 1).bold());
  g.SetBoldFixedRows(true);
  EXPECT_TRUE(g.CellFont(3, 1).bold());
  EXPECT_FALSE(g.CellFont(0, 2).bold());
}

TEST(XStringGrid, PaintsFixedCellsOnTheButtonFaceAndLightLines) {
  TXStringGrid g;
  g.SetColCount(2);
  g.SetRowCount(3);
  g.SetFixedCols(0);
  g.SetCells(0, 0, "");
  SetClientWidth(g, 200);
  g.resize(200, 3 * 24);
  const QImage image = g.grab().toImage();
  const QColor face = g.palette().color(QPalette::Button);
  const QColor base = g.palette().color(QPalette::Base);
  EXPECT_EQ(image.pixelColor(50, 5), face);          // fixed row
  EXPECT_EQ(image.pixelColor(50, 24 + 5), base);     // body row
  EXPECT_EQ(image.pixelColor(50, 23), QColor(Qt::lightGray));      // bottom line of the fixed row
  EXPECT_EQ(image.pixelColor(50, 24 + 23), face);                   // modern: body lines in the face colour
  EXPECT_EQ(image.pixelColor(50, 2 * 24 + 23), QColor(Qt::lightGray));  // the last row's line is silver
  EXPECT_NE(image.pixelColor(g.ColWidths(0) - 1, 24 + 5), QColor(Qt::lightGray));  // no vertical line
  g.SetModernStyling(false);
  const QImage classic = g.grab().toImage();
  EXPECT_EQ(classic.pixelColor(g.ColWidths(0) - 1, 24 + 5), QColor(Qt::lightGray));
  EXPECT_EQ(classic.pixelColor(50, 24 + 23), QColor(Qt::lightGray));
}
