#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "dialogs/AddressDataFolder.h"
#include "dialogs/DialogHost.h"
#include "dialogs/LookupTable.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/DebugLogHook.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/TempDir.h"

namespace {

// The lookup table component, counting the rows it was asked to find.
class TCountingTable : public TLORNEXTable {
public:
  bool Locate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options) override {
    ++Locates;
    return TLORNEXTable::Locate(KeyFields, KeyValues, Options);
  }
  int Locates = 0;
};

// The routines over the lookup table the build wrote beside the program.
class LookupTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetAddressDataFolder(QStringLiteral(QVT_PROGRAM_DIR));
    SetLookupTableComponentHook([this] { return &table; });
    SetDebugLogEntryHook([this](const QString& Tag, const QString& Text, bool) { log << Tag + ": " + Text; });
  }
  void TearDown() override {
    table.Close();
    SetLookupTableComponentHook({});
    SetAddressDataFolder(QString());
    SetDebugLogEntryHook({});
    DialogHost().DontGuessCountryForDomains = {};
  }
  TCountingTable table;
  qvt::test::MessageAnswers messages;
  QStringList log;
};

TEST_F(LookupTableTest, DomainsGiveTheirCountriesAndCountriesTheirLanguages) {
  struct TCase {
    QString tld, country, language;
  };
  const QList<TCase> cases = {
      {"DE", "Germany", "German"},          {"de", "Germany", "German"},   {"FR", "France", "French"},
      {"UK", "United Kingdom", "English"},  {"GB", "United Kingdom", "English"},
      {"JP", "Japan", "Japanese"},          {"US", "USA", "English"},      {"ZZ", "", ""},
  };
  for (const TCase& c : cases) {
    const QString country = GetCountryFromTLD(c.tld);
    EXPECT_EQ(country, c.country) << c.tld.toStdString();
    if (!country.isEmpty()) {
      EXPECT_EQ(GetLanguageFromCountry(country), c.language) << c.tld.toStdString();
    }
  }
  EXPECT_TRUE(LookupTableOpen());
  EXPECT_TRUE(table.ReadOnly());
  EXPECT_FALSE(table.Exclusive());
  EXPECT_EQ(GetLanguageFromCountry("germany"), "German");
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(LookupTableTest, TheTwoBuiltInAnswersNeedNoLookup) {
  EXPECT_EQ(GetCountryFromTLD("COM"), "USA");
  EXPECT_EQ(GetLanguageFromCountry("USA"), "English");
  EXPECT_EQ(table.Locates, 0);
  // Compared exactly: other spellings are looked up.
  EXPECT_EQ(GetCountryFromTLD("com"), "");
  EXPECT_EQ(table.Locates, 1);
}

TEST_F(LookupTableTest, CountriesHaveTheirOtherNames) {
  EXPECT_EQ(GetCountrySynonyms("USA"), "United States,United States of America");
  EXPECT_EQ(GetCountrySynonyms("united kingdom"), "United Kingdom of Great Britain and Northern Ireland");
  EXPECT_EQ(GetCountrySynonyms("Nowhere"), "");
}

TEST_F(LookupTableTest, IsSameCountryLooksUpARepeatedPairOnce) {
  EXPECT_TRUE(IsSameCountry("Germany", "GERMANY"));
  EXPECT_EQ(table.Locates, 0);
  EXPECT_TRUE(IsSameCountry("USA", "United States of America"));
  EXPECT_EQ(table.Locates, 1);
  EXPECT_TRUE(IsSameCountry("USA", "United States of America"));
  EXPECT_EQ(table.Locates, 1);
  // Another pair, or the same names written otherwise, are looked up again.
  EXPECT_FALSE(IsSameCountry("USA", "Canada"));
  EXPECT_EQ(table.Locates, 2);
  EXPECT_TRUE(IsSameCountry("USA", "united states"));
  EXPECT_EQ(table.Locates, 3);
  EXPECT_FALSE(IsSameCountry("United States", "USA"));  // A's other names only
}

TEST_F(LookupTableTest, GuessCountryFollowsItsFlagsAndTheDontGuessList) {
  struct TCase {
    const char* what;
    QString address;
    bool guessCountry, guessLanguage;
    QString countryBefore, languageBefore, country, language;
  };
  const QList<TCase> cases = {
      {"both", "ann@example.de", true, true, "", "", "Germany", "German"},
      {"country only", "ann@example.de", true, false, "", "Swahili", "Germany", "Swahili"},
      {"language only", "ann@example.de", false, true, "France", "", "France", "French"},
      {"neither", "ann@example.de", false, false, "Norway", "Norwegian", "Norway", "Norwegian"},
      {"unknown domain", "ann@example.zz", true, false, "Norway", "", "", ""},
      {"no language for no country", "ann@example.zz", true, true, "Norway", "Dutch", "", "Dutch"},
      {"don't-guess domain", "ann@gmail.com", true, true, "Norway", "", "Norway", "English"},
      {"don't-guess domain, any case", "ann@GMAIL.com", true, true, "", "", "", "English"},
  };
  for (const TCase& c : cases) {
    QString country = c.countryBefore, language = c.languageBefore;
    GuessCountry(c.address, c.guessCountry, country, c.guessLanguage, language);
    EXPECT_EQ(country, c.country) << c.what;
    EXPECT_EQ(language, c.language) << c.what;
  }
  DialogHost().DontGuessCountryForDomains = [] { return QStringLiteral("mail.example.de, other.example"); };
  QString country = "Norway", language;
  GuessCountry("ann@mail.example.de", true, country, true, language);
  EXPECT_EQ(country, "Norway");
  EXPECT_EQ(language, "German");
  GuessCountry("ann@gmail.de", true, country, true, language);  // no longer listed
  EXPECT_EQ(country, "Germany");
}

TEST_F(LookupTableTest, KnownTopLevelDomains) {
  struct TCase {
    QString text;
    bool known;
  };
  const QList<TCase> cases = {
      {"ann@example.de", true},      {"ann@example.COM", true},    {"ann@example.museum", true},
      {"ann@example.xn--p1ai", true}, {"ann@example.notatld", false}, {"example", false},
      {"com", true},                 {"ann@example.", true},
  };
  for (const TCase& c : cases) EXPECT_EQ(EmailAddressHasKnownTLD(c.text), c.known) << c.text.toStdString();
  EXPECT_TRUE(log.contains("GuessCountry: TLD (NOTATLD) of ann@example.notatld is Invalid: "))
      << log.join("\n").toStdString();
}

TEST_F(LookupTableTest, TheListOfKnownDomainsWithAndWithoutInternationalNames) {
  QStringList all{"left over"}, plain;
  GetTLDList(all, false);
  GetTLDList(plain, true);
  EXPECT_GT(all.size(), 1000);
  for (const char* tld : {"COM", "DE", "UK", "MUSEUM"}) {
    EXPECT_TRUE(all.contains(tld)) << tld;
    EXPECT_TRUE(plain.contains(tld)) << tld;
  }
  EXPECT_TRUE(all.contains("XN--P1AI"));
  EXPECT_FALSE(all.contains("left over"));
  EXPECT_TRUE(plain.filter(QRegularExpression("^XN-")).isEmpty());
  EXPECT_EQ(all.size() - plain.size(), all.filter(QRegularExpression("^XN-.{4,}")).size());
  // In the table's order, and the filter is gone afterwards.
  QStringList sorted = all;
  sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(all, sorted);
  EXPECT_FALSE(table.Filtered());
  EXPECT_TRUE(table.Filter().isEmpty());
  EXPECT_EQ(GetCountryFromTLD("DE"), "Germany");
}

TEST_F(LookupTableTest, AMissingTableWarnsOnceAndGivesTheFallBackAnswers) {
  qvt::test::TempDir empty;
  SetAddressDataFolder(QString::fromStdString(empty.path().string()));
  ResetLookupTableState();
  QStringList list{"left over"};
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(GetCountryFromTLD("DE"), "");
    EXPECT_EQ(GetLanguageFromCountry("Germany"), "");
    EXPECT_TRUE(EmailAddressHasKnownTLD("ann@example.notatld"));
    GetTLDList(list, false);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(IsSameCountry("USA", "United States"));
    QString country = "Norway", language;
    GuessCountry("ann@example.de", true, country, true, language);
    EXPECT_EQ(country, "");
  }
  EXPECT_EQ(GetCountryFromTLD("COM"), "USA");
  ASSERT_EQ(messages.texts.size(), 1) << messages.texts.join("\n").toStdString();
  EXPECT_TRUE(messages.texts[0].startsWith("An error was encountered opening your lookup table: "));
  EXPECT_EQ(log.filter(QRegularExpression("^CheckOpenLookupTable: Error: .+")).size(), 1)
      << log.join("\n").toStdString();
}

TEST_F(LookupTableTest, WithoutATableComponentTheRoutinesGiveTheFallBackAnswers) {
  SetLookupTableComponentHook({});
  EXPECT_EQ(GetCountryFromTLD("DE"), "");
  EXPECT_TRUE(EmailAddressHasKnownTLD("ann@example.notatld"));
  EXPECT_FALSE(LookupTableOpen());
  EXPECT_TRUE(messages.texts.isEmpty());
}

}  // namespace
