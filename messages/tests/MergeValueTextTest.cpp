#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "foundation/AsciiCase.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/TextRoutines.h"
#include "messages/MergeValueText.h"
#include "messages/PersonalizationFields.h"

namespace {

// Random texts of the characters the encodings treat apart, ASCII letters,
// blanks, word breaks, letters beyond ASCII, a surrogate pair and a lone
// surrogate.
QString RandomText(QRandomGenerator& Random) {
  static const QString pieces[] = {"&", "<", ">", "\"", "|", "@", ":", "/", " ", "a", "Z", "m", ".", "-", "'",
                                   "#", "%", "*", "+", "\x7f", "\t", "é", "€", QString::fromUtf8("😀"),
                                   QString(QChar(0xD800)), "x1"};
  QString s;
  const int n = int(Random.bounded(24));
  for (int i = 0; i < n; ++i) s += pieces[Random.bounded(int(std::size(pieces)))];
  return s;
}

}  // namespace

// Each appending form gives, after what the buffer held, the text of the
// routine it stands for.
TEST(MergeValueText, AppendingFormsGiveTheRoutinesTexts) {
  QRandomGenerator random(20261216);
  const QString kept = QStringLiteral("kept <&> ");
  for (int round = 0; round < 3000; ++round) {
    const QString s = RandomText(random), url = RandomText(random);
    const auto appended = [&](auto Append) {
      QString out = kept;
      Append(out);
      return out;
    };
    SCOPED_TRACE(s.toStdString() + " / " + url.toStdString());
    EXPECT_EQ(appended([&](QString& o) { AppendHtmlEscaped(o, s); }), kept + EscapeHtmlText(s));
    for (const bool html : {false, true})
      EXPECT_EQ(appended([&](QString& o) { AppendLineSeparators(o, s, html); }), kept + EncodeLineSeparators(s, html));
    for (const bool ampersand : {false, true}) {
      EXPECT_EQ(appended([&](QString& o) { AppendUrlEncoded(o, s, ampersand); }), kept + UrlEncode(s, ampersand));
      for (const bool html : {false, true})
        EXPECT_EQ(KeptByUrlEncoding(s, ampersand), UrlEncode(EncodeLineSeparators(s, html), ampersand) == s);
    }
    EXPECT_EQ(appended([&](QString& o) { AppendHtmlEscapedWithBreaks(o, s); }),
              kept + EncodeLineSeparators(EscapeHtmlText(s), true));
    for (const bool mail : {false, true}) {
      EXPECT_EQ(appended([&](QString& o) { AppendHtmlLink(o, s, url, mail); }), kept + MakeHtmlLink(s, url, mail));
      EXPECT_EQ(appended([&](QString& o) { AppendHtmlLink(o, s, url, mail, true); }),
                kept + EncodeLineSeparators(MakeHtmlLink(s, url, mail), true));
    }
    EXPECT_EQ(appended([&](QString& o) { o += s; CapitalizeWordsFrom(o, kept.size()); }),
              kept + CapitalizeWords(s, false));
    EXPECT_EQ(appended([&](QString& o) { o += s; AsciiUpperFrom(o, kept.size()); }), kept + AsciiUpper(s));
    EXPECT_EQ(appended([&](QString& o) { o += s; AsciiLowerFrom(o, kept.size()); }), kept + AsciiLower(s));
    const bool special = s.contains('&') || s.contains('<') || s.contains('>') || s.contains('"') || s.contains('|');
    EXPECT_EQ(NeedsHtmlEncoding(s), special);
  }
}

// The check reads texts in pieces of eight and four characters: one special
// character at each place of texts of every length up to 40 is found, and
// texts without one (letters beyond ASCII among them) are not flagged.
TEST(MergeValueText, HtmlCheckFindsASpecialCharacterAtEveryPlace) {
  for (int length = 0; length <= 40; ++length) {
    QString clean;
    for (int i = 0; i < length; ++i) clean += QChar(i % 3 == 0 ? u'é' : char16_t(u'a' + i % 26));
    EXPECT_FALSE(NeedsHtmlEncoding(clean)) << length;
    EXPECT_FALSE(NeedsHtmlEncoding(QStringView(clean).mid(0, length / 2))) << length;
    for (int at = 0; at < length; ++at)
      for (const QChar special : {u'&', u'<', u'>', u'"', u'|'}) {
        QString s = clean;
        s[at] = special;
        EXPECT_TRUE(NeedsHtmlEncoding(s)) << length << " " << at;
      }
  }
}
