#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "memberdb/dmML.h"
#include "memberdb/tests/FreshHomeFixture.h"
#include "memberdb/tests/StatisticsListFixture.h"
#include "testsupport/TempDir.h"

namespace qvt::test {

// The Now of the statistics list's dates.
inline const TDateTime kStatisticsListNow = EncodeDateTime(QDate(2026, 6, 1), QTime(12, 0));

// A new member database filled by FillStatisticsList at kStatisticsListNow,
// open in `db`. Filling takes seconds under the sanitizers, so the first
// test of the program fills one and keeps a copy of its closed files; every
// test, the first too, opens a copy of those files in a folder of its own.
class StatisticsListTest : public FreshHomeTest {
protected:
  void SetUp() override {
    FreshHomeTest::SetUp();
    static TempDir saved;
    static std::optional<TStatisticsList> made;
    const QString folder = Folder("list");
    if (!made) {
      db = std::make_unique<TdmML>();
      db->OpenDatabase(folder, true, TdmML::cmCreate, false, QString(), QString());
      ASSERT_TRUE(db->DatabaseOpen);
      const TStatisticsList filled = FillStatisticsList(*db, kStatisticsListNow);
      db.reset();
      std::filesystem::copy(folder.toStdString(), saved.path(), std::filesystem::copy_options::recursive);
      made = filled;
    } else {
      std::filesystem::copy(saved.path(), folder.toStdString(), std::filesystem::copy_options::recursive);
    }
    list = *made;
    db = std::make_unique<TdmML>();
    db->OpenDatabase(folder, true, TdmML::cmNever, false, QString(), QString());
    ASSERT_TRUE(db->DatabaseOpen);
    // What the fill leaves in memory besides the files.
    ClearGroupNameCaches();
    db->UpdateCachedRecordCounts(false);
    boxes.texts.clear();
  }
  void TearDown() override {
    db.reset();  // before the engine goes
    FreshHomeTest::TearDown();
  }

  std::unique_ptr<TdmML> db;
  TStatisticsList list;
};

}  // namespace qvt::test
