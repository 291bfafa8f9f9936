#pragma once

#include <memory>

#include "foundation/DateRoutines.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/tests/MemberListFixture.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {

// A list whose statistics rows come from real membership changes on days
// around a fixed day 0 (1 June 2026, noon); the clock stays on day 0
// between changes.
class StatisticsDaysTest : public MemberListTest {
protected:
  static inline const QDate kDay0{2026, 6, 1};
  static QDateTime Noon(int Offset) { return QDateTime(kDay0.addDays(Offset), QTime(12, 0)); }
  static TDateTime Day(int Offset) { return EncodeDateTime(kDay0.addDays(Offset)); }

  void SetUp() override {
    MemberListTest::SetUp();
    clock = std::make_unique<ScopedFixedClock>(Noon(0));
    dm->DatabaseOpen = true;
  }
  void TearDown() override {
    clock.reset();
    MemberListTest::TearDown();
  }
  // Count new members join Group on the day Offset; the counts are refreshed.
  void JoinOn(int Offset, int Group, int Count) {
    clock->Set(Noon(Offset));
    for (int i = 0; i < Count; ++i) {
      const int m = AddMember(QStringLiteral("d%1@example.com").arg(fNext++));
      ASSERT_EQ(AddUserToGroup(*dm, true, m, Group, 0, "", false, true, false, "", true, true), 0);
    }
    dm->UpdateCachedRecordCounts(false);
    clock->Set(Noon(0));
  }

  std::unique_ptr<ScopedFixedClock> clock;

private:
  int fNext = 0;
};

}  // namespace qvt::test
