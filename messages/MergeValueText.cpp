#include "messages/MergeValueText.h"

#include <QByteArray>

#include "foundation/AsciiCase.h"

namespace {

// Bits of the ASCII characters in a 128-bit set.
struct TAsciiSet {
  quint64 Low = 0, High = 0;
  constexpr TAsciiSet(const char* Chars) {
    for (; *Chars; ++Chars) {
      const auto c = static_cast<unsigned char>(*Chars);
      (c < 64 ? Low : High) |= quint64(1) << (c & 63);
    }
  }
  constexpr bool Has(char16_t C) const { return C < 128 && (((C < 64 ? Low : High) >> (C & 63)) & 1); }
};

constexpr TAsciiSet kHtmlSpecial("&<>\"");
constexpr TAsciiSet kHtmlOrBreak("&<>\"|");

// Every character of S, with the ones in Special replaced by Replace.
template <typename TReplace>
void AppendReplacing(QString& Out, QStringView S, const TAsciiSet& Special, TReplace Replace) {
  const QChar* from = S.data();
  const QChar* const end = from + S.size();
  for (const QChar* at = from; at != end; ++at) {
    if (!Special.Has(at->unicode())) continue;
    Out.append(from, at - from);
    Replace(*at);
    from = at + 1;
  }
  Out.append(from, end - from);
}

}  // namespace

bool NeedsHtmlEncoding(QStringView S) {
  for (const QChar c : S)
    if (kHtmlOrBreak.Has(c.unicode())) return true;
  return false;
}

void AppendHtmlEscaped(QString& Out, QStringView S) {
  AppendReplacing(Out, S, kHtmlSpecial, [&Out](QChar C) {
    switch (C.unicode()) {
      case '&': Out += QLatin1String("&amp;"); break;
      case '<': Out += QLatin1String("&lt;"); break;
      case '>': Out += QLatin1String("&gt;"); break;
      default: Out += QLatin1String("&quot;"); break;
    }
  });
}

void AppendLineSeparators(QString& Out, QStringView S, bool IsHTML) {
  static constexpr TAsciiSet bar("|");
  const QLatin1String separator = IsHTML ? QLatin1String("<BR>") : QLatin1String("\r\n");
  AppendReplacing(Out, S, bar, [&](QChar) { Out += separator; });
}

void AppendUrlEncoded(QString& Out, QStringView S, bool EncodeAmpersand) {
  static const char hex[] = "0123456789ABCDEF";
  const auto encoded = [](unsigned char B, bool Ampersand) {
    return B < 32 || B > 127 || B == ' ' || B == '#' || B == '%' || B == '*' || B == '+' || B == '<' || B == '>' ||
           (Ampersand && B == '&');
  };
  const auto put = [&](unsigned char B) {
    if (encoded(B, EncodeAmpersand)) {
      const char e[3] = {'%', hex[B >> 4], hex[B & 15]};
      Out += QLatin1String(e, 3);
    } else {
      Out += QLatin1Char(char(B));
    }
  };
  for (qsizetype i = 0; i < S.size();) {
    if (S[i].unicode() < 128) {
      put(static_cast<unsigned char>(S[i].unicode()));
      ++i;
      continue;
    }
    // A run of other characters goes through UTF-8 as a whole, surrogate
    // pairs and all.
    qsizetype end = i + 1;
    while (end < S.size() && S[end].unicode() >= 128) ++end;
    for (const char b : S.mid(i, end - i).toUtf8()) put(static_cast<unsigned char>(b));
    i = end;
  }
}

void AppendHtmlLink(QString& Out, QStringView Text, QStringView Url, bool IsMail) {
  if (Url.isEmpty()) return AppendHtmlEscaped(Out, Text);
  Out += QLatin1String("<A HREF=\"");
  if (IsMail) Out += QLatin1String("mailto:");
  AppendHtmlEscaped(Out, Url);
  Out += QLatin1String("\">");
  AppendHtmlEscaped(Out, Text);
  Out += QLatin1String("</A>");
}

void CapitalizeWordsFrom(QString& S, qsizetype From) {
  bool startOfWord = true;
  QChar* const end = S.data() + S.size();
  for (QChar* c = S.data() + From; c != end; ++c) {
    *c = startOfWord ? AsciiUpperChar(*c) : AsciiLowerChar(*c);
    startOfWord = *c == u' ' || *c == u'\'' || *c == u'-' || *c == u'.';
  }
}

void AsciiUpperFrom(QString& S, qsizetype From) {
  QChar* const end = S.data() + S.size();
  for (QChar* c = S.data() + From; c != end; ++c)
    if (c->unicode() >= 'a' && c->unicode() <= 'z') *c = QChar(c->unicode() - 32);
}

void AsciiLowerFrom(QString& S, qsizetype From) {
  QChar* const end = S.data() + S.size();
  for (QChar* c = S.data() + From; c != end; ++c)
    if (c->unicode() >= 'A' && c->unicode() <= 'Z') *c = QChar(c->unicode() + 32);
}
