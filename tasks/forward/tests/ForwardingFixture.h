/*
 * Gives forwarding tests a sender to find at two levels: one group has its own reply address, the
 * other has none and must fall back on the forwarding profile. The base SetUp runs first and the
 * base TearDown last, so the role is set and cleared while the base fixture is still in place.
 */
#pragma once

#include "memberdb/GroupRecords.h"
#include "sending/SendingProfiles.h"
#include "tasks/automated/tests/AutomatedTestSupport.h"
#include "tasks/forward/MemberForwarding.h"

namespace qvt::test {

// A database with the groups "Sales" (reply address sales@list.example) and
// "Open Days", and a forwarding profile sending as "List Owner"
// <owner@list.example>.
class ForwardingTest : public AutomatedMessagesTest {
protected:
  void SetUp() override {
    AutomatedMessagesTest::SetUp();
    sales = Group("Sales", [](TGroupProperties& p) { p.ReplyAddress = TSmtpAddress{"Sales Team", "sales@list.example"}; });
    openDays = Group("Open Days");
    TSendingProfile profile;
    profile.ID = 300;
    profile.ProfileName = "Forwarding";
    profile.SendingMethod = 4;
    profile.SenderAddress = TSmtpAddress{"List Owner", "owner@list.example"};
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(profile));
    // The role refers to the profile by its ID, so the profile is saved first.
    SendingProfiles().SetRoleProfileID(kForwardingRole, 300);
    settings.ListName = "Chess Club";
    settings.Options.HeaderText = {"*** Member's Message ****", "Sender: %FullName% <%Email%>"};
  }
  void TearDown() override {
    SendingProfiles().SetRoleProfileID(kForwardingRole, 0);
    SendingProfiles().ClearCache();
    AutomatedMessagesTest::TearDown();
  }

  TForwardingSettings settings;
  int sales = 0, openDays = 0;
};

}  // namespace qvt::test
