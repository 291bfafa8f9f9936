/*
 * Builds, compares and checks mail addresses, and fills in the text part of messages. Making an
 * address splits a combined text into name and address, strips quotes and, on request, tidies the
 * name. An address of the form "UID" plus number is instead resolved through a lookup that is
 * global to the program, so the guard class installs one and takes it out again at the end of the
 * test.
 */
#include <gtest/gtest.h>

#include "foundation/MemberAddressLookup.h"
#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"

namespace {

// Installs a member lookup for the length of a test and restores the default.
class MemberLookupGuard {
public:
  explicit MemberLookupGuard(TMemberAddressLookup lookup) { SetMemberAddressLookup(std::move(lookup)); }
  // An empty lookup brings back the default, under which no member is found.
  ~MemberLookupGuard() { SetMemberAddressLookup({}); }
  // A copy would clear the lookup when it is destroyed, while the first guard is still in use.
  MemberLookupGuard(const MemberLookupGuard&) = delete;
  MemberLookupGuard& operator=(const MemberLookupGuard&) = delete;
};

}  // namespace

TEST(SmtpAddress, MakeNormalisesNameAndAddress) {
  TSmtpAddress a = MakeSmtpAddress(" \"Berg, Anna\" <Anna@Example.com> ", "", true);
  EXPECT_EQ(a.Email, "Anna@Example.com");
  // The last argument asks for tidying: "Berg, Anna" is turned round at the comma, and below "ANNA
  // BERG" gets normal capitals. The address keeps its case.
  EXPECT_EQ(a.Name, "Anna Berg");

  a = MakeSmtpAddress("anna@example.com", "'ANNA BERG'", true);
  EXPECT_EQ(a.Name, "Anna Berg");
  a = MakeSmtpAddress("anna@example.com", "'ANNA BERG'", false);
  EXPECT_EQ(a.Name, "ANNA BERG");
  a = MakeSmtpAddress("anna@example.com", "anna@example.com", true);  // an address is no name
  EXPECT_EQ(a.Name, "");

  a = MakeSmtpAddressFromEmail("Anna Berg <anna@example.com>", false);
  EXPECT_EQ(GetSmtpAddressText(a), "Anna Berg <anna@example.com>");
  EXPECT_TRUE(HasSmtpAddressFullName(a));

  SetSmtpAddressText(a, "  berg, anna <anna@example.com>");
  // Setting from text only trims; the name is neither turned round nor recapitalised.
  EXPECT_EQ(a.Name, "berg, anna");
  // A single word does not make a full name.
  EXPECT_FALSE(HasSmtpAddressFullName(MakeSmtpAddress("a@b.c", "Anna", false)));

  ClearSmtpAddress(a);
  EXPECT_TRUE(IsSmtpAddressEmpty(a));
  EXPECT_TRUE(IsSmtpAddressEmpty(EmptySmtpAddress()));
  EXPECT_TRUE(IsSmtpAddressAssigned(MakeSmtpAddressFromEmail("a@b.c", false)));
}

