#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include "sending/SmtpBodyEncoder.h"

namespace {

// The lines of a body as the SMTP connection split it before it gave the
// body whole: Latin-1, cut at CR LF, without the empty piece after the last.
QStringList LinesOf(const QByteArray& Body) {
  QStringList lines = QString::fromLatin1(Body).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

TEST(SmtpBodyEncoder, ABodyGivenWholeGoesOutAsItsLinesWould) {
  const QByteArray longLine(2500, 'x');
  const struct {
    const char* name;
    QByteArray body;
  } cases[] = {
      {"plain lines", "--b\r\nContent-Type: text/plain\r\n\r\nHello\r\n--b--\r\n"},
      {"no break at the end", "Hello\r\nworld"},
      {"empty", ""},
      {"only breaks", "\r\n\r\n"},
      {"leading dots", ".first\r\nmiddle\r\n..second\r\n.\r\n"},
      {"a line longer than SMTP allows", "a\r\n" + longLine + "\r\n." + longLine + "\r\n"},
      {"lines of the longest length and one more", QByteArray(998, 'y') + "\r\n" + QByteArray(999, 'z') + "\r\n"},
      {"a long last line without a break", "a\r\n" + QByteArray(999, 'z')},
      {"a dot inside a line only", "a.b\r\nc .\r\n"},
      {"a lone LF", "one\ntwo\r\nthree\r\n"},
      {"a lone CR", "one\rtwo\r\n"},
      {"a CR at the end", "one\r\ntwo\r"},
      {"eight-bit bytes", "J\xF6rg\r\n5 \x80\r\n"},
  };
  TSmtpBodyEncoder whole, lines;
  // Twice, so that what each keeps between bodies is used as well.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(whole.RawData(c.body), lines.Raw(LinesOf(c.body)));
    }
}

}  // namespace
