#include <gtest/gtest.h>

#include "foundation/LanguageCodes.h"

namespace {

class LanguageCodes : public ::testing::Test {
protected:
  void SetUp() override { RememberLanguage(QString(), QString()); }
};

TEST_F(LanguageCodes, CodeToNameInAnyCase) {
  for (const char* code : {"EN", "en", "En", "english"}) EXPECT_EQ(LanguageCodeToName(code), "English") << code;
  EXPECT_EQ(LanguageCodeToName("am"), "Armenian");
  EXPECT_EQ(LanguageCodeToName("ka"), "Kazak");
  EXPECT_EQ(LanguageCodeToName("fp"), "Flilipino");
  EXPECT_EQ(LanguageCodeToName("xx"), "");
  EXPECT_EQ(LanguageCodeToName(""), "");
}

TEST_F(LanguageCodes, NameToCode) {
  for (const char* name : {"German", "GERMAN", "german"}) EXPECT_EQ(LanguageNameToCode(name, "en"), "de") << name;
  EXPECT_EQ(LanguageNameToCode("de", "en"), "de");
  EXPECT_EQ(LanguageNameToCode("FR", "en"), "FR");
  EXPECT_EQ(LanguageNameToCode("Klingon", "english"), "en");
  EXPECT_EQ(LanguageNameToCode("Klingon", ""), "");
  EXPECT_EQ(LanguageNameToCode("K", "nl"), "nl");
  EXPECT_EQ(LanguageNameToCode("Persian", ""), "pe");
  EXPECT_EQ(LanguageNameToCode("Farsi", ""), "fa");
  EXPECT_EQ(LanguageNameToCode("Rhaeto-Romanic", ""), "rm");
}

TEST_F(LanguageCodes, CacheKeepsTheSpellingLookedUp) {
  EXPECT_EQ(LanguageNameToCode("english", ""), "en");
  EXPECT_EQ(LanguageCodeToName("en"), "english");
  // Another spelling of the code is searched again and replaces the pair.
  EXPECT_EQ(LanguageCodeToName("EN"), "English");
  EXPECT_EQ(LanguageCodeToName("en"), "English");
  EXPECT_EQ(LanguageNameToCode("english", ""), "en");
  EXPECT_EQ(LanguageCodeToName("fr"), "French");
  EXPECT_EQ(LanguageCodeToName("en"), "English");
}

TEST_F(LanguageCodes, FillList) {
  QStringList list{"old"};
  FillLanguageList(list, false);
  ASSERT_EQ(list.size(), 69);
  EXPECT_EQ(list.first(), "Afrikaans");
  EXPECT_EQ(list[1], "Albanian");
  EXPECT_EQ(list.last(), "Zulu");
  FillLanguageList(list, true);
  ASSERT_EQ(list.size(), 69);
  EXPECT_EQ(list.first(), "af");
  EXPECT_EQ(list[1], "sq");
  // Every code leads back to its own name, both ways.
  QStringList names;
  FillLanguageList(names, false);
  for (qsizetype i = 0; i < list.size(); ++i) {
    RememberLanguage(QString(), QString());
    EXPECT_EQ(LanguageCodeToName(list[i]), names[i]);
    RememberLanguage(QString(), QString());
    EXPECT_EQ(LanguageNameToCode(names[i], ""), list[i]);
  }
}

}  // namespace
