#include <gtest/gtest.h>

#include "importexport/BlockedListCheck.h"
#include "importexport/tests/ImportFixture.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {
namespace {

class BlockedListCheckTest : public ImportTest {
protected:
  int CheckedEntries() {
    int n = 0;
    TLORNEXTable& t = *dm->tblBlockedAddresses;
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByName("Checked")->AsVariant().toBool() ? 1 : 0;
    return n;
  }
};

TEST_F(BlockedListCheckTest, RemovesExactlyTheMatchedMembersAndMarksTheEntries) {
  const int ann = Member("ann@blocked.example", {sports, art});
  const int bea = Member("bea@blocked.example", {chess});
  const int cid = Member("cid@sub.blocked.example", {sports});
  const int dan = Member("dan@example.com", {sports});
  const int eve = Member("eve@example.com", {art});
  ASSERT_TRUE(ImportBlockedList(*dm, {"blocked.example", "dan@example.com", "nobody@example.net"}, true));
  ASSERT_TRUE(MarkBlockedAddressesChecked(*dm, true));
  ASSERT_TRUE(AddItemToBlockedList(*dm, "EVE@example.com", true, true));
  const int entries = dm->tblBlockedAddresses->RecordCount();

  // Only the entry not yet checked counts.
  EXPECT_EQ(CheckMembersAgainstBlockedList(*context, false), 1);
  EXPECT_TRUE(LinksOf(eve).isEmpty());
  for (int kept : {ann, bea, cid, dan}) EXPECT_FALSE(LinksOf(kept).isEmpty()) << kept;
  EXPECT_EQ(CheckedEntries(), entries);
  EXPECT_FALSE(dm->tblBlockedAddresses->Filtered());
  EXPECT_EQ(dm->tblBlockedAddresses->IndexName(), "ByEmail");

  // All entries: the address and every member of the domain, not its subdomain.
  const int annHistory = HistoryOf("ann@blocked.example").size();
  ASSERT_TRUE(MarkBlockedAddressesChecked(*dm, false));
  // The unsubscribe of a whole domain asks first.
  QStringList questions;
  SetUserMessageHook([&](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    questions << text;
    return TMessageAnswer::Yes;
  });
  EXPECT_EQ(CheckMembersAgainstBlockedList(*context, true), 2);  // the domain and dan's entry
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains("There are 2 e-mail addresses for the domain")) << questions[0].toStdString();
  for (int gone : {ann, bea, dan}) EXPECT_TRUE(LinksOf(gone).isEmpty()) << gone;
  EXPECT_EQ(LinksOf(cid), QList<int>{sports});
  EXPECT_GT(HistoryOf("ann@blocked.example").size(), annHistory);
  EXPECT_EQ(CheckedEntries(), entries);  // those that matched nobody too

  // Nothing unchecked: nothing to do.
  EXPECT_EQ(CheckMembersAgainstBlockedList(*context, false), 0);
}

TEST_F(BlockedListCheckTest, ACancelledCheckLeavesTheEntriesUnchecked) {
  Member("ann@blocked.example", {sports});
  ASSERT_TRUE(ImportBlockedList(*dm, {"blocked.example", "dan@example.com"}, true));
  cancelled = true;
  MainWindowServices().SetOperationCancelled = [](bool) {};  // the user cancels at once
  CheckMembersAgainstBlockedList(*context, true);
  EXPECT_EQ(CheckedEntries(), 0);
}

}  // namespace
}  // namespace qvt::test
