#include <gtest/gtest.h>

#include "foundation/MailRoutines.h"

TEST(MailRoutines, CleanEmailAddress) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"Anna Berg <Anna.Berg@Example.com>", "Anna.Berg@Example.com"},
      {"\"Berg, Anna\" [anna@example.com]", "anna@example.com"},
      {"  anna@example.com  ", "anna@example.com"},
      {"MailTo:anna@example.com", "anna@example.com"},
      {"<mailto:anna@example.com>", "anna@example.com"},
      {"<>", ""},
      {">anna@example.com", ">anna@example.com"},  // no opening bracket: not a bracketed address
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanEmailAddress(in), out) << in.toStdString();
  EXPECT_TRUE(HasBracketedAddress("a <b>"));
  EXPECT_FALSE(HasBracketedAddress(">a<"));
}

TEST(MailRoutines, DisplayNames) {
  EXPECT_EQ(ExtractDisplayName("  \"Anna Berg\" <anna@example.com>"), "Anna Berg");
  EXPECT_EQ(ExtractDisplayName("'Anna' [anna@example.com]"), "Anna");
  EXPECT_EQ(ExtractDisplayName("anna@example.com"), "");
  EXPECT_EQ(ExtractDisplayName("anna@example.com <anna@example.com>"), "");  // an address is no name
  EXPECT_EQ(CleanDisplayName("x@y"), "");
  EXPECT_EQ(GetDisplayNameOrEmail("<anna@example.com>"), "anna@example.com");
  EXPECT_EQ(GetDisplayNameOrEmail("Anna <anna@example.com>"), "Anna");
}

TEST(MailRoutines, CombineNameAndEmail) {
  EXPECT_EQ(CombineNameAndEmail(" anna@example.com ", "Anna Berg"), "Anna Berg <anna@example.com>");
  EXPECT_EQ(CombineNameAndEmail("anna@example.com", "ANNA@example.COM"), "anna@example.com");
  EXPECT_EQ(CombineNameAndEmail("Anna <anna@example.com>", "Other"), "Anna <anna@example.com>");
  EXPECT_EQ(CombineNameAndEmail("anna@example.com", ""), "anna@example.com");
  EXPECT_EQ(CombineNameAndEmail("", "Anna"), "");
  EXPECT_EQ(CombineNameAndEmail("   ", "Anna"), "");
}

TEST(MailRoutines, NormalizeEmailAndName) {
  QString email = "\"Berg, Anna\" <anna@example.com>";
  QString name;
  NormalizeEmailAndName(email, name, true);
  EXPECT_EQ(email, "anna@example.com");
  EXPECT_EQ(name, "Anna Berg");

  email = "ANNA BERG <anna@example.com>";
  name.clear();
  NormalizeEmailAndName(email, name, false);
  EXPECT_EQ(name, "ANNA BERG");

  email = "anna@example.com";
  name = "other@example.com";  // a name holding "@" is dropped
  NormalizeEmailAndName(email, name, true);
  EXPECT_EQ(name, "");
}

TEST(MailRoutines, ShapeTests) {
  EXPECT_TRUE(IsValidEmailFormat("a@b.c"));
  EXPECT_FALSE(IsValidEmailFormat(""));
  EXPECT_FALSE(IsValidEmailFormat("@b.c"));
  EXPECT_FALSE(IsValidEmailFormat("ab.c@"));
  EXPECT_FALSE(IsValidEmailFormat("a b@c.d"));
  EXPECT_FALSE(IsValidEmailFormat(".a@bc"));
  EXPECT_TRUE(IsEmailLike("a@b.c"));
  EXPECT_FALSE(IsEmailLike("a@b."));
  EXPECT_TRUE(SameEmailAddress("Anna <ANNA@example.com>", "anna@example.com"));
  EXPECT_FALSE(SameEmailAddress("", ""));
  EXPECT_TRUE(IsX500Address("/o=Org/ou=Site/cn=Recipients/cn=anna"));
  EXPECT_FALSE(IsX500Address("anna@example.com"));
  EXPECT_TRUE(HasPersonalizationFields("%FirstName%@example.com"));
  EXPECT_TRUE(HasPersonalizationFields("Dear %Name%"));
  EXPECT_FALSE(HasPersonalizationFields("%%"));
  EXPECT_FALSE(HasPersonalizationFields("100% sure"));
}

