/*
 * Runs the spell checker against its dictionary and a settings folder of its own, and checks what
 * it accepts, remembers and stores. Each checker is first set up by ConfigureSpellChecker, except
 * where only the built-in corrections are asked. To imitate a restart, tests create a second
 * checker, which knows only what the first one wrote to disk. The live options exist in the
 * checker, the configuration and the program settings, and the toggle tests compare these.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "messages/SpellCheckSettings.h"
#include "messages/SpellChecker.h"
#include "messages/tests/SpellTestSupport.h"

namespace {

using SpellCheckerTest = SpellSettingsTest;

// Misspellings gives ranges of start and length within the line; this cuts the words out so that
// tests can compare text.
QStringList Wrong(TSpellChecker& spell, const QString& line) {
  QStringList words;
  for (const TWordRange& w : spell.Misspellings(line)) words << line.mid(w.Start, w.Length);
  return words;
}

TEST_F(SpellCheckerTest, TheEnglishDictionaryChecksAndSuggests) {
  TSpellChecker spell;
  ConfigureSpellChecker(spell, false);
  // Without a dictionary the word checks below would prove nothing, so the test ends here if none
  // was loaded.
  ASSERT_TRUE(spell.DictionaryLoaded());
  EXPECT_TRUE(spell.IsCorrect("house"));
  EXPECT_FALSE(spell.IsCorrect("hosue"));
  EXPECT_TRUE(spell.Suggestions("hosue").contains("house"));
  // Words in capitals and words with digits are not checked by default.
  EXPECT_TRUE(spell.IsCorrect("QVTX"));
  EXPECT_TRUE(spell.IsCorrect("abc123"));
  // The checker takes ownership of the rule. With it the misspelt "FirstNmae" inside the field is
  // skipped, and "thnak" outside is still found.
  spell.AddCustomIgnore(std::make_unique<TSpellCheckIgnorePersonalizationField>());
  EXPECT_EQ(Wrong(spell, "Dear %FirstNmae%, thnak you"), QStringList{"thnak"});
  // A field name with a blank is checked; "CUSTOM" is in capitals and not checked.
  EXPECT_EQ(Wrong(spell, "Hello %CUSTOM:Favrite Color% there"), QStringList({"Favrite"}));
}

TEST_F(SpellCheckerTest, QuotedLinesAreNotChecked) {
  TSpellChecker spell;
  ConfigureSpellChecker(spell, false);
  // The option is neither set nor offered, and the line starting with ">" is skipped as a whole,
  // including its misspelt words.
  EXPECT_FALSE(spell.Configuration().Options & soQuoted);
  EXPECT_FALSE(spell.Configuration().AllowedOptions & soQuoted);
  EXPECT_TRUE(Wrong(spell, "> you wrote: thsi is wrnog").isEmpty());
  EXPECT_EQ(Wrong(spell, "I wrote: thsi"), QStringList{"thsi"});
}

TEST_F(SpellCheckerTest, TheConfigurationLivesInTheSettingsFolder) {
  TSpellChecker spell;
  ConfigureSpellChecker(spell, false);
  const QString folder = GetSettingsFolder();
  EXPECT_EQ(spell.Configuration().FileName, folder + "Spell.ini");
  // The paths are kept with their placeholders; they are expanded when used, as ExpandSpellPath
  // does further down.
  EXPECT_EQ(spell.Configuration().DictionaryFolders, QStringList({folder, "%AppDir%"}));
  EXPECT_EQ(spell.Configuration().LearningDictionary, folder + "%UserName%_sp.adl");
}

TEST_F(SpellCheckerTest, ALearntWordIsAcceptedAfterARestart) {
  {
    // The block destroys the first checker before the second one loads, so the word can only come
    // from the file.
    TSpellChecker spell;
    ConfigureSpellChecker(spell, false);
    ASSERT_FALSE(spell.IsCorrect("Quorvantish"));
    ASSERT_TRUE(spell.AddWord("Quorvantish"));
    EXPECT_TRUE(spell.IsCorrect("Quorvantish"));
  }
  const QString file = ExpandSpellPath(GetSettingsFolder() + "%UserName%_sp.adl");
  EXPECT_TRUE(QFileInfo::exists(file));
  // Learnt words are personal, so neither the group nor others may read the file.
  EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
  TSpellChecker again;
  ConfigureSpellChecker(again, false);
  EXPECT_TRUE(again.IsCorrect("Quorvantish"));
  // A word one letter away is still wrong, which shows that the learnt word itself was accepted.
  EXPECT_FALSE(again.IsCorrect("Quorvantosh"));
}

TEST_F(SpellCheckerTest, IgnoredWordsLastOnlyAsLongAsTheChecker) {
  {
    TSpellChecker spell;
    ConfigureSpellChecker(spell, false);
    spell.IgnoreAll("zzxq");
    EXPECT_TRUE(spell.IsCorrect("zzxq"));
  }
  TSpellChecker again;
  ConfigureSpellChecker(again, false);
  EXPECT_FALSE(again.IsCorrect("zzxq"));
}

TEST_F(SpellCheckerTest, TogglingLiveSpellingTwiceLeavesSettingAndConfigurationAsTheyWere) {
  TSpellChecker spell;
  // True applies the program settings during configuration; here they give live spelling off and
  // live correction on.
  ConfigureSpellChecker(spell, true);
  EXPECT_FALSE(spell.LiveSpelling());
  EXPECT_TRUE(spell.LiveCorrect());
  const TSpellOptions before = spell.Configuration().Options;
  EXPECT_EQ(before & (soLiveSpelling | soLiveCorrect), unsigned(soLiveCorrect));

  // One toggle must change the checker, the program settings and the configuration together.
  ToggleLiveSpelling(spell);
  EXPECT_TRUE(spell.LiveSpelling());
  EXPECT_TRUE(settings.UseLiveSpellChecking);
  EXPECT_TRUE(spell.Configuration().Options & soLiveSpelling);
  ToggleLiveSpelling(spell);
  EXPECT_FALSE(settings.UseLiveSpellChecking);
  EXPECT_EQ(spell.Configuration().Options, before);

  ToggleLiveCorrect(spell);
  EXPECT_FALSE(settings.UseLiveAutoCorrect);
  EXPECT_FALSE(spell.Configuration().Options & soLiveCorrect);
  // The configuration file holds the change, so the next run starts with it.
  TSpellChecker next;
  ConfigureSpellChecker(next, false);
  // Configuring with false only loads the file; this call then carries the stored live options
  // into the checker.
  ApplyLiveSpellOptions(next);
  EXPECT_FALSE(next.LiveCorrect());
  EXPECT_FALSE(next.LiveSpelling());
}

TEST_F(SpellCheckerTest, StoringKeepsTheOtherOptions) {
  TSpellChecker spell;
  ConfigureSpellChecker(spell, false);
  spell.SetOptions(soUpcase);
  spell.SetLiveSpelling(true);
  spell.SetLiveCorrect(true);
  // Storing rewrites just the two live bits, so soUpcase must survive both calls.
  StoreLiveSpellOptions(spell);
  EXPECT_EQ(spell.Configuration().Options, unsigned(soUpcase | soLiveSpelling | soLiveCorrect));
  spell.SetLiveCorrect(false);
  StoreLiveSpellOptions(spell);
  EXPECT_EQ(spell.Configuration().Options, unsigned(soUpcase | soLiveSpelling));
  // ApplyLive takes the program settings over the configuration.
  settings.UseLiveSpellChecking = false;
  settings.UseLiveAutoCorrect = true;
  TSpellChecker other;
  ConfigureSpellChecker(other, true);
  EXPECT_EQ(other.Configuration().Options, unsigned(soUpcase | soLiveCorrect));
  // Words in capitals are checked because soUpcase came through the stored configuration.
  EXPECT_FALSE(other.IsCorrect("HOSUE"));
}

TEST_F(SpellCheckerTest, CorrectionsKeepTheFirstCapital) {
  TSpellChecker spell;
  EXPECT_EQ(spell.Correction("teh"), "the");
  EXPECT_EQ(spell.Correction("Teh"), "The");
  // A word without a correction gives an empty string.
  EXPECT_EQ(spell.Correction("house"), "");
}

}  // namespace
