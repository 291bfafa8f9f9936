#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTreeWidgetItem>

#include "foundation/XMessage.h"
#include "gui/tasks/rfmSendTasksGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/frmmain.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfile.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/tests/SendTaskRows.h"

namespace qvt::test {

// An administrator task named Name with a plain-text message of Subject over
// a fresh send list of Lines in the database folder; its Index.
inline int AddOutboxTask(TdmML& DB, const QString& Name, const QString& Subject, const QStringList& Lines) {
  const QString list = DB.DatabaseFolder() + "/" + QString(Name).replace(' ', '_') + ".dat";
  EXPECT_EQ(CreateOrLoadSendMailTable(DB, 0, list, false), list);
  EXPECT_TRUE(AddToSendListFromStrings(DB, 0, Lines, true, TSendListFillOptions{}));
  CloseSendListTable(DB, 0, false);
  return AppendSendTask(DB, Name, kAdminRoleProfileID, MakeTextXMessage(Subject, "Hello", "", false), list,
                        int(Lines.size()));
}

// The Outbox shown with Task focused in its grid; the grid, null when
// either is missing.
inline TrfmSendTasksGrid* ShowOutboxTask(Tfrmmain& Window, int Task) {
  QTreeWidgetItem* outbox = FindModeNode(*Window.ModeTree(), 8);
  EXPECT_TRUE(outbox);
  if (!outbox) return nullptr;
  Window.ModeTree()->setCurrentItem(outbox);
  QApplication::processEvents();
  auto* grid = Window.findChild<TrfmSendTasksGrid*>();
  EXPECT_NE(grid, nullptr);
  if (!grid || !grid->SelectTask(Task)) return nullptr;
  return grid;
}

}  // namespace qvt::test
