#pragma once

#include <QList>
#include <QString>

// The spell checker's text parser: it walks a text character by character,
// lets its ignore rules skip parts (fields, addresses) and yields the words
// to check.

class TTextParser {
public:
  explicit TTextParser(const QString& Text) : fText(Text) {}

  int Pos() const { return fPos; }
  void SetPos(int Value) { fPos = Value; }
  bool AtEnd() const { return fPos >= fText.size(); }
  // The character at the position; NUL at the end.
  QChar Current() const { return AtEnd() ? QChar() : fText.at(fPos); }
  // Moves to the next character; false (the parser then stands at the
  // end) when there is none.
  bool Step() {
    if (fPos + 1 < fText.size()) {
      ++fPos;
      return true;
    }
    fPos = int(fText.size());
    return false;
  }
  const QString& Text() const { return fText; }

private:
  QString fText;
  int fPos = 0;
};

// An ignore rule. When the parser stands on a character, each rule that
// takes part in the scan is asked; a rule that answers true has stepped the
// parser past the text it skips.
class TParserIgnoreBase {
public:
  virtual ~TParserIgnoreBase() = default;
  virtual bool TakesPartInScan() const = 0;
  virtual bool IgnoreAt(TTextParser& Parser) const = 0;
};

// Skips personalization fields such as "%FirstName%": from "%" to "%"
// without a blank, comma or full stop, at most 21 characters inside, or 20
// after the field's last ":" or "="; "%%" as a whole; a "%" run ended by a
// line end after more than 5 characters.
class TSpellCheckIgnorePersonalizationField : public TParserIgnoreBase {
public:
  bool TakesPartInScan() const override { return true; }
  bool IgnoreAt(TTextParser& Parser) const override;
};

struct TWordRange {
  int Start = 0;
  int Length = 0;
};

// The words of Text that the rules leave: runs of letters, with
// apostrophes between letters.
QList<TWordRange> ParseWords(const QString& Text, const QList<const TParserIgnoreBase*>& Rules);
