/*
 * Judges a text import by its first lines with plain searches of the text; nothing is kept between
 * calls. The separator travels as text, such as "Tab" from GuessDelimiter, until SeparatorOfText
 * makes a character of it, which the header check and the cutting into pieces take.
 */
#include "importexport/ImportGuesses.h"

#include "foundation/DebugLogHook.h"
#include "importexport/DelimitedTextReader.h"

QString GuessDelimiter(const QString& Line, const QString& Default) {
  if (Line.contains(u'\t')) return QStringLiteral("Tab");
  if (Line.contains(u'|')) return QStringLiteral("|");
  if (Line.contains(u'#')) return QStringLiteral("#");
  if (Line.contains(u',')) return QStringLiteral(",");
  AddToDebugLog(QStringLiteral("GuessDelimiter"), QStringLiteral("No delimiter found"));
  return Default;
}

// "T" is accepted because CutSeparatorText leaves just that of "Tab".
QChar SeparatorOfText(const QString& Text) {
  if (Text.isEmpty()) return u'#';
  if (Text.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0 ||
      Text.compare(QStringLiteral("TAB"), Qt::CaseInsensitive) == 0)
    return u'\t';
  return Text.at(0);
}

QString CutSeparatorText(const QString& Text) { return Text.left(1); }

QString SeparatorExampleText(QChar Separator) {
  const QString shown = Separator == u'\t' ? QStringLiteral("<Tab>") : QString(Separator);
  return QStringLiteral("(e.g. ann@example.com%1My_Group)").arg(shown);
}

bool GuessHeaderRow(const QString& FirstLine, QChar Separator) {
  if (FirstLine.contains(u'@')) return false;
  // The added separator lets the last column count too: "Name,Email" becomes "NAME,EMAIL," and
  // holds "MAIL,".
  const QString line = FirstLine.toUpper() + Separator;
  return line.contains(QStringLiteral("MAIL") + Separator) || line.contains(QStringLiteral("MAIL\"") + Separator);
}

QStringList MappingGridPieces(const QString& Line, QChar Separator) {
  QStringList pieces = TDelimitedTextReader::SplitRecord(Line, Separator);
  for (QString& p : pieces) p = p.trimmed();
  return pieces;
}

bool HoldsMultipleAddresses(const QString& Line, bool MultipleColumns) {
  return Line.count(u'@') > (MultipleColumns ? 2 : 1);
}

QString MultipleAddressesWarning() {
  return QStringLiteral(
      "Your import file appears to contain multiple addresses on each line.  To import an address list into "
      "Quorvant you need to put each e-mail address on a new line, e.g.\r\n\r\nann@example.com\r\n"
      "bob@example.com\r\ncarol@example.com\r\netc.");
}
