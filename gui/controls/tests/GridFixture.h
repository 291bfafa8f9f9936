/*
 * Builds a memory table, a record model on it and a data grid with five bound columns, as the base
 * for the grid tests. SetUp connects them in that order, and a derived SetUp has to call it before
 * it adds records or touches a column.
 */
#pragma once

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStringList>

#include <memory>

#include "foundation/MemoryDataSet.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/RecordSourceModel.h"

// A member table in memory shown in a data grid: fields Index, Name, Email,
// Joined, Notes; indexes on Name and on Email.
class GridFixture : public ::testing::Test {
protected:
  void SetUp() override {
    table = std::make_unique<TMemoryDataSet>(QStringList{"Index", "Name", "Email", "Joined", "Notes"});
    table->AddIndex("ByName", "Name");
    table->AddIndex("ByEmail", "Email");
    model = std::make_unique<TRecordSourceModel>(table.get());
    grid = std::make_unique<TXDataGrid>();
    grid->setObjectName("dxgMembers");
    grid->setModel(model.get());
    colIndex = grid->AddColumn("colIndex", "", 0, "Index");
    colName = grid->AddColumn("colName", "Name", 1, "Name");
    colEmail = grid->AddColumn("colEmail", "E-mail", 2, "Email");
    colJoined = grid->AddColumn("colJoined", "Joined", 3, "Joined");
    colNotes = grid->AddColumn("colNotes", "Notes", 4, "Notes");
    colNotes->Kind = TGridColumnKind::Memo;
    grid->resize(400, 300);
  }
  void AddMember(int Index, const QString& Name, const QString& Email, const QVariant& Joined = QVariant(),
                 const QString& Notes = QString()) {
    // The values follow the field order given in SetUp. Refresh then brings the model up to date
    // with the appended record.
    table->Append({Index, Name, Email, Joined, Notes});
    model->Refresh();
  }
  void AddMembers(int Count) {
    for (int i = 1; i <= Count; ++i)
      AddMember(15000 + i, QString("Member %1").arg(i, 4, 10, QChar('0')), QString("m%1@example.org").arg(i));
  }

  // Members are destroyed in reverse order, so the grid goes before its model and the model before
  // its table. Keep this order.
  std::unique_ptr<TMemoryDataSet> table;
  std::unique_ptr<TRecordSourceModel> model;
  std::unique_ptr<TXDataGrid> grid;
  TGridColumn* colIndex = nullptr;
  TGridColumn* colName = nullptr;
  TGridColumn* colEmail = nullptr;
  TGridColumn* colJoined = nullptr;
  TGridColumn* colNotes = nullptr;
};
