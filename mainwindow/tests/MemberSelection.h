#pragma once

#include <QItemSelectionModel>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "gui/controls/DataGrid.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/frmmain.h"

namespace qvt::test {

// The grid shows all members; the rows with a cell reading one of Texts (an
// address, a name) are selected.
inline void SelectMembers(Tfrmmain& Window, const QStringList& Texts) {
  QTreeWidgetItem* node = FindModeNode(*Window.ModeTree(), 3);
  ASSERT_TRUE(node);
  Window.ModeTree()->setCurrentItem(node);
  Window.MemberGrid().Refresh();
  TXDataGrid* grid = Window.MemberGridView();
  ASSERT_TRUE(grid);
  grid->clearSelection();
  QAbstractItemModel* model = grid->model();
  for (int row = 0; row < model->rowCount(); ++row)
    for (int column = 0; column < model->columnCount(); ++column)
      if (Texts.contains(model->index(row, column).data().toString())) {
        grid->selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        break;
      }
  ASSERT_EQ(grid->SelectedSourceRows().size(), Texts.size());
}

}  // namespace qvt::test
