// Changes whose writing fails at each of their writes in turn: the table
// keeps its state before the change, in memory and on disk.

#include <memory>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/FileRegistry.h"
#include "tableengine/storage/tests/FaultFileLayer.h"

using namespace qvt::test;

namespace {

// The fixture holds a table of 30 records whose file access goes through a layer that can be told
// to fail. Each test arms it for the first write, then the second and so on, until the change
// needs fewer writes than that and succeeds.
class FailedWriteTest : public CursorTest {
protected:
  void SetUp() override {
    CursorTest::SetUp();
    // Set before the table is created, so that its files are opened through the faulty layer.
    fEngine.Files(false).SetFileLayer(fLayer);
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Add(Index("ByName", {2})).Add(Index("ByNumber", {1}, true));
    Create("t", spec);
    fCursor = Open("t");
    for (int i = 1; i <= 30; ++i) {
      const std::string name = Named("name", i);
      AppendInt(*fCursor, i, &name);
    }
  }
  void TearDown() override {
    // A failure still armed would otherwise hit the writes made while the base class cleans up.
    fLayer->Heal();
    CursorTest::TearDown();
  }
  // The table as a fresh open from disk shows it.
  void ExpectTable(std::int32_t records, const std::string& what) {
    // Healing comes first because closing may write. Closing and opening again then discards what
    // the cursor held in memory.
    fLayer->Heal();
    fCursor->CloseCursor();
    fCursor->OpenCursor();
    EXPECT_EQ(fCursor->GetTotalRecordCount(), records) << what;
    for (std::uint8_t slot : {0, 1, 2}) EXPECT_TRUE(fCursor->VerifyIndex(slot)) << what << " index " << int(slot);
    fCursor->SetIndexName("ByNumber");
    // The walk through ByNumber must find as many records as the header counts.
    EXPECT_EQ(static_cast<std::int32_t>(Ints(*fCursor, 1).size()), records) << what;
  }

  // Shared with the engine; the fixture keeps its own reference to arm and heal the layer during a
  // test.
  std::shared_ptr<TFaultFileLayer> fLayer = std::make_shared<TFaultFileLayer>();
  TDataCursor* fCursor = nullptr;
};

}  // namespace

TEST_F(FailedWriteTest, AnAppendFailingAtAnyWriteChangesNothing) {
  for (bool sticky : {false, true}) {
    // Read again for each mode, since the first one ends with a successful append: 30 records,
    // then 31.
    std::int32_t records = fCursor->GetTotalRecordCount();
    for (int n = 1;; ++n) {
      // Bounds the loop in case the append goes on failing for some other reason.
      ASSERT_LT(n, 20) << "the append never succeeded";
      const std::string what = std::string(sticky ? "full disk" : "one failed write") + " at write " + std::to_string(n);
      fLayer->FailWrite(n, TFaultFileLayer::wfDiskFull, sticky);
      const std::string name = Named("new", n);
      // The numbers stay distinct, such as 1003 and 1103 for the third write in the two modes, so
      // the unique index never causes the failure.
      const std::uint16_t code = CodeOf([&] { AppendInt(*fCursor, 1000 + n + (sticky ? 100 : 0), &name); });
      const bool failed = code != 0;
      if (failed) {
        // Checked before ExpectTable reopens the table, so this is the count in memory.
        EXPECT_EQ(fCursor->GetTotalRecordCount(), records) << what;
      }
      SCOPED_TRACE(what + " code " + std::to_string(code));
      ExpectTable(failed ? records : records + 1, what);
      if (!failed) break;
    }
  }
}

TEST_F(FailedWriteTest, AChangeOrDeleteFailingAtAnyWriteChangesNothing) {
  std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
  for (bool remove : {false, true}) {
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 20) << "the change never succeeded";
      const std::string what = std::string(remove ? "delete" : "change") + " failing at write " + std::to_string(n);
      // In the order of ByNumber the fifth record is number 5, as long as the earlier failures
      // left the table alone.
      fCursor->SetIndexName("ByNumber");
      ASSERT_TRUE(fCursor->SetToRecordNumber(5));
      ASSERT_EQ(fCursor->GetCurrentRecord(record.data(), false), 0);
      ASSERT_EQ(fCursor->GetCurrentRecord(record.data(), true), 0);
      const std::int32_t number = GetInt(*fCursor, record.data(), 1);
      SetInt(*fCursor, record, 1, number + 500);
      SetText(*fCursor, record, 2, "changed");
      // Armed after the record has been read, just before the change whose writes are to fail.
      fLayer->FailWrite(n, TFaultFileLayer::wfDiskFull, true);
      const std::uint16_t code = CodeOf([&] {
        if (remove) {
          // The buffer already holds the edited values, so the delete is given the cursor's own
          // copy of the record.
          fCursor->DeleteRecord(fCursor->GetCurrentRecordData());
        } else {
          fCursor->ModifyRecord(record.data());
        }
      });
      // Ends the edit whether the change succeeded or not, before the cursor is closed.
      fCursor->CancelRecord();
      SCOPED_TRACE(what + " code " + std::to_string(code));
      const std::int32_t records = 30 - (remove && code == 0 ? 1 : 0);
      ExpectTable(records, what);
      std::vector<std::int32_t> numbers = Ints(*fCursor, 1);
      const bool changed = std::find(numbers.begin(), numbers.end(), number + 500) != numbers.end();
      const bool present = std::find(numbers.begin(), numbers.end(), number) != numbers.end();
      if (code != 0) {
        // After a failure the old number must be there and the new one must not, so a half-made
        // change is caught as well.
        EXPECT_TRUE(present && !changed) << what;
      } else {
        EXPECT_EQ(present, false) << what;
        EXPECT_EQ(changed, !remove) << what;
        if (!remove) {
          // Put it back for the next round.
          fCursor->SetIndexName("ByNumber");
          // Changed to 505, the record sorts last and is now number 30. ExpectTable has healed the
          // layer, so this write goes through.
          ASSERT_TRUE(fCursor->SetToRecordNumber(30));
          ASSERT_EQ(fCursor->GetCurrentRecord(record.data(), false), 0);
          ASSERT_EQ(fCursor->GetCurrentRecord(record.data(), true), 0);
          SetInt(*fCursor, record, 1, number);
          fCursor->ModifyRecord(record.data());
        }
        break;
      }
    }
  }
}
