/*
 * Builds the callbacks through which a task window walks this grid's focus and keeps its place
 * over a deletion. They share the grid through a guarded pointer, so once it is gone they report
 * an end, return -1 or do nothing.
 */
#include "gui/tasks/SendTaskWindowGrid.h"

#include <QItemSelectionModel>
#include <QPointer>

#include <memory>

#include "gui/controls/DataGrid.h"
#include "tasks/SendTasksGridModel.h"
#include "gui/tasks/rfmSendTasksGrid.h"

namespace {

// The task Index of a data node; -1 for a grouping row or none.
int TaskOfNode(TrfmSendTasksGrid& Grid, const QModelIndex& Node) {
  const int row = Grid.Grid()->SourceRow(Node);
  const auto& rows = Grid.Model()->Rows();
  return row >= 0 && row < rows.size() ? rows[row].Index : -1;
}

}  // namespace

TSendTaskWindowGrid SendTaskWindowGridOf(TrfmSendTasksGrid& Grid) {
  const QPointer<TrfmSendTasksGrid> grid(&Grid);
  TSendTaskWindowGrid g;
  g.IsFirst = [grid] { return !grid || grid->Grid()->FocusedNode() == grid->Grid()->FirstNode(); };
  g.IsLast = [grid] { return !grid || grid->Grid()->FocusedNode() == grid->Grid()->LastNode(); };
  g.Move = [grid](bool Forward) {
    if (!grid) return -1;
    TXDataGrid* view = grid->Grid();
    QModelIndex node = view->FocusedNode();
    // Steps over grouping rows and tasks that SelectTask refuses: with a group header directly
    // below the focus, a forward move lands on the task after it.
    for (;;) {
      node = Forward ? view->indexBelow(node) : view->indexAbove(node);
      if (!node.isValid()) return -1;
      const int task = TaskOfNode(*grid, node);
      if (task >= 0 && grid->SelectTask(task)) return task;
    }
  };
  // Shared by both deletion callbacks, so BeforeDelete must run first; -1 means there is nothing
  // to restore.
  auto kept = std::make_shared<std::pair<int, int>>(-1, -1);  // top row, focused task
  g.BeforeDelete = [grid, kept] {
    if (!grid) return;
    kept->first = grid->Grid()->TopRowIndex();
    kept->second = TaskOfNode(*grid, grid->Grid()->FocusedNode());
  };
  g.AfterDelete = [grid, kept] {
    if (!grid) return;
    grid->Refresh();
    if (kept->first >= 0) grid->Grid()->SetTopRowIndex(kept->first);
    if (kept->second >= 0) grid->SelectTask(kept->second);
  };
  return g;
}
