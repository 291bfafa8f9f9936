#pragma once

#include <memory>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/SourceTable.h"

// Keeps the read locks of a query's source tables over the run of steps
// that makes its rows; Pause gives them back before the query calls out.
class TSourceReadRun {
public:
  explicit TSourceReadRun(const std::vector<std::unique_ptr<TSourceTable>>& tables) : fTables(tables) {
    for (const auto& table : fTables)
      if (table->Cursor) table->Cursor->BeginReadRun();
  }
  ~TSourceReadRun() {
    for (const auto& table : fTables)
      if (table->Cursor) table->Cursor->EndReadRun();
  }
  TSourceReadRun(const TSourceReadRun&) = delete;
  TSourceReadRun& operator=(const TSourceReadRun&) = delete;

  void Pause() {
    for (const auto& table : fTables) {
      if (!table->Cursor) continue;
      table->Cursor->EndReadRun();
      table->Cursor->BeginReadRun();
    }
  }

private:
  const std::vector<std::unique_ptr<TSourceTable>>& fTables;
};
