/*
 * Checks how words are cut from a line when personalization fields between "%" signs are to be
 * skipped. Words runs the parser with that one rule and returns what is left, and the last test
 * calls the rule directly to watch the parser's position.
 */
#include <gtest/gtest.h>

#include "messages/SpellParser.h"

namespace {

// The words the personalization rule leaves in Text.
QStringList Words(const QString& Text) {
  const TSpellCheckIgnorePersonalizationField rule;
  QStringList words;
  for (const TWordRange& w : ParseWords(Text, {&rule})) words << Text.mid(w.Start, w.Length);
  return words;
}

TEST(SpellParser, PersonalizationFieldsAreSkippedAndTheWordsAroundThemChecked) {
  const struct {
    QString text;
    QStringList words;
  } cases[] = {
      {"Dear %FirstName%, welcome", {"Dear", "welcome"}},
      {"100%% sure", {"100", "sure"}},
      {"a 50% discount", {"a", "50", "discount"}},
      {"Hello %CUSTOM:Favourite_Colour% there", {"Hello", "there"}},
      {"Hello %CUSTOM:Favourite Colour% there", {"Hello", "CUSTOM", "Favourite", "Colour", "there"}},
      // 21 characters inside are skipped, 22 are not.
      {"x %abcdefghijklmnopqrstu% y", {"x", "y"}},
      {"x %abcdefghijklmnopqrstuv% y", {"x", "abcdefghijklmnopqrstuv", "y"}},
      // After a ":" or "=" the count starts again.
      {"x %abcdefghijklmnopqrst:abcdefghijklmnopqrst% y", {"x", "y"}},
      {"x %abcdefghijklmnopqrstuvwxyz y", {"x", "abcdefghijklmnopqrstuvwxyz", "y"}},
      // A line end after more than five characters closes the field.
      {"x %Signature\rnext", {"x", "next"}},
      {"x %Sig\rnext", {"x", "Sig", "next"}},
      {"ends with %", {"ends", "with"}},
      {"%Date+7%.", {}},
      {"don't stop", {"don't", "stop"}},
  };
  // A blank before the closing "%" means that it is no field, so "50% discount" keeps both words,
  // while "%%" is skipped as an empty field.
  for (const auto& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text.toStdString();
}

TEST(SpellParser, AFailedSearchLeavesTheParserWhereItWas) {
  const TSpellCheckIgnorePersonalizationField rule;
  // The rule has to read ahead for a closing "%". When none is found it must go back, or the text
  // after the sign would be lost.
  TTextParser parser("% discount");
  EXPECT_FALSE(rule.IgnoreAt(parser));
  EXPECT_EQ(parser.Pos(), 0);
  TTextParser field("%Name% rest");
  EXPECT_TRUE(rule.IgnoreAt(field));
  // The position is just behind the closing "%", as "%Name%" has six characters.
  EXPECT_EQ(field.Pos(), 6);
  TTextParser letter("Name");
  EXPECT_FALSE(rule.IgnoreAt(letter));
  EXPECT_EQ(letter.Pos(), 0);
}

}  // namespace
