/*
 * Splits text into the word ranges to be spell-checked, passing over whatever the ignore rules
 * claim. ParseWords drives one TTextParser over the text and asks the rules between words; a rule
 * either moves that parser past its match or puts it back where it stood. A rule that answered
 * true without moving it would keep the loop from ending.
 */
#include "messages/SpellParser.h"

bool TSpellCheckIgnorePersonalizationField::IgnoreAt(TTextParser& Parser) const {
  const int saved = Parser.Pos();
  if (Parser.Current() != '%') return false;
  const auto fail = [&] {
    Parser.SetPos(saved);
    return false;
  };
  if (!Parser.Step()) return fail();
  if (Parser.Current() == '%') {
    Parser.Step();
    return true;
  }
  int counter = 0;
  for (;;) {
    const QChar c = Parser.Current();
    if ((c == '\r' || c == '\n') && counter > 5) {
      Parser.Step();
      return true;
    }
    if (c == ' ' || c == ',' || c == '.') return fail();
    if (counter > 20 || !Parser.Step()) return fail();
    const QChar next = Parser.Current();
    // Only the stretch since the last ":" or "=" counts, so "%Name:text%" starts a fresh limit
    // after the colon.
    counter = (next == ':' || next == '=') ? 0 : counter + 1;
    if (next == '%') {
      Parser.Step();
      return true;
    }
  }
}

namespace {

bool IsApostrophe(QChar c) { return c == '\'' || c == QChar(0x2019); }

}  // namespace

QList<TWordRange> ParseWords(const QString& Text, const QList<const TParserIgnoreBase*>& Rules) {
  QList<TWordRange> words;
  TTextParser parser(Text);
  while (!parser.AtEnd()) {
    bool skipped = false;
    for (const TParserIgnoreBase* rule : Rules)
      if (rule->TakesPartInScan() && rule->IgnoreAt(parser)) {
        skipped = true;
        break;
      }
    if (skipped) continue;
    if (!parser.Current().isLetterOrNumber()) {
      parser.Step();
      continue;
    }
    const int start = parser.Pos();
    int end = start;
    while (end < Text.size()) {
      const QChar c = Text.at(end);
      if (c.isLetterOrNumber() || c.isMark()) {
        ++end;
      } else if (IsApostrophe(c) && end + 1 < Text.size() && Text.at(end + 1).isLetter()) {
        // Takes the apostrophe together with the letter after it: "don't" is one word of 5, while
        // the last character of "dogs'" stays out.
        end += 2;
      } else {
        break;
      }
    }
    words.append({start, end - start});
    parser.SetPos(end);
  }
  return words;
}
