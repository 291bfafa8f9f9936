// A read run keeps a shared table's read lock from one cursor operation to
// the next, for a bounded time, and gives it back when it ends.

#include <thread>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/DataTableLocks.h"

using namespace qvt::test;

namespace {

class ReadRunTest : public CursorTest {
protected:
  void SetUp() override {
    CursorTest::SetUp();
    TTableSpec spec;
    spec.Fields = Numbered({Field("ID", dtInteger), Field("Value", dtInteger)});
    Create("items", spec);
    fCursor = Open("items");
    std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
    for (int id = 1; id <= 20; ++id) {
      SetInt(*fCursor, record, 1, id);
      SetInt(*fCursor, record, 2, id * 10);
      fCursor->AppendRecord(record.data());
    }
  }
  void TearDown() override {
    delete fCursor;
    CursorTest::TearDown();
  }
  bool ReadLocked() const {
    return (fCursor->Table()->LockSlot()->Flags() & TDataTableLocks::kReadFlag) != 0;
  }
  // One operation that takes the read lock, as a step that misses the cache does.
  void Operation() { fCursor->Refresh(); }

  TDataCursor* fCursor = nullptr;
};

TEST_F(ReadRunTest, KeepsTheReadLockBetweenOperationsOnlyWhileTheRunLastsAndForABoundedTime) {
  Operation();
  EXPECT_FALSE(ReadLocked()) << "outside a run each operation gives the lock back";

  fCursor->BeginReadRun();
  Operation();
  EXPECT_TRUE(ReadLocked()) << "a run keeps the lock for the next step";
  Operation();
  EXPECT_TRUE(ReadLocked());
  std::this_thread::sleep_for(TDataCursor::kReadRunHold + std::chrono::milliseconds(2));
  // The clock is read at every kReadRunClockEnds-th end after the one that
  // began keeping the lock; one has passed.
  for (std::uint32_t end = 2; end < TDataCursor::kReadRunClockEnds; ++end) {
    Operation();
    ASSERT_TRUE(ReadLocked()) << "end " << end << " reads no clock";
  }
  Operation();
  EXPECT_FALSE(ReadLocked()) << "the lock goes back at the first clock read after the run's bound";
  Operation();
  EXPECT_TRUE(ReadLocked()) << "and the run keeps it again afterwards";
  fCursor->EndReadRun();
  EXPECT_FALSE(ReadLocked()) << "the run's end gives the lock back";
}

TEST_F(ReadRunTest, BetweenThePartsOfALongOperationTheRunReadsTheClockAtOnce) {
  fCursor->BeginReadRun();
  Operation();
  ASSERT_TRUE(ReadLocked());
  fCursor->EndReadOfPart();
  EXPECT_TRUE(ReadLocked()) << "within the run's bound the lock stays";
  std::this_thread::sleep_for(TDataCursor::kReadRunHold + std::chrono::milliseconds(2));
  fCursor->EndReadOfPart();
  EXPECT_FALSE(ReadLocked()) << "past it the first part's end gives the lock back";
  fCursor->EndReadRun();
}

TEST_F(ReadRunTest, WritingDuringARunAndClosingTheCursorLeaveNoReadLock) {
  fCursor->BeginReadRun();
  Operation();
  ASSERT_TRUE(ReadLocked());
  std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
  SetInt(*fCursor, record, 1, 21);
  SetInt(*fCursor, record, 2, 210);
  fCursor->AppendRecord(record.data());
  EXPECT_FALSE(ReadLocked()) << "the write takes the region the read byte lies in";
  EXPECT_EQ(Ints(*fCursor, 1).size(), 21u);

  // Another cursor keeps the table open, so that only the run holds the lock.
  TDataCursor* other = Open("items");
  Operation();
  ASSERT_TRUE(ReadLocked());
  fCursor->CloseCursor(false);
  EXPECT_FALSE((other->Table()->LockSlot()->Flags() & TDataTableLocks::kReadFlag) != 0)
      << "a closed cursor ends its run";
  delete other;
}

}  // namespace
