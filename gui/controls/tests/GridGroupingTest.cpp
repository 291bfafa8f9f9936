/*
 * Checks how a data grid groups its records. While grouping is applied the grid shows a tree with
 * grouping rows above the records; otherwise model() is the source model itself, and comparing the
 * two tells the states apart. Grouping is started by a direct call, by a stored layout or by a
 * column header dropped on the group panel, and the tests read the resulting tree back through
 * Rows().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/controls/GridGroupPanel.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridRoutines.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/GroupedRowsModel.h"
#include "gui/controls/tests/GridFixture.h"

namespace {

// The texts of the view's rows, depth-first, indented by level.
QStringList Rows(const TXDataGrid& Grid, int Column = 1) {
  QStringList rows;
  // A std::function, because the lambda calls itself through the captured name.
  const std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& Parent, int Level) {
    const QAbstractItemModel* m = Grid.model();
    for (int r = 0; r < m->rowCount(Parent); ++r) {
      // Child rows hang under column 0, so the walk goes down from there even when the text is
      // taken from another column.
      const QModelIndex node = m->index(r, 0, Parent);
      const QString text = Grid.IsGroupRow(node) ? node.data().toString() : m->index(r, Column, Parent).data().toString();
      rows << QString(Level * 2, ' ') + text;
      walk(node, Level + 1);
    }
  };
  walk(QModelIndex(), 0);
  return rows;
}

}  // namespace

class GridGrouping : public GridFixture {
protected:
  // The two Anns sit apart, at source rows 1 and 3, so grouping has to bring them together. The
  // Joined values 3, 1, 2 and 10 tell number order from text order, which would put 10 before 2.
  void SetUp() override {
    GridFixture::SetUp();
    AddMember(15001, "Cy", "cy@b.org", 3);
    AddMember(15002, "Ann", "ann@a.org", 1);
    AddMember(15003, "Bob", "bob@b.org", 2);
    AddMember(15004, "Ann", "ann2@b.org", 10);
  }
};

TEST_F(GridGrouping, RowsGroupUnderOrderedValuesAndMapBackToTheirSourceRows) {
  std::vector<QModelIndex> seen;
  // Records the index the event receives and leaves the text alone.
  colEmail->OnGetDisplayText = [&](TGridColumn&, const QModelIndex& Node, QString&) { seen.push_back(Node); };
  grid->GroupByColumn(colName);
  EXPECT_NE(grid->model(), grid->SourceModel());
  EXPECT_EQ(Rows(*grid), (QStringList{"Name: Ann (2)", "  Ann", "  Ann", "Name: Bob (1)", "  Bob", "Name: Cy (1)", "  Cy"}));
  const QModelIndex ann = grid->model()->index(0, 0);
  ASSERT_TRUE(grid->IsGroupRow(ann));
  // A grouping row stands for no record, so its source row is -1.
  EXPECT_EQ(grid->SourceRow(ann), -1);
  EXPECT_EQ(grid->SourceRow(grid->model()->index(0, 0, ann)), 1);  // source order kept inside a group
  EXPECT_EQ(grid->SourceRow(grid->model()->index(1, 0, ann)), 3);
  // Cy's group is the third one, but its record is the first in the source.
  EXPECT_EQ(grid->SourceRow(grid->model()->index(0, 0, grid->model()->index(2, 0))), 0);
  EXPECT_TRUE(grid->isFirstColumnSpanned(0, QModelIndex()));
  EXPECT_TRUE(grid->isExpanded(ann));
  // Column texts of data rows go through the column event with the source's index.
  seen.clear();
  EXPECT_EQ(colEmail->DisplayText(grid->model()->index(1, 0, ann)), "ann2@b.org");
  EXPECT_EQ(colEmail->DisplayText(ann), "");
  // One entry: the grouping row gave an empty text without raising the event.
  ASSERT_EQ(seen.size(), 1u) << seen.size();
  EXPECT_EQ(seen[0].model(), grid->SourceModel());
  EXPECT_EQ(seen[0].row(), 3);
  // Selected data rows come back as source rows; grouping rows don't count.
  grid->selectionModel()->select(ann, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  grid->selectionModel()->select(grid->model()->index(0, 0, ann), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // NoUpdate moves the focus without touching the selection, so the focused row 3 is not among the
  // selected ones.
  grid->selectionModel()->setCurrentIndex(grid->model()->index(1, 2, ann), QItemSelectionModel::NoUpdate);
  grid->selectionModel()->select(grid->model()->index(0, 0, grid->model()->index(2, 0)),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // Ann's row 1 was selected before Cy's row 0, yet the result is in ascending order; the selected
  // grouping row is left out.
  EXPECT_EQ(grid->SelectedSourceRows(), (QList<int>{0, 1}));
  EXPECT_EQ(grid->FocusedSourceRow(), 3);
}

TEST_F(GridGrouping, NestedGroupsNumbersBeforeTextAndUngrouping) {
  colJoined->Caption = "Joined";
  grid->GroupByColumn(colJoined);  // 1, 2, 3, 10: by value, not by text
  EXPECT_EQ(Rows(*grid).filter("Joined:"),
            (QStringList{"Joined: 1 (1)", "Joined: 2 (1)", "Joined: 3 (1)", "Joined: 10 (1)"}));
  // Inserting at level 0 pushes Joined from level 0 to level 1.
  grid->GroupByColumn(colName, 0);
  EXPECT_EQ(colName->GroupIndex, 0);
  EXPECT_EQ(colJoined->GroupIndex, 1);
  EXPECT_EQ(Rows(*grid).mid(0, 5), (QStringList{"Name: Ann (2)", "  Joined: 1 (1)", "    Ann", "  Joined: 10 (1)", "    Ann"}));
  // Removing the outer level closes the gap, so Joined moves back to level 0.
  grid->UngroupColumn(colName);
  EXPECT_EQ(colJoined->GroupIndex, 0);
  EXPECT_EQ(Rows(*grid).first(), "Joined: 1 (1)");
  GridUngroupAll(grid.get());
  EXPECT_EQ(grid->model(), grid->SourceModel());
  EXPECT_FALSE(grid->rootIsDecorated());
  // Without grouping the records are back in the order in which they were added.
  EXPECT_EQ(Rows(*grid), (QStringList{"Cy", "Ann", "Bob", "Ann"}));
}

TEST_F(GridGrouping, PagedLoadingOffersNoGroupingAndSwitchingToItUngroupsTheView) {
  grid->GroupByColumn(colName);
  // Switching to paged loading takes an existing grouping out of the view at once.
  grid->SetLoadAllRecords(false);
  EXPECT_FALSE(grid->OffersGrouping());
  EXPECT_EQ(grid->model(), grid->SourceModel());
  // Reset first, so the check below shows that GroupByColumn refused and left the index alone.
  colEmail->GroupIndex = -1;
  grid->GroupByColumn(colEmail);
  EXPECT_EQ(colEmail->GroupIndex, -1);
  EXPECT_EQ(grid->model(), grid->SourceModel());
}

TEST_F(GridGrouping, HeaderStateSurvivesAndNewRecordsAreRegrouped) {
  // Grouping puts another model under the header, so visibility, width and position have to be
  // carried over to it.
  colNotes->SetVisible(false);
  colEmail->SetWidth(177);
  colJoined->SetIndex(1);
  grid->GroupByColumn(colName);
  EXPECT_FALSE(colNotes->Visible());
  EXPECT_EQ(colEmail->Width(), 177);
  EXPECT_EQ(colJoined->Index(), 1);
  // The new record joins Bob's group, whose count goes from 1 to 2 and which must still be
  // expanded after the regrouping.
  AddMember(15005, "Bob", "bob2@c.org", 4);
  EXPECT_EQ(Rows(*grid).filter("Name:"), (QStringList{"Name: Ann (2)", "Name: Bob (2)", "Name: Cy (1)"}));
  EXPECT_TRUE(grid->isExpanded(grid->model()->index(1, 0)));
  // Focus steps over grouping rows; a key is found inside its group.
  GridFocusNode(grid.get(), grid->FindNodeByKey(15004));
  EXPECT_EQ(grid->FocusedSourceRow(), 3);
  // Record 15004 is the last one in Ann's group. The next row in the view is Bob's grouping row,
  // so the focus has to pass over it to Bob's first record.
  ASSERT_TRUE(GridFocusNext(grid.get()));
  EXPECT_EQ(GetNodeText(grid->FocusedNode(), 2), "bob@b.org");
}

TEST_F(GridGrouping, StoredLayoutGroupsTheMainGridAtTheEndOfTheLoad) {
  QFile::remove(GridLayoutsFileName());
  SetGridLayoutsActive(true);
  // A stored group index is applied to the main grid alone.
  grid->SetMainGrid(true);
  colEmail->GroupIndex = 0;
  SaveGridLayout(grid.get(), nullptr, "Member");
  // The grouping is undone between saving and loading, so the load itself must bring it back.
  // Setting GroupIndex changes the view once ApplyGrouping runs.
  colEmail->GroupIndex = -1;
  grid->ApplyGrouping();
  ASSERT_EQ(grid->model(), grid->SourceModel());
  LoadGridLayout(grid.get(), nullptr, "Member");
  SetGridLayoutsActive(false);
  QFile::remove(GridLayoutsFileName());
  EXPECT_EQ(colEmail->GroupIndex, 0);
  EXPECT_NE(grid->model(), grid->SourceModel());
  EXPECT_EQ(Rows(*grid, 2).first(), "E-mail: ann2@b.org (1)");
}

TEST_F(GridGrouping, PanelTakesADroppedHeaderAndItsButtonsRemoveTheGrouping) {
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  layout->addWidget(grid->GroupPanel());
  layout->addWidget(grid.get());
  grid->SetGroupPanelShown(true);
  host.show();
  TGridGroupPanel* panel = grid->GroupPanel();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->findChild<QLabel*>("lblGroupHint")->isVisible());

  QMimeData data;
  // The dragged data is the column's model number as text, under the panel's own mime type; that
  // type is what the panel accepts.
  data.setData(TGridGroupPanel::ColumnMimeType(), QByteArray::number(colName->ModelColumn));
  QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  // The enter and drop events are sent straight to the panel, so no real mouse drag is needed.
  QApplication::sendEvent(panel, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(panel, &drop);
  EXPECT_EQ(colName->GroupIndex, 0);
  EXPECT_EQ(Rows(*grid).first(), "Name: Ann (2)");
  // The button can be found by "btnGroupBy_" followed by the column's name.
  auto* button = panel->findChild<QToolButton*>("btnGroupBy_colName");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->text(), "Name");
  EXPECT_FALSE(panel->findChild<QLabel*>("lblGroupHint")->isVisible());

  // Something else dragged in is refused.
  QMimeData other;
  other.setText("colName");
  QDragEnterEvent refused(QPoint(10, 10), Qt::MoveAction, &other, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(panel, &refused);
  EXPECT_FALSE(refused.isAccepted());

  button->click();
  EXPECT_EQ(colName->GroupIndex, -1);
  EXPECT_EQ(grid->model(), grid->SourceModel());
  // The panel follows the grid: hiding or showing the grid does the same to the panel.
  grid->hide();
  EXPECT_FALSE(panel->isVisible());
  grid->show();
  EXPECT_TRUE(panel->isVisible());
  // The fixture's unique_ptr owns the grid. It has to leave host before host is destroyed, or host
  // would delete it as a child and the fixture would delete it a second time.
  layout->removeWidget(grid.get());
  grid->setParent(nullptr);
}
