#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/MemberAddressLookup.h"

TEST(MemberAddressLookup, RecognisesOnlyUidWithDecimalId) {
  EXPECT_TRUE(IsUIDAddress("UID15001"));
  EXPECT_TRUE(IsUIDAddress(" uid15001 "));
  EXPECT_FALSE(IsUIDAddress("UID"));
  EXPECT_FALSE(IsUIDAddress("UIDabc"));
  EXPECT_FALSE(IsUIDAddress("uidal@example.com"));  // a real address is never taken for a member
  EXPECT_FALSE(IsUIDAddress("15001"));
}

TEST(MemberAddressLookup, InstalledLookupFindsMembersAndDefaultFindsNone) {
  TSmtpAddress a{"Anna", "anna@example.com"};
  GetMemberAddressFromUID("UID15001", a);
  EXPECT_TRUE(a.Email.isEmpty());
  EXPECT_TRUE(a.Name.isEmpty());

  SetMemberAddressLookup([](const QString& uid, TSmtpAddress& address) {
    if (uid == "UID15001") {
      address = {"Anna Berg", "anna@example.com"};
      return true;
    }
    if (uid == "UID666") throw std::runtime_error("table not open");
    address.Name = "half-filled";
    return false;
  });
  GetMemberAddressFromUID("UID15001", a);
  EXPECT_EQ(a.Name, "Anna Berg");
  EXPECT_EQ(a.Email, "anna@example.com");
  for (const QString& unknown : {QString("UID15002"), QString("UID666")}) {
    GetMemberAddressFromUID(unknown, a);
    EXPECT_TRUE(a.Email.isEmpty()) << unknown.toStdString();
    EXPECT_TRUE(a.Name.isEmpty()) << unknown.toStdString();
  }

  SetMemberAddressLookup({});
  GetMemberAddressFromUID("UID15001", a);
  EXPECT_TRUE(a.Email.isEmpty());
}