TEST(MailRoutines, UserNamesAndDomains) {
  EXPECT_EQ(GetEmailUserName("Anna <ANNA.BERG@example.com>", false), "ANNA.BERG");
  EXPECT_EQ(GetEmailUserName("anna.berg@example.com", true), "Anna.Berg");
  EXPECT_EQ(GetEmailUserName("anna", false), "anna");
  EXPECT_EQ(GetEmailDomain("anna@mail.example.com", true, false), "mail.example.com");
  EXPECT_EQ(GetEmailDomain("anna@mail.example.com", false, true), "Mail");
  EXPECT_EQ(GetEmailDomain("example.com", true, false), "example.com");
  EXPECT_EQ(GetLastDomainLabel("mail.example.com"), "com");
  EXPECT_EQ(GetLastDomainLabel("localhost"), "localhost");
  EXPECT_EQ(CombineUserAndDomain("Anna <anna@old.example>", "x@new.example.com"), "anna@new.example.com");
}

TEST(MailRoutines, DomainSuffixes) {
  const std::vector<std::tuple<QString, bool, QString>> cases = {
      {"anna@mail.example.co.uk", true, "co.uk"},
      {"anna@example.com.au", true, "com.au"},
      {"anna@example.com", true, "com"},
      {"anna@example.de", true, "de"},        // not in the country list
      {"anna@localhost", true, "localhost"},
      {"no-at-sign.co.uk", true, ""},
      {"anna@mail.example.com", false, "com"},
      {"anna@example.com", false, "com"},
      {"anna@abc.de", false, "abc.de"},
  };
  for (const auto& [in, top, out] : cases)
    EXPECT_EQ(GetEmailDomainSuffix(in, top), out) << in.toStdString() << " " << top;
}

TEST(MailRoutines, WildcardLists) {
  EXPECT_TRUE(IsDomainWildcard("  *@example.com"));
  EXPECT_TRUE(IsDomainWildcard("*@x"));
  EXPECT_FALSE(IsDomainWildcard("*@"));
  EXPECT_FALSE(IsDomainWildcard("a*@example.com"));
  EXPECT_EQ(MakeDomainWildcard("anna@example.com"), "*@Example.com");

  const QString list = "bob@example.org,*@EXAMPLE.com,\"quoted@example.net\"";
  EXPECT_TRUE(IsEmailInList("Bob <BOB@example.org>", list));
  EXPECT_TRUE(IsEmailInList("anna@example.com", list));
  EXPECT_FALSE(IsEmailInList("anna@sub.example.com", list));
  EXPECT_FALSE(IsEmailInList("ob@example.org", list));
  EXPECT_FALSE(IsEmailInList("", list));
  EXPECT_FALSE(IsEmailInList("anna@example.com", ""));

  QStringList items = {"old"};
  SplitCommaText(" a@x.com ,\"b, c@y.com\",,d@z.com", items);
  EXPECT_EQ(items, QStringList({"a@x.com", "b, c@y.com", "d@z.com"}));
}

TEST(MailRoutines, ContentIdRoundTrip) {
  QString path, id;
  bool hasId = false;
  ParseAddressWithId("CID//<img1>///C:\\pics\\a.png", path, hasId, id);
  EXPECT_TRUE(hasId);
  EXPECT_EQ(id, "<img1>");
  EXPECT_EQ(path, "C:\\pics\\a.png");

  EXPECT_EQ(MakeAddressWithId("C:\\pics\\a.png", true, "<img1>"), "CID//img1///C:\\pics\\a.png");
  EXPECT_EQ(MakeAddressWithId("/home/anna/a.png", false, "img1"), "/home/anna/a.png");

  // Round trip, including Unix paths that begin with "/" and entries without an ID.
  for (const QString& p : {QString("/home/anna/pics/a.png"), QString("C:\\pics\\a.png")}) {
    for (const QString& cid : {QString("img1@01D2"), QString()}) {
      const QString entry = MakeAddressWithId(p, true, cid);
      EXPECT_TRUE(HasAddressId(entry)) << entry.toStdString();
      EXPECT_EQ(StripAddressId(entry), p) << entry.toStdString();
      EXPECT_EQ(GetAddressId(entry), cid) << entry.toStdString();
    }
  }

  ParseAddressWithId("  /home/anna/a.png ", path, hasId, id);
  EXPECT_FALSE(hasId);
  EXPECT_EQ(path, "/home/anna/a.png");
  EXPECT_EQ(id, "");
  // A plain path that merely holds the marker is no content-ID entry.
  EXPECT_FALSE(HasAddressId("/data/CID//a.png"));
  EXPECT_EQ(StripAddressId("/data/CID//a.png"), "/data/CID//a.png");
}

TEST(MailRoutines, ReceiptPrefixes) {
  ASSERT_EQ(ReadReceiptSubjectPrefixes.size(), 6);
  ASSERT_EQ(NotReadReceiptSubjectPrefixes.size(), 7);
  EXPECT_EQ(ReadReceiptSubjectPrefixes[3], QString::fromUtf8("LE\xc3\x8d" "DO:"));
  EXPECT_EQ(ReadReceiptSubjectPrefixes[4], QString::fromUtf8("LE\xc3\xad" "DO:"));
}
