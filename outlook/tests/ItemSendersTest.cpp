/*
 * Checks, on the disk store, how a list of entry IDs becomes sender addresses: without duplicates
 * and in order of first appearance.
 */
#include <gtest/gtest.h>

#include "outlook/ItemSenders.h"
#include "outlook/tests/MailClientFixture.h"

using namespace qvt::test;

namespace {

using ItemSenders = TOutlookTest<TDiskMailEnv>;

TEST_F(ItemSenders, EachItemGivesItsAddressesOnceInOrderAndUnknownOnesAreSkipped) {
  PMailSession ns = Env.Session();
  const PMailItem again = TMailEnv::NewMail(Env.Inbox, "Again");  // the same sender
  // A contact gives its own address, a list that of its member and a message that of its sender.
  // An unknown ID is passed over without an error.
  const struct {
    const char* Name;
    QStringList IDs;
    QStringList Addresses;
  } cases[] = {
      {"two messages of one sender", {Env.Mail->EntryID(), again->EntryID()}, {"anna@example.org"}},
      {"contact, list, message", {Env.Contact->EntryID(), Env.List->EntryID(), Env.Mail->EntryID()},
       {"jane@example.org", "bob@example.org", "anna@example.org"}},
      {"unknown skipped", {"NOSUCHID", Env.Contact->EntryID()}, {"jane@example.org"}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(GetItemSenderAddresses(*ns, c.IDs), c.Addresses) << c.Name;
}

}  // namespace
