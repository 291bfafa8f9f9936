/*
 * Checks that a TGridFooter keeps its sections under the columns of the grid it belongs to. The
 * fixture shows both in one window; the test then resizes, moves, hides and scrolls columns and
 * compares the two headers after the steps.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/controls/DataGrid.h"
#include "gui/controls/GridFooter.h"

namespace {

// A grid of four columns with the footer below it, shown.
struct TFooterFixture {
  TFooterFixture() {
    auto* layout = new QVBoxLayout(&host);
    layout->setSpacing(0);
    // The grid, the model and the footer are owned through Qt parents, so destroying host deletes
    // them and the plain pointers need no cleanup.
    grid = new TXDataGrid(&host);
    grid->setObjectName("dxList");
    model = new QStandardItemModel(3, 4, grid);
    grid->setModel(model);
    for (int i = 0; i < 4; ++i) grid->AddColumn(QString("col%1").arg(i), QString("Column %1").arg(i), i);
    footer = new TGridFooter(grid, &host);
    layout->addWidget(grid, 1);
    layout->addWidget(footer);
    host.resize(400, 300);
    host.show();
    // Lets the layout and the show events run, since positions and sizes are measured right
    // afterwards.
    QApplication::processEvents();
  }
  // Whether every section of the footer sits exactly under the grid's.
  bool Aligned() const {
    QHeaderView* header = grid->header();
    for (int i = 0; i < 4; ++i) {
      if (footer->isSectionHidden(i) != header->isSectionHidden(i)) return false;
      // Both sides agree that this section is hidden, so there is no position to compare.
      if (header->isSectionHidden(i)) continue;
      // Size and position are relative to each viewport, so the left edges of both viewports are
      // also compared in host coordinates; otherwise a footer shifted as a whole would pass.
      if (footer->sectionSize(i) != header->sectionSize(i) ||
          footer->sectionViewportPosition(i) != header->sectionViewportPosition(i) ||
          footer->mapTo(&host, QPoint(0, 0)).x() + footer->viewport()->x() !=
              header->mapTo(&host, QPoint(0, 0)).x() + header->viewport()->x())
        return false;
    }
    return true;
  }
  QWidget host;
  TXDataGrid* grid;
  QStandardItemModel* model;
  TGridFooter* footer;
};

TEST(GridFooter, TextsStayUnderTheirColumns) {
  TFooterFixture f;
  EXPECT_EQ(f.footer->objectName(), "dxListFooter");
  f.footer->SetText(1, "3 Rows");
  // The grid has columns 0 to 3, so a text for column 9 must be accepted without effect.
  f.footer->SetText(9, "ignored");
  EXPECT_EQ(f.footer->Text(1), "3 Rows");
  EXPECT_EQ(f.footer->Text(0), "");
  EXPECT_LE(f.footer->height(), f.grid->header()->height() + 2) << f.footer->sizeHint().height();
  EXPECT_TRUE(f.Aligned());
  // Resized, moved, hidden and scrolled columns.
  f.grid->header()->setSectionResizeMode(QHeaderView::Interactive);
  // A stretched last section would take up the free width and change size whenever another section
  // does.
  f.grid->header()->setStretchLastSection(false);
  f.grid->header()->resizeSection(1, 260);
  EXPECT_TRUE(f.Aligned());
  // moveSection takes visual positions: the last column goes to the front, so logical section 3
  // ends up at visual index 0.
  f.grid->header()->moveSection(3, 0);
  EXPECT_EQ(f.footer->visualIndex(3), 0);
  EXPECT_TRUE(f.Aligned());
  f.grid->Column(2)->SetVisible(false);
  QApplication::processEvents();
  EXPECT_TRUE(f.footer->isSectionHidden(2));
  f.grid->Column(2)->SetVisible(true);
  QApplication::processEvents();
  EXPECT_TRUE(f.Aligned());
  // One column of 500 pixels in a window of 400 forces a horizontal scroll range. Without it the
  // scroll bar would clamp 120 to 0 and the offset check would prove nothing.
  f.grid->header()->resizeSection(0, 500);
  QApplication::processEvents();
  ASSERT_GT(f.grid->horizontalScrollBar()->maximum(), 0);
  f.grid->horizontalScrollBar()->setValue(120);
  QApplication::processEvents();
  EXPECT_EQ(f.footer->offset(), f.grid->header()->offset());
  EXPECT_TRUE(f.Aligned());
}

}  // namespace
