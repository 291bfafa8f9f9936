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

}  // namespace

bool NeedsHtmlEncoding(QStringView S) {
  const char16_t* at = S.utf16();
  const qsizetype n = S.size();
#if defined(__SSE2__)
  // Eight characters at a time: most values hold none of the five. The last
  // stretch is read as the last eight characters (or two overlapping fours),
  // so no character is checked one by one.
  const __m128i quote = _mm_set1_epi16('"'), amp = _mm_set1_epi16('&'), lt = _mm_set1_epi16('<'),
                gt = _mm_set1_epi16('>'), bar = _mm_set1_epi16('|');
  const auto hits = [&](__m128i v) {
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, amp)),
                                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt)),
                                                  _mm_cmpeq_epi16(v, bar)));
    return _mm_movemask_epi8(hit) != 0;
  };
  const auto load = [](const char16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const auto load4 = [](const char16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
  if (n >= 8) {
    const char16_t* const last = at + n - 8;
    for (; at < last; at += 8)
      if (hits(load(at))) return true;
    return hits(load(last));
  }
  if (n >= 4) return hits(_mm_unpacklo_epi64(load4(at), load4(at + n - 4)));
#endif
  for (const char16_t* const end = at + n; at != end; ++at)
    if (kHtmlOrBreak.Has(*at)) return true;
  return false;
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
  for (const QChar c : S)
    if (c.unicode() > 127 || changed.Has(c.unicode())) return false;
  return true;
}

void AppendHtmlLink(QString& Out, QStringView Text, QStringView Url, bool IsMail, bool Breaks) {
  const auto escape = Breaks ? AppendHtmlEscapedWithBreaks : AppendHtmlEscaped;
  if (Url.isEmpty()) return escape(Out, Text);
  if (!NeedsHtmlEncoding(Url) && !NeedsHtmlEncoding(Text)) {
    // The markup and both texts copied into storage sized once.
    static constexpr char16_t open[] = u"<A HREF=\"mailto:";
    static constexpr char16_t middle[] = u"\">";
    static constexpr char16_t close[] = u"</A>";
    const qsizetype openLength = IsMail ? 16 : 9;
    const qsizetype at = Out.size();
    Out.resize(at + openLength + Url.size() + 2 + Text.size() + 4);
    QChar* to = Out.data() + at;
    const auto put = [&to](const void* From, qsizetype N) {
      if (N > 0) std::memcpy(static_cast<void*>(to), From, size_t(N) * sizeof(QChar));
      to += N;
    };
    put(open, openLength);
    put(Url.data(), Url.size());
    put(middle, 2);
    put(Text.data(), Text.size());
    put(close, 4);
    return;
  }
  Out += QStringLiteral("<A HREF=\"");
  if (IsMail) Out += QStringLiteral("mailto:");
  escape(Out, Url);
  Out += QStringLiteral("\">");
  escape(Out, Text);
  Out += QStringLiteral("</A>");
}

void CapitalizeWordsFrom(QString& S, qsizetype From) {
  bool startOfWord = true;
  QChar* const end = S.data() + S.size();
  for (QChar* c = S.data() + From; c != end; ++c) {
    const char16_t u = c->unicode();
    if (startOfWord ? (u >= 'a' && u <= 'z') : (u >= 'A' && u <= 'Z')) *c = QChar(startOfWord ? u - 32 : u + 32);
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
