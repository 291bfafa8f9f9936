#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "memberdb/dmML.h"
#include "memberdb/tests/FreshHomeFixture.h"
#include "memberdb/tests/StatisticsListFixture.h"
#include "testsupport/FolderSnapshot.h"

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
    static FolderSnapshot saved;
    static TStatisticsList made;
    const QString folder = Folder("list");
    if (!saved.Saved()) {
      db = std::make_unique<TdmML>();
      db->OpenDatabase(folder, true, TdmML::cmCreate, false, QString(), QString());
      ASSERT_TRUE(db->DatabaseOpen);
      made = FillStatisticsList(*db, kStatisticsListNow);
      db.reset();
      saved.Save(folder.toStdString());
    } else {
      saved.CopyTo(folder.toStdString());
    }
    list = made;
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