TEST(SmtpAddress, Comparisons) {
  const TSmtpAddress a = MakeSmtpAddress("anna@example.com", "Anna", false);
  const TSmtpAddress b = MakeSmtpAddress("ANNA@example.com", "anna", false);
  const TSmtpAddress c = MakeSmtpAddress("anna@example.com", "Other", false);
  EXPECT_TRUE(SameSmtpAddress(a, b));
  EXPECT_FALSE(SmtpAddressesDiffer(a, b));
  EXPECT_TRUE(SmtpAddressesDiffer(a, c));
  EXPECT_TRUE(SameSmtpAddressEmail(a, c));

  const QStringList list = {"bob@example.org", "Anna Berg <ANNA@EXAMPLE.COM>", "anna@example.com"};
  // Only the address counts, without regard to case. Entries 1 and 2 both match, and the first is
  // returned although its name differs.
  EXPECT_EQ(IndexOfSmtpAddress(a, list), 1);
  EXPECT_EQ(IndexOfSmtpAddress(MakeSmtpAddressFromEmail("x@y.z", false), list), -1);

  const QStringList blocked = {"bob@example.org", "*@spam.example"};
  // The first flag turns on matching of whole addresses and the second matching of "*@domain"
  // entries. The four checks show that neither kind matches under the other's flag.
  EXPECT_TRUE(IsSmtpAddressInList(MakeSmtpAddressFromEmail("BOB@example.org", false), blocked, true, false));
  EXPECT_FALSE(IsSmtpAddressInList(MakeSmtpAddressFromEmail("BOB@example.org", false), blocked, false, true));
  EXPECT_TRUE(IsSmtpAddressInList(MakeSmtpAddressFromEmail("x@Spam.example", false), blocked, false, true));
  EXPECT_FALSE(IsSmtpAddressInList(MakeSmtpAddressFromEmail("x@Spam.example", false), blocked, true, false));
  EXPECT_FALSE(IsSmtpAddressInList(a, {}, true, true));
}

TEST(SmtpAddress, Validity) {
  EXPECT_TRUE(IsSmtpAddressValid(MakeSmtpAddressFromEmail(" anna@example.com ", false)));
  // A placeholder in percent signs passes, while a domain without a dot does not.
  EXPECT_TRUE(IsSmtpAddressValid(MakeSmtpAddressFromEmail("%Email%", false)));
  EXPECT_FALSE(IsSmtpAddressValid(MakeSmtpAddressFromEmail("anna@example", false)));
  EXPECT_FALSE(IsSmtpAddressValid(EmptySmtpAddress()));
}

TEST(SmtpAddress, MemberPseudoAddressesResolveThroughTheLookup) {
  // Without a member database no member is found.
  TSmtpAddress a = MakeSmtpAddress("anna@example.com", "Anna", false);
  SetSmtpAddress(a, "UID15001", "Ignored", false);
  // A failed lookup clears the old name and address instead of keeping them.
  EXPECT_TRUE(IsSmtpAddressEmpty(a));
  EXPECT_EQ(a.Name, "");

  MemberLookupGuard guard([](const QString& uid, TSmtpAddress& address) {
    if (uid.compare("uid15001", Qt::CaseInsensitive) != 0) return false;
    address = {"Anna Berg", "anna@example.com"};
    return true;
  });
  a = MakeSmtpAddress("uid15001", "Ignored", true);
  // The name from the lookup wins over the one passed in.
  EXPECT_EQ(a.Name, "Anna Berg");
  EXPECT_EQ(a.Email, "anna@example.com");
  // This begins with "uid" but is an ordinary address. Had it gone to the lookup, the failure
  // would have emptied it.
  a = MakeSmtpAddress("uidal@example.com", "Al", false);
  EXPECT_EQ(a.Email, "uidal@example.com");
  EXPECT_EQ(a.Name, "Al");
}

TEST(XMessage, PlainTextBodyDefaults) {
  TXMessage m = MakeXMessage("Hi", "<p>Hi</p>", "", true, "utf-8", true);
  // An HTML body is not copied into the plain text; one has to be given. A body that is plain
  // already serves as its own text part, as the next message shows.
  EXPECT_EQ(m.PlainTextBody, "");
  EXPECT_EQ(GetXMessageText(m), "");
  EXPECT_TRUE(m.Urgent);
  EXPECT_EQ(m.CharSet, "utf-8");

  m = MakeXMessage("Hi", "Hello", "", false, "", false);
  EXPECT_EQ(m.PlainTextBody, "Hello");
  m = MakeXMessage("Hi", "<p>Hi</p>", "Hi", true, "", false);
  EXPECT_EQ(GetXMessageText(m), "Hi");

  m = MakeTextXMessage("Subject", "Body", "", false);
  EXPECT_FALSE(m.IsHTML);
  EXPECT_EQ(m.PlainTextBody, "Body");
  EXPECT_EQ(GetXMessageText(m), "Body");
}
