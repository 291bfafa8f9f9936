#include <gtest/gtest.h>

#include <QString>

#include "sending/MimeEncoding.h"

namespace {

// A character at a time, as the rule reads.
QString CrLfByCharacter(const QString& Text) {
  QString out;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'\r') {
      out += QStringLiteral("\r\n");
      if (i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
    } else if (Text[i] == u'\n') {
      out += QStringLiteral("\r\n");
    } else {
      out += Text[i];
    }
  }
  return out;
}

TEST(MimeEncodingTest, EveryLineBreakBecomesCrLf) {
  const struct {
    QString in, out;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a\r\nb", "a\r\nb"},
      {"a\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"a\r\r\nb", "a\r\n\r\nb"},
      {"\n\n", "\r\n\r\n"},
      {"end\r", "end\r\n"},
      {"end\r\n", "end\r\n"},
      {"\n\r", "\r\n\r\n"},
      {QStringLiteral("Gr\u00fc\u00dfe\nK\u00f8benhavn"), QStringLiteral("Gr\u00fc\u00dfe\r\nK\u00f8benhavn")},
  };
  for (const auto& c : cases) EXPECT_EQ(ToCrLfLineBreaks(c.in), c.out) << c.in.toStdString();
  QString mixed;
  const char* const breaks[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};
  for (int i = 0; i < 400; ++i) mixed += QStringLiteral("line %1").arg(i) + QLatin1String(breaks[i % 5]);
  EXPECT_EQ(ToCrLfLineBreaks(mixed), CrLfByCharacter(mixed));
}

}  // namespace
