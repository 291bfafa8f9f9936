/*
 * Prepares a member list for sending-history tests, with the clock held at noon on 20 March 2026
 * and log rows added through dm->AddToSendLog.
 */
#pragma once

#include "memberdb/dmML.h"
#include "memberdb/tests/MemberListFixture.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {

constexpr int kEmail = 1, kSms = 2, kLetter = 3, kNotOffered = 4;

// Sending-history rows written by the module's own writer.
class SendHistoryTest : public MemberListTest {
protected:
  // Appends a row; its Index.
  int AddSent(const QString& subject, int taskType, TDateTime date, bool byAdmin = true) {
    const TSendLogMessage message{subject, "<p>" + subject + "</p>", subject, true};
    // byAdmin goes in negated: the default true arrives as false.
    const int index = dm->AddToSendLog(!byAdmin, taskType, MakeSmtpAddress("admin@example.org", "Admin", false),
                                       "1 recipient", "ann@example.com", 1, message, false, QString(), date, nullptr,
                                       QString());
    EXPECT_GT(index, 0);
    return index;
  }
  const QDateTime now{QDate(2026, 3, 20), QTime(12, 0)};
  // Must follow now, which it reads while the members are initialised in declaration order.
  ScopedFixedClock clock{now};
  const TDateTime day = QDateTimeToDateTime(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
};

}  // namespace qvt::test
