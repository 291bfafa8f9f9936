/*
 * Replaces the outgoing effects of list commands with recorders and prepares three groups, so a
 * test can run a command and compare plain strings. Both kinds of acknowledgement go into the same
 * list in the order they are sent. Group IDs are known only at run time, so expected rows are
 * written with placeholders that Ids fills in.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/SendTaskAddressHook.h"
#include "memberdb/UnsubscribeCommand.h"
#include "memberdb/UnsubscribeServices.h"
#include "memberdb/tests/SubscribeFixture.h"

namespace qvt::test {

// The subscribe fixture with the unsubscribe, address-update and
// undeliverable services of later subsystems recorded, and groups and
// members to work on.
class ListCommandsTest : public SubscribeTest {
protected:
  void SetUp() override {
    SubscribeTest::SetUp();
    SetUnsubscribeAcknowledgementHook([this](const TUnsubscribeAcknowledgement& ack) {
      acks << QStringLiteral("%1:%2:%3").arg(ack.Text).arg(int(ack.Success)).arg(ack.Address.Email);
      return true;
    });
    SetEmailUpdateAcknowledgementHook([this](const TEmailUpdateAcknowledgement& ack) {
      acks << QStringLiteral("%1:%2:%3").arg(ack.Text).arg(int(ack.Success)).arg(ack.To.Email);
      return true;
    });
    SetManualBounceHook([this](const TSmtpAddress& a, TDateTime) {
      bounces << a.Email;
      return true;
    });
    SetSendTaskAddressHook([this](TdmML&, int id, const TSmtpAddress& a) {
      taskUpdates << QStringLiteral("%1:%2").arg(id).arg(a.Email);
    });
    sports = Group("Sports");
    art = Group("Art");
    chess = Group("Chess");
  }
  void TearDown() override {
    // The hooks capture this fixture, so they are removed before it is destroyed; one left
    // installed would write into a dead object.
    SetUnsubscribeAcknowledgementHook({});
    SetEmailUpdateAcknowledgementHook({});
    SetManualBounceHook({});
    SetSendTaskAddressHook({});
    SubscribeTest::TearDown();
  }
  int Member(const QString& email, const QList<int>& groups) {
    const int id = AddMember(email);
    // The derived domain fields, as the member writers store them.
    EXPECT_TRUE(Position(id));
    // Edit works on the current row, so the member has to be located first, and the email fields
    // are set between Edit and Post.
    dm->tblMain->Edit();
    SetCurrentMemberEmail(*dm, email, false);
    dm->tblMain->Post();
    for (int g : groups)
      EXPECT_EQ(AddUserToGroup(*dm, false, id, g, 0, QString(), false, false, false, QString(), true, true), mrDone);
    return id;
  }
  bool Position(int id) { return LocateMemberID(*dm, id, true); }
  // "{S}", "{A}", "{C}" become the group IDs.
  QString Ids(QString text) {
    // With sports as 3, "{S}|x" becomes "3|x"; text without placeholders comes back unchanged.
    return text.replace("{S}", QString::number(sports)).replace("{A}", QString::number(art))
        .replace("{C}", QString::number(chess));
  }
  QStringList Ids(QStringList rows) {
    for (QString& r : rows) r = Ids(r);
    return rows;
  }

  TListCommandSettings settings;
  QStringList bounces, taskUpdates;
  int sports = 0, art = 0, chess = 0;
};

}  // namespace qvt::test
