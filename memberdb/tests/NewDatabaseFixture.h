#pragma once

#include <memory>

#include "memberdb/dmML.h"
#include "memberdb/tests/FreshHomeFixture.h"

namespace qvt::test {

// A fresh home with a new member database made by the create routine in
// a folder of the test's own, open in `db` (with its sample content).
class NewDatabaseTest : public FreshHomeTest {
protected:
  void SetUp() override {
    FreshHomeTest::SetUp();
    db = std::make_unique<TdmML>();
    db->OpenDatabase(Folder("list"), true, TdmML::cmCreate, false, QString(), QString());
    ASSERT_TRUE(db->DatabaseOpen);
    boxes.texts.clear();
  }
  void TearDown() override {
    db.reset();  // before the engine goes
    FreshHomeTest::TearDown();
  }

  std::unique_ptr<TdmML> db;
};

}  // namespace qvt::test
