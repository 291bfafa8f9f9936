#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/Exceptions.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/tests/FreshHomeFixture.h"
#include "memberdb/tests/SubscribeFixture.h"

namespace qvt::test {
namespace {

class AddressValidationTest : public SubscribeTest {
protected:
  // The check code of the address with the restrictions and the groups.
  int Code(const QString& email, const QString& groups = QString(), const QString& country = QString(),
           TAddressValidationSettings settings = {}) {
    TAddressValidation rules(dm.get(), settings);
    TSmtpAddress address{QString(), email};
    int code = -99;
    const bool valid = rules.ValidEmailAddress(address, true, groups, false, code, country);
    EXPECT_EQ(valid, code == 0) << email.toStdString() << " " << code;
    return code;
  }
};

TEST_F(AddressValidationTest, SyntaxFailuresWithTheFullCheckAndWithTheWeakTest) {
  const TAddressValidationSettings weak{false, false, QString()};
  struct Case {
    const char* Email;
    int Full;  // code with the full check
    int Weak;  // code with the weak test
  } cases[] = {
      {"john@example.com", 0, 0},    {"johnexample.com", 1, 110}, {"", 2, 110},
      {"john@examplecom", 8, 110},   {"a.b@c", 8, 0},              {"j@e.c", 0, 0},
      {"jo hn@example.com", 5, 0},   {"a@b@example.com", 10, 0},   {"@example.com", 6, 110},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Code(c.Email), c.Full) << c.Email;
    EXPECT_EQ(Code(c.Email, QString(), QString(), weak), c.Weak) << c.Email;
  }
  EXPECT_EQ(GetEmailErrorCode(110), "A valid e-mail address was not specified");
  EXPECT_EQ(GetEmailErrorCode(1), "Address does not contain an @ symbol");
  EXPECT_EQ(GetEmailErrorCode(55), "Invalid error code!");
}

TEST_F(AddressValidationTest, ARepairThroughTheCandidatesReplacesTheAddressAndRecordsTheOldOne) {
  TAddressValidation rules(dm.get(), {});
  TSmtpAddress address{"Ann", "ann2example.com"};
  int code = -1;
  EXPECT_FALSE(rules.ValidEmailAddress(address, true, QString(), false, code, QString()));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(address.Email, "ann2example.com");
  EXPECT_TRUE(HistoryOf("ann@example.com").isEmpty());

  EXPECT_TRUE(rules.ValidEmailAddress(address, true, QString(), true, code, QString()));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(address.Email, "ann@example.com");
  EXPECT_EQ(address.Name, "Ann");
  EXPECT_EQ(HistoryOf("ann@example.com"), QStringList{"9000/0"});
  EXPECT_EQ(HistoryDetail("ann@example.com", 9000), "ann2example.com");

  // No candidate passes: refused, unchanged, nothing recorded.
  TSmtpAddress hopeless{QString(), "nothing here"};
  EXPECT_FALSE(rules.TryFixEmailAddress(hopeless));
  EXPECT_EQ(hopeless.Email, "nothing here");
  EXPECT_FALSE(rules.ValidEmailAddress(hopeless, false, QString(), true, code, QString()));
  EXPECT_EQ(code, 1);
}

TEST_F(AddressValidationTest, RestrictionsRefuseInTheirOrderEachWithItsSetting) {
  const int sports = Group("Sports");
  Block("barry@example.com");
  Block("*@blocked.org");
  Removed("barry@example.com", rkUnsubscribed, sports);
  Removed("bounced@example.com", rkUndeliverable, -1);
  services.Blocking.BlockedCountries.Add("Atlantis");

  // Nothing switched on but the blocked lists of the database.
  EXPECT_EQ(Code("bad-word@example.com"), 0);
  EXPECT_EQ(Code("barry@example.com", "Sports"), vcBlockedAddress);
  EXPECT_EQ(Code("anyone@blocked.org", "Sports"), vcBlockedDomain);
  EXPECT_EQ(Code("anyone@Blocked.Org"), vcBlockedDomain);
  EXPECT_EQ(Code("bounced@example.com", "Sports"), 0);
  EXPECT_EQ(Code("x@example.notld"), 0);

  services.Blocking.BlockedAddresses.Add("bad-word");
  services.Blocking.UnsubscriberBlocking = 1;
  services.Blocking.BlockUndeliverables = true;
  services.Blocking.BlockInvalidTlds = true;
  // An address that several rules refuse gets the first rule's code.
  struct Case {
    const char* Email;
    const char* Groups;
    const char* Country;
    int Code;
  } cases[] = {
      {"bad-word@blocked.org", "Sports", "Atlantis", vcBlockedText},
      {"BAD-WORD.x@example.com", "", "", vcBlockedText},
      {"barry@example.com", "Sports", "Atlantis", vcBlockedAddress},
      {"anyone@blocked.org", "Sports", "Atlantis", vcBlockedDomain},
      {"bounced@example.com", "Sports", "Atlantis", vcUndeliverable},
      {"new@example.com", "Sports", "Atlantis", vcBlockedCountry},
      {"new@example.notld", "Sports", "", vcUnknownTLD},
      {"new@example.com", "Sports", "France", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Code(c.Email, c.Groups, c.Country), c.Code) << c.Email;

  Removed("carol@elsewhere.com", rkUnsubscribed, sports);
  // A former unsubscriber is refused only when groups are given.
  EXPECT_EQ(Code("carol@elsewhere.com", "Sports"), vcUnsubscriber);
  EXPECT_EQ(Code("carol@elsewhere.com", "Chess,Sports"), vcUnsubscriber);
  EXPECT_EQ(Code("carol@elsewhere.com"), 0);
  EXPECT_EQ(GetEmailErrorCode(vcUnsubscriber), "E-mail address found in the Unsubscribed Members list");
  services.Blocking.BlockAdminDeletionsFromResubscribing = true;
  EXPECT_EQ(GetEmailErrorCode(vcUnsubscriber), "E-mail address found in the Unsubscribed or Deleted Members list");

  // Without restrictions only the syntax counts.
  TAddressValidation rules(dm.get(), {});
  EXPECT_TRUE(rules.CheckEmailAddress({QString(), "barry@example.com"}, false, "Sports", "Atlantis"));
  EXPECT_FALSE(rules.CheckEmailAddress({QString(), "barry@example.com"}, true, "Sports", QString()));
  EXPECT_EQ(rules.GetAddressErrorText({QString(), "barry@example.com"}),
            "E-mail Address found in the Blocked Addresses list");
  EXPECT_EQ(rules.GetAddressErrorText({QString(), "fine@example.com"}), "Unknown");
}

TEST_F(AddressValidationTest, ACheckThatCannotBeMadeRefusesWithItsCode) {
  services.Blocking.BlockInvalidTlds = true;
  SetKnownTLDHook({});
  EXPECT_EQ(Code("fine@example.com"), vcUnknownTLD);
  services.Blocking.BlockInvalidTlds = false;

  dm->tblBlockedAddresses->Close();
  EXPECT_EQ(Code("fine@example.com"), vcBlockedAddress);
  TAddressValidation noDatabase(nullptr, {});
  int code = 0;
  TSmtpAddress address{QString(), "fine@example.com"};
  EXPECT_FALSE(noDatabase.ValidEmailAddress(address, true, QString(), false, code, QString()));
  EXPECT_EQ(code, vcBlockedAddress);
  EXPECT_TRUE(noDatabase.ValidEmailAddress(address, false, QString(), false, code, QString()));
  // The refusal text claims no reason the rules could not check.
  EXPECT_EQ(noDatabase.GetAddressErrorText(address), "Unknown");
  EXPECT_EQ(noDatabase.GetAddressErrorText({QString(), "no-at-sign"}), "Address does not contain an @ symbol");
  EXPECT_FALSE(log.filter("Error: ").isEmpty());
}

TEST_F(AddressValidationTest, ReservedDomainAndIgnoredDomains) {
  const QString domain = ReservedAddressDomain();
  TAddressValidation rules(dm.get(), {true, false, "*@quiet.org,single@loud.org"});
  EXPECT_TRUE(rules.IsVantrelAddress("someone@" + domain + ".com"));
  EXPECT_TRUE(rules.IsVantrelAddress("SOMEONE@" + domain.toUpper() + ".net"));
  EXPECT_FALSE(rules.IsVantrelAddress("testing.team@" + domain + ".com"));
  EXPECT_FALSE(rules.IsVantrelAddress(ReservedExemptAddress().toUpper()));
  EXPECT_FALSE(rules.IsVantrelAddress("someone@" + domain + "x.com"));
  EXPECT_FALSE(rules.IsVantrelAddress("someone@example.com"));
  TAddressValidation allowed(dm.get(), {true, true, QString()});
  EXPECT_FALSE(allowed.IsVantrelAddress("someone@" + domain + ".com"));

  struct Case {
    const char* Email;
    bool Ignored;
  } cases[] = {{"anyone@quiet.org", true},  {"Other@QUIET.org", true},   {"single@loud.org", true},
               {"Single <SINGLE@loud.org>", true}, {"other@loud.org", false}, {"anyone@quiet.org.uk", false},
               {"", false}};
  for (const Case& c : cases) {
    TSmtpAddress address;
    SetSmtpAddressText(address, c.Email);
    EXPECT_EQ(rules.IsIgnoredDomain(address), c.Ignored) << c.Email;
  }
  EXPECT_FALSE(TAddressValidation(dm.get(), {}).IsIgnoredDomain({QString(), "anyone@quiet.org"}));
}

class UniqueMessageFileTest : public FreshHomeTest {};

TEST_F(UniqueMessageFileTest, ASecondNameGetsANumberOnceTheFirstIsSaved) {
  const QString first = GetUniqueMessageFileName("Messages", "Welcome");
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(QFileInfo(first).fileName(), "Welcome.qvt");
  EXPECT_TRUE(QFileInfo(QFileInfo(first).path()).isDir());
  EXPECT_EQ(QDir::cleanPath(QFileInfo(first).path()), QDir::cleanPath(GetSettingsFolder() + "Messages"));
  // Not saved yet: the same name again.
  EXPECT_EQ(GetUniqueMessageFileName("Messages", "Welcome"), first);
  QFile saved(first);
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.close();
  const QString second = GetUniqueMessageFileName("Messages", "Welcome");
  EXPECT_NE(second, first);
  EXPECT_TRUE(QFileInfo(second).fileName().startsWith("Welcome_")) << second.toStdString();
  EXPECT_TRUE(second.endsWith(".qvt"));
  // A name from outside stays inside the settings folder.
  const QString outside = GetUniqueMessageFileName("../../x", "../../evil");
  EXPECT_TRUE(outside.startsWith(GetSettingsFolder())) << outside.toStdString();
  EXPECT_EQ(QFileInfo(outside).fileName(), "evil.qvt");
}

}  // namespace
}  // namespace qvt::test
