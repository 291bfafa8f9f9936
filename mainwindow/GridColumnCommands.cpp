// The column commands of the main window's grids.

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include "foundation/ControlBeep.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridRoutines.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"

namespace {

QHeaderView* ColumnHeader(QAbstractItemView* Grid) {
  if (auto* tree = qobject_cast<QTreeView*>(Grid)) return tree->header();
  if (auto* table = qobject_cast<QTableView*>(Grid)) return table->horizontalHeader();
  return nullptr;
}

}  // namespace

void Tfrmmain::tbiShowCheckedClick() {
  SetLastUsageTime(QStringLiteral("SC"));
  fMemberGrid->SetTaggedColumnShown(!fMemberGrid->IsTaggedColumnShown());
}

void Tfrmmain::ToggleMemberColumn(int Tag) {
  SetLastUsageTime(QStringLiteral("TC"));
  if (!fMemberGrid->ToggleMemberColumn(Tag, fSettings->Records().Tracking.AutomaticallyProcessReadReceipts))
    ControlBeep();
}

void Tfrmmain::ToggleOtherGridColumn(int Column) {
  const int mode = GetCurrentMode();
  QAbstractItemView* grid = IsMemberMode(mode) ? nullptr : GetActiveGrid();
  QHeaderView* header = ColumnHeader(grid);
  if (!header || Column < 0 || Column >= header->count()) {
    ControlBeep();
    return;
  }
  header->setSectionHidden(Column, !header->isSectionHidden(Column));
}

void Tfrmmain::mkShowGroupPanelClick() {
  TXDataGrid* grid = MemberGridView();
  const bool show = !grid->GroupPanelShown();
  if (show && !grid->OffersGrouping()) {
    ControlBeep();
    return;
  }
  for (TXDataGrid* g : {grid, qobject_cast<TXDataGrid*>(GetSendTasksGrid())}) {
    if (!g) continue;
    g->SetGroupPanelShown(show && g->OffersGrouping());
    if (!show) GridUngroupAll(g);
  }
}

void Tfrmmain::tbpAutoFitColumnsClick() {
  const bool fit = !fMemberGrid->AutoFitColumns();
  fMemberGrid->SetAutoFitColumns(fit);
  if (QHeaderView* tasks = ColumnHeader(GetSendTasksGrid()))
    tasks->setSectionResizeMode(fit ? QHeaderView::Stretch : QHeaderView::Interactive);
}
