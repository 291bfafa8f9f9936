/*
 * Compares, searches and converts text while treating only a-z and A-Z as letters with case, so
 * results do not depend on the locale and a character such as é matches only itself. Comparisons
 * rest on EqualAt, which folds both sides one character at a time and allocates nothing. Its
 * callers check the lengths first.
 */
#include "foundation/AsciiCase.h"

namespace {

inline ushort FoldAscii(ushort c) { return (c >= 'a' && c <= 'z') ? static_cast<ushort>(c - 32) : c; }

// Needs at + Sub.size() <= S.size(), because it does not check the range itself. An empty Sub
// always matches.
bool EqualAt(const QString& S, qsizetype at, const QString& Sub) {
  for (qsizetype k = 0; k < Sub.size(); ++k)
    if (FoldAscii(S[at + k].unicode()) != FoldAscii(Sub[k].unicode())) return false;
  return true;
}

}  // namespace

QChar AsciiUpperChar(QChar C) { return QChar(FoldAscii(C.unicode())); }

QChar AsciiLowerChar(QChar C) {
  const ushort u = C.unicode();
  return (u >= 'A' && u <= 'Z') ? QChar(u + 32) : C;
}

bool SameText(const QString& A, const QString& B) { return A.size() == B.size() && EqualAt(A, 0, B); }

QString AsciiUpper(const QString& S) {
  QString r = S;
  for (auto& c : r)
    if (c.unicode() >= 'a' && c.unicode() <= 'z') c = QChar(c.unicode() - 32);
  return r;
}

QString AsciiLower(const QString& S) {
  QString r = S;
  for (auto& c : r)
    if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
  return r;
}

qsizetype AsciiIndexOf(const QString& S, const QString& Sub, qsizetype From) {
  if (From < 0) From = 0;
  // An empty Sub is found at From itself, as long as From is not beyond the end of S.
  for (qsizetype i = From; i + Sub.size() <= S.size(); ++i)
    if (EqualAt(S, i, Sub)) return i;
  return -1;
}

bool AsciiStartsWith(const QString& S, const QString& Prefix) {
  return S.size() >= Prefix.size() && EqualAt(S, 0, Prefix);
}

bool AsciiEndsWith(const QString& S, const QString& Suffix) {
  return S.size() >= Suffix.size() && EqualAt(S, S.size() - Suffix.size(), Suffix);
}

QString AsciiReplaceAll(const QString& S, const QString& Old, const QString& New) {
  // An empty Old would match at the same place forever, as the loop advances by Old.size().
  if (Old.isEmpty()) return S;
  QString r;
  qsizetype from = 0;
  // The search resumes behind the match in S, so inserted text is not searched again: replacing
  // "a" by "aa" in "aA" gives "aaaa" and ends.
  for (qsizetype at; (at = AsciiIndexOf(S, Old, from)) >= 0; from = at + Old.size()) r += S.mid(from, at - from) + New;
  return r + S.mid(from);
}

int AsciiHexDigit(QChar C) {
  const ushort u = C.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}
