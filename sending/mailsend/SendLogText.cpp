/*
 * Makes the strings that go into a sending log and the names of the files beside it. Masking has
 * two stages: a cheap scan for telling words, then three patterns for the lines that pass it. CSV
 * fields are quoted one by one before they are joined.
 */
#include "sending/mailsend/SendLogText.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

const QString kMask = QStringLiteral("****");

// A value such as a "b" becomes "a ""b""": inner quotes are doubled before the outer pair is
// added, or the outer pair would be doubled too.
QString CsvValue(const QString& Value) {
  static const QRegularExpression special(QStringLiteral("[,\"\r\n]"));
  if (!Value.contains(special)) return Value;
  QString v = Value;
  v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + v + QLatin1Char('"');
}

// Whether Line holds "AUTH", "PASS" or "PW" in any case, or any character
// beyond ASCII (which the patterns' case folding may match to a letter).
bool MayHoldSecret(QStringView Line) {
  const auto lower = [](char16_t C) { return C >= u'A' && C <= u'Z' ? char16_t(C + 32) : C; };
  const auto wordAt = [&](qsizetype At, const char* Word) {
    for (; *Word; ++Word, ++At)
      if (At >= Line.size() || lower(Line[At].unicode()) != char16_t(*Word)) return false;
    return true;
  };
  for (qsizetype i = 0; i < Line.size(); ++i) {
    const char16_t c = lower(Line[i].unicode());
    if (c >= 128) return true;
    if (c == u'a' && wordAt(i, "auth")) return true;
    if (c == u'p' && (wordAt(i, "pass") || wordAt(i, "pw"))) return true;
  }
  return false;
}

}  // namespace

QString MaskSendLogLine(const QString& Line) {
  // Every line of every message passes here: a line without the words the
  // patterns need is returned without running them.
  if (!MayHoldSecret(Line)) return Line;
  QString s = Line;
  // "AUTH PLAIN <data>", "AUTH LOGIN <data>": the mechanism stays.
  static const QRegularExpression auth(QStringLiteral("\\b(AUTH\\s+[A-Za-z0-9_-]+)\\s+\\S.*$"),
                                       QRegularExpression::CaseInsensitiveOption);
  s.replace(auth, QStringLiteral("\\1 ") + kMask);
  // Without a case option, "PASS abc" becomes "PASS ****" while "pass the file" stays as it is.
  static const QRegularExpression pass(QStringLiteral("\\b(PASS)\\s+\\S.*$"));
  s.replace(pass, QStringLiteral("\\1 ") + kMask);
  static const QRegularExpression secret(QStringLiteral("\\b(PW|PASSWORD)\\s*:.*$"),
                                         QRegularExpression::CaseInsensitiveOption);
  s.replace(secret, QStringLiteral("\\1: ") + kMask);
  return s;
}

QString SendLogCsvHeader() { return QStringLiteral("Date,Email,Status,Error"); }

QString SendLogCsvLine(const QDateTime& When, const QString& Email, const QString& Status, const QString& Error) {
  QString error = Error;
  // The pair goes first; otherwise "a\r\nb" would become "a, , b" in place of "a, b".
  error.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
  error.replace(QLatin1Char('\r'), QStringLiteral(", "));
  error.replace(QLatin1Char('\n'), QStringLiteral(", "));
  if (error.isEmpty()) error = QStringLiteral("-");
  const QString date = QLocale().toString(When, QLocale::ShortFormat);
  return QStringList{CsvValue(date), CsvValue(Email), CsvValue(Status), CsvValue(error)}.join(QLatin1Char(','));
}

QString SendLogCompanion(const QString& LogFile, const QString& Suffix) {
  const QFileInfo info(LogFile);
  // Only the last extension is cut, with its dot: "a.b.log" loses four characters and gives
  // "a.b.csv". A name without an extension just gains the suffix.
  const QString base = info.suffix().isEmpty() ? LogFile : LogFile.left(LogFile.size() - info.suffix().size() - 1);
  return base + Suffix;
}

QStringList SendLogCompanions(const QString& LogFile) {
  QStringList files;
  for (const char* suffix : {".csv", "_Message.html", "_Message.txt", ".pdf"})
    files << SendLogCompanion(LogFile, QLatin1String(suffix));
  return files;
}
