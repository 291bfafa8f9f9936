#include "foundation/TextRoutines.h"

#include "foundation/AsciiCase.h"

// Position of the first Delimiter ignoring ASCII case; an empty one is missing.
static qsizetype FindDelimiter(const QString& S, const QString& Delimiter) {
  return Delimiter.isEmpty() ? -1 : AsciiIndexOf(S, Delimiter);
}

QString TextBefore(const QString& S, const QString& Delimiter, bool EmptyIfMissing) {
  const qsizetype pos = FindDelimiter(S, Delimiter);
  if (pos < 0) return EmptyIfMissing ? QString() : S;
  return S.left(pos);
}

QString TextAfter(const QString& S, const QString& Delimiter, bool EmptyIfMissing) {
  const qsizetype pos = FindDelimiter(S, Delimiter);
  if (pos < 0) return EmptyIfMissing ? QString() : S;
  return S.mid(pos + Delimiter.size());
}

void SplitText(const QString& S, const QString& Delimiter, QString& Before, QString& After) {
  const QString before = TextBefore(S, Delimiter, false);
  After = TextAfter(S, Delimiter, true);
  Before = before;
}

void SplitText3(const QString& S, const QString& Delimiter, QString& First, QString& Second,
                QString& Third) {
  const QString first = TextBefore(S, Delimiter, false);
  SplitText(TextAfter(S, Delimiter, true), Delimiter, Second, Third);
  First = first;
}

bool ContainsText(const QString& SubStr, const QString& S) { return FindDelimiter(S, SubStr) >= 0; }

QString RemoveAll(const QString& S, const QString& SubStr) {
  if (SubStr.isEmpty()) return S;
  QString r = S;
  while (r.contains(SubStr)) r.remove(SubStr);
  return r;
}

QString DeleteText(const QString& S, const QString& SubStr) { return ReplaceText(S, SubStr, QString(), false); }

QString ReplaceText(const QString& S, const QString& Old, const QString& New, bool MatchCase) {
  if (Old.isEmpty()) return S;
  return MatchCase ? QString(S).replace(Old, New) : AsciiReplaceAll(S, Old, New);
}

QString ReplaceAllChars(const QString& S, QChar OldChar, QChar NewChar) {
  return QString(S).replace(OldChar, NewChar);
}

QString ReplaceLineBreaks(const QString& S, const QString& Replacement) {
  return QString(S).replace(QStringLiteral("\r\n"), Replacement);
}

QString ReplaceCharWithLineBreak(const QString& S, QChar Ch) {
  return QString(S).replace(Ch, QStringLiteral("\r\n"));
}

QString LeftChars(const QString& S, qsizetype N) { return N <= 0 ? QString() : S.left(N); }

QString CopyLeft(const QString& S, qsizetype N) { return LeftChars(S, N); }

QString CutText(const QString& S, qsizetype MaxLen) { return S.size() > MaxLen ? LeftChars(S, MaxLen) : S; }

QString DeleteFirstChars(const QString& S, qsizetype N) { return N <= 0 ? S : S.mid(N); }

QString DropFirstChars(const QString& S, qsizetype N) { return DeleteFirstChars(S, N); }

QString RemoveLastChars(const QString& S, qsizetype N) {
  if (N <= 0) return S;
  return N >= S.size() ? QString() : S.left(S.size() - N);
}

QString TruncateText(const QString& S, qsizetype MaxLen, bool Ellipsis) {
  if (S.size() <= MaxLen) return S;
  QString r = LeftChars(S, Ellipsis ? MaxLen - 3 : MaxLen);
  while (!r.isEmpty() && QStringLiteral(" ,.:;_").contains(r.back())) r.chop(1);
  if (Ellipsis) r += QStringLiteral("...");
  return r;
}

QString QuoteStr(const QString& S, bool Always) {
  return (!S.isEmpty() || Always) ? u'"' + S + u'"' : QString();
}

QString DigitsOnly(const QString& S) {
  QString r;
  for (QChar c : S)
    if (c >= u'0' && c <= u'9') r += c;
  return r;
}

QString CapitalizeWords(const QString& S, bool KeepOtherLetters) {
  QString r = S;
  bool startOfWord = true;
  for (QChar& c : r) {
    if (startOfWord)
      c = AsciiUpperChar(c);
    else if (!KeepOtherLetters)
      c = AsciiLowerChar(c);
    startOfWord = c == u' ' || c == u'\'' || c == u'-' || c == u'.';
  }
  return r;
}

QString UrlEncode(const QString& S, bool EncodeAmpersand) {
  static const char hex[] = "0123456789ABCDEF";
  if (S.isEmpty()) return QString();
  const QByteArray utf8 = S.toUtf8();
  QByteArray r;
  r.reserve(utf8.size() + 16);
  for (const char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    const bool encode = b < 32 || b > 127 || b == ' ' || b == '#' || b == '%' || b == '*' ||
                        b == '+' || b == '<' || b == '>' || (EncodeAmpersand && b == '&');
    if (encode) {
      r += '%';
      r += hex[b >> 4];
      r += hex[b & 15];
    } else {
      r += ch;
    }
  }
  return QString::fromLatin1(r);
}
