#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

#include "foundation/DebugLogHook.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/tests/HistoryTestSupport.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/DataEngine.h"
#include "testsupport/TempDir.h"

namespace qvt::test {

// List tables created from the database layout in a temporary folder, with
// history services installed and the debug log collected.
class HistoryTablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Commits stay atomic without syncing; durability is tested in the table engine.
    GetEngine()->Core().SyncCommits = false;
    SetDebugLogListenerForTests([this](const QString& Tag, const QString& Text) { fLog << Tag + ": " + Text; });
  }
  void TearDown() override {
    SetDebugLogListenerForTests(nullptr);
    fTables.clear();
    ShutdownEngine();
  }

  // The list table of that file, created on first use and open.
  TLORNEXTable& ListTable(const char* FileName) {
    auto& table = fTables[FileName];
    if (!table) {
      const TListTableSpec* spec = FindListTable(FileName);
      if (!spec) throw std::runtime_error("no list table");
      table = std::make_unique<TLORNEXTable>();
      table->SetDatabaseName(QString::fromStdString(fDir.path().string()) + "/");
      table->SetTableName(FileName);
      AssignListTableDefs(*spec, false, table->FieldDefs(), table->IndexDefs());
      table->CreateTable(0, spec->UserMajorVersion, kListTableUserMinorVersion, false, QString(), QString(),
                         kListTableIndexPageSize, kListTableBlobBlockSize,
                         spec->InitialLastAutoInc > 0 ? spec->InitialLastAutoInc : -1);
      table->Open();
    }
    return *table;
  }

  // The log entries holding the text.
  QStringList LogWith(const QString& Text) const { return fLog.filter(Text); }

  TempDir fDir;
  ScopedHistoryServices services;
  QStringList fLog;
  std::map<std::string, std::unique_ptr<TLORNEXTable>> fTables;
};

}  // namespace qvt::test
