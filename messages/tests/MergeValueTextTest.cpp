#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "foundation/AsciiCase.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/TextRoutines.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "messages/FieldValueSource.h"
#include "messages/MergeValueText.h"
#include "messages/PersonalizationFields.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/tests/MergeTestSupport.h"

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

// A stored value of a field with the modifiers Flags as the routines make it
// for Target.
QString ModifiedValue(const QString& V, int Flags, TMergeTarget Target) {
  const bool html = Target == TMergeTarget::Html, enc = Flags & fmEnc;
  QString r;
  if (!html) {
    r = enc ? UrlEncode(EncodeLineSeparators(V, false), false) : EncodeLineSeparators(V, false);
  } else if (Flags & fmLink) {
    const bool mail = V.contains('@') && !V.contains(':') && !V.contains('/');
    r = EncodeLineSeparators(MakeHtmlLink(V, enc ? UrlEncode(EncodeLineSeparators(V, true), true) : V, mail), true);
  } else {
    r = enc ? EscapeHtmlText(UrlEncode(EncodeLineSeparators(V, true), false))
            : EncodeLineSeparators(EscapeHtmlText(V), true);
  }
  if (Flags & fmTiCase)
    r = CapitalizeWords(r, false);
  else if (Flags & fmUpCase)
    r = AsciiUpper(r);
  else if (Flags & fmLoCase)
    r = AsciiLower(r);
  if (Target == TMergeTarget::Subject) r.remove('\r').remove('\n').remove(QChar(0));
  return r;
}

}  // namespace

// Every combination of modifiers on random values, for each target, one
// recipient after another through one template (values also repeat): the
// text is the routines' text whether the value is encoded first or written
// straight into the output.
TEST(MergeValueText, ModifiedFieldsGiveTheRoutinesTexts) {
  static const struct {
    const char* Suffix;
    int Flag;
  } modifiers[] = {{".ENC", fmEnc}, {".LINK", fmLink}, {".TICASE", fmTiCase}, {".UPCASE", fmUpCase},
                   {".LOCASE", fmLoCase}};
  QRandomGenerator random(20261218);
  TMessageMergeSettings settings;
  settings.HasDefaults = true;
  for (const TMergeTarget target : {TMergeTarget::Html, TMergeTarget::PlainText, TMergeTarget::Subject})
    for (int set = 1; set < 32; ++set) {
      QString token = "%Field:X";
      int flags = 0;
      for (int m = 0; m < 5; ++m)
        if (set & (1 << m)) {
          token += modifiers[m].Suffix;
          flags |= modifiers[m].Flag;
        }
      if (target != TMergeTarget::Html) flags &= ~fmLink;
      const QString text = "[" + token + "%] " + token + "%";
      TPersonalizationTemplate merge(text, FieldsUsedIn(text), target, settings);
      QString value, out;
      for (int r = 0; r < 60; ++r) {
        if (random.bounded(4) > 0) value = RandomText(random);
        merge.Render({"Ann", "ann@x.org"}, TValueListSource({"X=" + value}), out);
        const QString expected = ModifiedValue(value, flags, target);
        ASSERT_EQ(out, "[" + expected + "] " + expected) << text.toStdString() << " " << value.toStdString();
      }
    }
}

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
    EXPECT_EQ(IsMailAddress(s), s.contains('@') && !s.contains(':') && !s.contains('/'));
  }
}

// The checks read texts in pieces of sixteen, eight and four characters
// narrowed to bytes: one special character at each place of texts of every
// length up to 40 is found, and texts without one are not flagged, among
// them letters beyond ASCII whose low byte is a special character.
TEST(MergeValueText, HtmlCheckFindsASpecialCharacterAtEveryPlace) {
  static const char16_t lookalikes[] = {0x0126, 0x013C, 0x223E, 0x8022, 0xFF7C, 0x0140, 0x013A, 0x812F};
  for (int length = 0; length <= 40; ++length) {
    QString clean;
    for (int i = 0; i < length; ++i)
      clean += QChar(i % 3 == 0 ? u'é' : i % 3 == 1 ? lookalikes[i % 8] : char16_t(u'a' + i % 26));
    EXPECT_FALSE(NeedsHtmlEncoding(clean)) << length;
    EXPECT_FALSE(NeedsHtmlEncoding(QStringView(clean).mid(0, length / 2))) << length;
    EXPECT_FALSE(IsMailAddress(clean)) << length;
    for (int at = 0; at < length; ++at) {
      QString s = clean;
      s[at] = u'@';
      EXPECT_TRUE(IsMailAddress(s)) << length << " " << at;
      for (const QChar other : {u':', u'/'}) {
        s[length - 1 - at] = other;
        EXPECT_FALSE(IsMailAddress(s)) << length << " " << at;
      }
    }
    for (int at = 0; at < length; ++at)
      for (const QChar special : {u'&', u'<', u'>', u'"', u'|'}) {
        QString s = clean;
        s[at] = special;
        EXPECT_TRUE(NeedsHtmlEncoding(s)) << length << " " << at;
      }
  }
}

// The same for the URL check: every character URL encoding changes, at each
// place of plain texts of every length up to 40.
TEST(MergeValueText, UrlCheckFindsAChangedCharacterAtEveryPlace) {
  static const char16_t changed[] = {u' ', u'#', u'%', u'*', u'+', u'<', u'>', u'|', 0x1F, 0x80, u'é', 0x0161, 0x8061};
  for (int length = 0; length <= 40; ++length) {
    QString clean;
    for (int i = 0; i < length; ++i) clean += QChar(i % 7 == 6 ? u'\x7f' : char16_t(u'a' + i % 26));
    for (const bool ampersand : {false, true}) {
      EXPECT_TRUE(KeptByUrlEncoding(clean, ampersand)) << length;
      for (int at = 0; at < length; ++at) {
        for (const char16_t c : changed) {
          QString s = clean;
          s[at] = QChar(c);
          EXPECT_FALSE(KeptByUrlEncoding(s, ampersand)) << length << " " << at << " " << int(c);
        }
        QString s = clean;
        s[at] = u'&';
        EXPECT_EQ(KeptByUrlEncoding(s, ampersand), !ampersand) << length << " " << at;
      }
    }
  }
}
