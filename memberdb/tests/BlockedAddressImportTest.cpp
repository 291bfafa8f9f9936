#include "memberdb/BlockedAddressImport.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/FreshHomeFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using qvt::test::FreshHomeTest;

class BlockedAddressImportTest : public FreshHomeTest {};

TEST_F(BlockedAddressImportTest, AddressesStayDomainsBecomeWildcardsAndEachEntryIsStoredOnce) {
  TdmML dm;
  EXPECT_THROW(ImportBlockedAddresses(dm, {"a@example.com"}), std::exception);  // no database open
  dm.OpenDatabase(Folder("list"), true, TdmML::cmCreate, false, QString(), QString());
  ASSERT_TRUE(dm.DatabaseOpen);
  TLORNEXTable& blocked = *dm.tblBlockedAddresses;
  const int before = blocked.RecordCount();
  EXPECT_EQ(ImportBlockedAddresses(dm, {" a@example.com ", "example.net", "", "A@EXAMPLE.COM", "*@example.net"}), 2);
  EXPECT_EQ(ImportBlockedAddresses(dm, {"a@example.com", "EXAMPLE.NET"}), 0);  // in the table already
  EXPECT_EQ(blocked.RecordCount(), before + 2);
  struct Entry {
    const char* Email;
    int Type;
  } entries[] = {{"a@example.com", 0}, {"*@example.net", 1}};
  for (const Entry& e : entries) {
    ASSERT_TRUE(blocked.Locate("Email", e.Email, 0)) << e.Email;
    EXPECT_EQ(blocked.FieldByName("Type")->AsInteger(), e.Type) << e.Email;
    EXPECT_FALSE(blocked.FieldByName("Checked")->AsVariant().toBool());
  }
  MarkBlockedAddressesChecked(dm);
  for (blocked.First(); !blocked.Eof(); blocked.Next())
    EXPECT_TRUE(blocked.FieldByName("Checked")->AsVariant().toBool()) << blocked.FieldByName("Email")->AsString().toStdString();
  // A line too long for the table is refused, not cut.
  EXPECT_THROW(ImportBlockedAddresses(dm, {QString(90, 'x') + "@example.com"}), std::exception);
}

}  // namespace
