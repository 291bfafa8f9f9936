#include <gtest/gtest.h>

#include <algorithm>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/LocaleFormats.h"

namespace {

class Locales : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    engine = new TDataEngine;
    engine->LoadLocales();
  }
  static void TearDownTestSuite() { delete engine; }
  static TDataEngine* engine;
};
TDataEngine* Locales::engine = nullptr;

TEST_F(Locales, AnsiStandardComesFirstAndTheRestIsSorted) {
  const auto& list = engine->Locales();
  ASSERT_GT(list.size(), 10u);
  EXPECT_EQ(list[0].LocaleId, 0u);
  EXPECT_EQ(list[0].LocaleName, "ANSI Standard");
  EXPECT_EQ(list[0].LanguageAbbreviation, "ANSI");
  for (std::size_t i = 2; i < list.size(); ++i)
    EXPECT_LE(CompareLocaleNames(list[i - 1].LocaleName, list[i].LocaleName), 0) << list[i].LocaleName;
  auto german = std::find_if(list.begin(), list.end(), [](const TDataLocale& l) { return l.LocaleId == 0x0407; });
  auto phoneBook = std::find_if(list.begin(), list.end(), [](const TDataLocale& l) { return l.LocaleId == 0x10407; });
  ASSERT_NE(german, list.end());
  EXPECT_EQ(german->LocaleName, "German (Germany)");
  ASSERT_NE(phoneBook, list.end()) << "present with German (Germany)";
  EXPECT_EQ(phoneBook->LocaleName, "German (German Phone Book)");
  EXPECT_EQ(phoneBook->LanguageAbbreviation, "DEP");
  for (const auto& l : list) EXPECT_EQ(l.LanguageAbbreviation.size(), l.LocaleId ? 3u : 4u) << l.LocaleName;
}

TEST_F(Locales, NamesAndIdentifiers) {
  EXPECT_EQ(engine->LocaleIdOfName("ansi STANDARD"), 0u);
  EXPECT_TRUE(engine->LocaleNameExists("ansi standard"));
  EXPECT_EQ(engine->LocaleIdOfName("No Such Locale"), 0u);
  EXPECT_FALSE(engine->LocaleNameExists("No Such Locale"));
  EXPECT_EQ(engine->LocaleIdOfName("english (united states)"), 0x0409u);
  EXPECT_TRUE(engine->IsValidLocaleId(0));
  EXPECT_TRUE(engine->IsValidLocaleId(0x0409));
}

TEST_F(Locales, SortTablesFollowTheLocale) {
  const auto& identity = engine->GetSortTable(0x7777);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(identity[std::size_t(i)], i);
  const auto& english = engine->GetSortTable(0x0409);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(english[std::size_t(i)], i);
  auto position = [&](char c) { return std::find(english.begin(), english.end(), std::uint8_t(c)) - english.begin(); };
  EXPECT_LT(position('a'), position('B')) << "a before B, unlike the identity table";
  EXPECT_LT(position('B'), position('c'));
  std::array<std::uint8_t, 256> sorted = english;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, identity) << "a permutation of all 256 characters";
  EXPECT_EQ(&engine->GetSortTable(0x0409), &english) << "built once";
}

TEST_F(Locales, FormatSettingsOfLocales) {
  TEngineFormatSettings s;
  engine->GetLocaleFormatSettings(0, s);
  EXPECT_EQ(s.ShortDateFormat, "yyyy-mm-dd");
  EXPECT_EQ(s.DateSeparator, '-');
  EXPECT_EQ(s.ShortTimeFormat, "hh:mm AMPM");
  EXPECT_EQ(s.LongTimeFormat, "hh:mm:ss AMPM");
  EXPECT_EQ(s.CurrencyString, "");
  EXPECT_EQ(s.LongMonthNames[0], "January");

  engine->GetLocaleFormatSettings(0x0409, s);
  EXPECT_EQ(s.CurrencyString, "$");
  EXPECT_EQ(s.DecimalSeparator, '.');
  EXPECT_EQ(s.ShortTimeFormat, "h:mm AMPM");
  EXPECT_EQ(s.CurrencyFormat, 0);
  EXPECT_EQ(s.ShortDayNames[0], "Sun");

  engine->GetLocaleFormatSettings(0x0407, s);
  EXPECT_EQ(s.DecimalSeparator, ',');
  EXPECT_EQ(s.ThousandSeparator, '.');
  EXPECT_EQ(s.DateSeparator, '.');
  EXPECT_EQ(s.ShortTimeFormat, "hh:mm") << "24-hour clock with leading zeros";
  EXPECT_EQ(s.CurrencyFormat, 3);
  EXPECT_EQ(s.LongMonthNames[11], "Dezember");

  engine->GetLocaleFormatSettings(0x0C0A, s);  // Spanish (Spain): 24 hours, no leading zero
  EXPECT_EQ(s.ShortTimeFormat, "h:mm");
  EXPECT_EQ(s.LongTimeFormat, "h:mm:ss");
}

TEST_F(Locales, ProcessFormatsAreSavedAndRestored) {
  engine->LockFormatSettings();
  TEngineFormatSettings saved;
  TDataEngine::SaveFormatSettings(saved);
  TEngineFormatSettings german;
  engine->GetLocaleFormatSettings(0x0407, german);
  TDataEngine::RestoreFormatSettings(german);
  EXPECT_EQ(ProcessFormatSettings().DecimalSeparator, ',');
  EXPECT_EQ(ProcessFormatSettings().LongDayNames[1], german.LongDayNames[1]);
  TDataEngine::RestoreFormatSettings(saved);
  EXPECT_EQ(ProcessFormatSettings().DecimalSeparator, saved.DecimalSeparator);
  engine->UnlockFormatSettings();
}

}  // namespace
