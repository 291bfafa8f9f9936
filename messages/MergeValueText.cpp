#include "messages/MergeValueText.h"

#include <QByteArray>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// The ASCII characters UrlEncode changes, and the line break mark.
constexpr TAsciiSet UrlChanged(bool EncodeAmpersand) {
  TAsciiSet s(" #%*+<>|");
  s.Low |= (quint64(1) << 32) - 1;  // the control characters
  if (EncodeAmpersand) s.Low |= quint64(1) << '&';
  return s;
}
constexpr TAsciiSet kUrlChanged = UrlChanged(false), kUrlChangedOrAmpersand = UrlChanged(true);

// The entity of one of kHtmlSpecial.
QLatin1String HtmlEntity(QChar C) {
  switch (C.unicode()) {
    case '&': return QLatin1String("&amp;");
    case '<': return QLatin1String("&lt;");
    case '>': return QLatin1String("&gt;");
    default: return QLatin1String("&quot;");
  }
}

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

#if defined(__SSE2__)
// Whether Hits finds a character of S, read sixteen characters at a time
// narrowed to bytes with saturation (a character beyond 255 becomes 0 or
// 255). The last stretch is read as the last sixteen characters (or two
// overlapping eights or fours), so no character is checked twice over in
// a loop of its own; texts under four characters are left to Scalar.
template <typename THits, typename TScalar>
bool AnyNarrowed(QStringView S, THits Hits, TScalar Scalar) {
  const char16_t* at = S.utf16();
  const qsizetype n = S.size();
  const auto load = [](const char16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const auto load4 = [](const char16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
  const auto hits = [&Hits](__m128i A, __m128i B) { return _mm_movemask_epi8(Hits(_mm_packus_epi16(A, B))) != 0; };
  if (n >= 16) {
    const char16_t* const last = at + n - 16;
    for (; at < last; at += 16)
      if (hits(load(at), load(at + 8))) return true;
    return hits(load(last), load(last + 8));
  }
  if (n >= 8) return hits(load(at), load(at + n - 8));
  if (n >= 4) {
    const __m128i v = _mm_unpacklo_epi64(load4(at), load4(at + n - 4));
    return hits(v, v);
  }
  for (const char16_t* const end = at + n; at != end; ++at)
    if (Scalar(*at)) return true;
  return false;
}

__m128i BytesEqual(__m128i Bytes, char C) { return _mm_cmpeq_epi8(Bytes, _mm_set1_epi8(C)); }
// Bytes equal to C or to C without the bit Bit.
__m128i BytesEqualEither(__m128i Bytes, char C, char Bit) {
  return _mm_cmpeq_epi8(_mm_or_si128(Bytes, _mm_set1_epi8(Bit)), _mm_set1_epi8(C));
}
#endif

}  // namespace

bool NeedsHtmlEncoding(QStringView S) {
#if defined(__SSE2__)
  // '"' and '&' differ in one bit, and so do '<' and '>'.
  return AnyNarrowed(
      S,
      [](__m128i B) {
        return _mm_or_si128(_mm_or_si128(BytesEqualEither(B, '&', 0x04), BytesEqualEither(B, '>', 0x02)),
                            BytesEqual(B, '|'));
      },
      [](char16_t C) { return kHtmlOrBreak.Has(C); });
#else
  for (const QChar c : S)
    if (kHtmlOrBreak.Has(c.unicode())) return true;
  return false;
#endif
}

// Most values need no escaping: one check of the whole value, then one copy.
void AppendHtmlEscaped(QString& Out, QStringView S) {
  if (!NeedsHtmlEncoding(S)) {
    Out += S;
    return;
  }
  AppendReplacing(Out, S, kHtmlSpecial, [&Out](QChar C) { Out += HtmlEntity(C); });
}

void AppendHtmlEscapedWithBreaks(QString& Out, QStringView S) {
  if (!NeedsHtmlEncoding(S)) {
    Out += S;
    return;
  }
  AppendReplacing(Out, S, kHtmlOrBreak, [&Out](QChar C) {
    Out += C == u'|' ? QLatin1String("<BR>") : HtmlEntity(C);
  });
}

void AppendLineSeparators(QString& Out, QStringView S, bool IsHTML) {
  static constexpr TAsciiSet bar("|");
  const QLatin1String separator = IsHTML ? QLatin1String("<BR>") : QLatin1String("\r\n");
  AppendReplacing(Out, S, bar, [&](QChar) { Out += separator; });
}

void AppendUrlEncoded(QString& Out, QStringView S, bool EncodeAmpersand) {
  static const char hex[] = "0123456789ABCDEF";
  const auto encoded = [EncodeAmpersand](unsigned char B) {
    return B < 32 || B > 127 || B == ' ' || B == '#' || B == '%' || B == '*' || B == '+' || B == '<' || B == '>' ||
           (EncodeAmpersand && B == '&');
  };
  const auto put = [&](unsigned char B) {
    if (encoded(B)) {
      const char e[3] = {'%', hex[B >> 4], hex[B & 15]};
      Out += QLatin1String(e, 3);
    } else {
      Out += QLatin1Char(char(B));
    }
  };
  // Runs of characters kept as they are go in one piece.
  qsizetype kept = 0;
  for (qsizetype i = 0; i < S.size();) {
    const char16_t c = S[i].unicode();
    if (c < 128 && !encoded(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    Out.append(S.data() + kept, i - kept);
    if (c < 128) {
      put(static_cast<unsigned char>(c));
      ++i;
    } else {
      // A run of other characters goes through UTF-8 as a whole, surrogate
      // pairs and all.
      qsizetype end = i + 1;
      while (end < S.size() && S[end].unicode() >= 128) ++end;
      for (const char b : S.mid(i, end - i).toUtf8()) put(static_cast<unsigned char>(b));
      i = end;
    }
    kept = i;
  }
  Out.append(S.data() + kept, S.size() - kept);
}

bool KeptByUrlEncoding(QStringView S, bool EncodeAmpersand) {
  const TAsciiSet& changed = EncodeAmpersand ? kUrlChangedOrAmpersand : kUrlChanged;
  const auto scalar = [&changed](char16_t C) { return C > 127 || changed.Has(C); };
#if defined(__SSE2__)
  // As signed bytes, everything below '!' is a blank, a control character
  // or (128 and up) beyond ASCII; '*' and '+' differ in one bit, and so do
  // '<' and '>'.
  const char ampersand = EncodeAmpersand ? '&' : '#';
  return !AnyNarrowed(
      S,
      [ampersand](__m128i B) {
        const __m128i low = _mm_cmplt_epi8(B, _mm_set1_epi8('!'));
        const __m128i pairs = _mm_or_si128(BytesEqualEither(B, '+', 0x01), BytesEqualEither(B, '>', 0x02));
        const __m128i singles = _mm_or_si128(_mm_or_si128(BytesEqual(B, '#'), BytesEqual(B, '%')),
                                             _mm_or_si128(BytesEqual(B, '|'), BytesEqual(B, ampersand)));
        return _mm_or_si128(_mm_or_si128(low, pairs), singles);
      },
      scalar);
#else
  for (const QChar c : S)
    if (scalar(c.unicode())) return false;
  return true;
#endif
}

qsizetype HtmlLinkLength(QStringView Text, QStringView Url, bool IsMail) {
  return (IsMail ? 16 : 9) + Url.size() + 2 + Text.size() + 4;
}

QChar* WriteHtmlLink(QChar* To, QStringView Text, QStringView Url, bool IsMail) {
  static constexpr char16_t open[] = u"<A HREF=\"mailto:";
  static constexpr char16_t middle[] = u"\">";
  static constexpr char16_t close[] = u"</A>";
  const auto put = [&To](const void* From, qsizetype N) {
    if (N > 0) std::memcpy(static_cast<void*>(To), From, size_t(N) * sizeof(QChar));
    To += N;
  };
  put(open, IsMail ? 16 : 9);
  put(Url.data(), Url.size());
  put(middle, 2);
  put(Text.data(), Text.size());
  put(close, 4);
  return To;
}

bool IsMailAddress(QStringView S) {
#if defined(__SSE2__)
  const auto colonOrSlash = [](__m128i B) { return _mm_or_si128(BytesEqual(B, ':'), BytesEqual(B, '/')); };
  const auto at = [](__m128i B) { return BytesEqual(B, '@'); };
  return !AnyNarrowed(S, colonOrSlash, [](char16_t C) { return C == u':' || C == u'/'; }) &&
         AnyNarrowed(S, at, [](char16_t C) { return C == u'@'; });
#else
  return S.contains(u'@') && !S.contains(u':') && !S.contains(u'/');
#endif
}

void AppendHtmlLink(QString& Out, QStringView Text, QStringView Url, bool IsMail, bool Breaks) {
  const auto escape = Breaks ? AppendHtmlEscapedWithBreaks : AppendHtmlEscaped;
  if (Url.isEmpty()) return escape(Out, Text);
  if (!NeedsHtmlEncoding(Url) && !NeedsHtmlEncoding(Text)) {
    // The markup and both texts copied into storage sized once.
    const qsizetype at = Out.size();
    Out.resize(at + HtmlLinkLength(Text, Url, IsMail));
    WriteHtmlLink(Out.data() + at, Text, Url, IsMail);
    return;
  }
  Out += QStringLiteral("<A HREF=\"");
  if (IsMail) Out += QStringLiteral("mailto:");
  escape(Out, Url);
  Out += QStringLiteral("\">");
  escape(Out, Text);
  Out += QStringLiteral("</A>");
}

QChar* WriteCapitalizedWords(QChar* To, QStringView S) {
  // The characters after which a word begins: ' ', '\'', '-' and '.'.
  constexpr quint64 kWordBreaks = (quint64(1) << ' ') | (quint64(1) << '\'') | (quint64(1) << '-') | (quint64(1) << '.');
  bool startOfWord = true;
  for (const QChar c : S) {
    char16_t u = c.unicode();
    // A letter of the wrong case for its place changes case with one bit.
    if (char16_t((u | 0x20) - u'a') < 26 && bool(u & 0x20) == startOfWord) u ^= 0x20;
    *To++ = QChar(u);
    startOfWord = u < 64 && ((kWordBreaks >> u) & 1);
  }
  return To;
}

QChar* WriteAsciiUpper(QChar* To, QStringView S) {
  for (const QChar c : S) {
    const char16_t u = c.unicode();
    *To++ = QChar(char16_t(u - (char16_t(u - u'a') < 26 ? 32 : 0)));
  }
  return To;
}

QChar* WriteAsciiLower(QChar* To, QStringView S) {
  for (const QChar c : S) {
    const char16_t u = c.unicode();
    *To++ = QChar(char16_t(u + (char16_t(u - u'A') < 26 ? 32 : 0)));
  }
  return To;
}

// In place: each character is read before it is written.
void CapitalizeWordsFrom(QString& S, qsizetype From) {
  QChar* const at = S.data() + From;
  WriteCapitalizedWords(at, QStringView(at, S.size() - From));
}

void AsciiUpperFrom(QString& S, qsizetype From) {
  QChar* const at = S.data() + From;
  WriteAsciiUpper(at, QStringView(at, S.size() - From));
}

void AsciiLowerFrom(QString& S, qsizetype From) {
  QChar* const at = S.data() + From;
  WriteAsciiLower(at, QStringView(at, S.size() - From));
}
