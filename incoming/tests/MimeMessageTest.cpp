/*
 * Feeds complete raw messages to ParseMimeMessage and compares the decoded headers, bodies and
 * parts, then does the same for the decoding routines below it. The samples cover alternative
 * bodies, old character sets, a bounce and a forwarded message with attachments. Further tests
 * feed malformed and randomly damaged input, where an EError is the only failure allowed, and one
 * measures the memory used for deep nesting in a separate process.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/Exceptions.h"
#include "incoming/MimeCoding.h"
#include "incoming/MimeMessage.h"

namespace {

// The raw strings end their lines with a bare LF, while mail uses CR LF. The text must not contain
// CR LF already, or the CR would be doubled.
QByteArray Crlf(const char* text) { return QByteArray(text).replace("\n", "\r\n"); }

// Packs many header forms into one message: a folded Received line, adjacent encoded words in
// base64 and quoted-printable, a quoted name with a comma, a name given as a trailing comment, and
// an address group.
const char* const kAlternative = R"(Return-Path: <anna@example.org>
Received: from mail.example.org (mail.example.org [127.0.0.2])
	by mx.example.net (Postfix) with ESMTPS id 4F2A1C0
	for <list@example.net>; Tue, 15 Dec 2026 09:12:01 +0000 (UTC)
From: =?ISO-8859-1?Q?Anna_M=FCller?= <anna@example.org>
To: "Doe, Jane" <jane@example.net>, bob@example.net (Bob Builder)
Cc: Team: carl@example.net, "Dora" <dora@example.net>;
Subject: =?UTF-8?B?R3LDvMOfZQ==?= =?UTF-8?Q?_aus_K=C3=B6ln?= und mehr
Date: Tue, 15 Dec 2026 10:12:00 +0100
Message-ID: <1234@example.org>
X-Mailer-UID: UID1234
MIME-Version: 1.0
Content-Type: multipart/alternative; boundary="b1_=_alt"

This is a multi-part message in MIME format.
--b1_=_alt
Content-Type: text/plain; charset=utf-8
Content-Transfer-Encoding: quoted-printable

Caf=C3=A9 au lait, a very long line that the sender wrapped with a soft =
line break.
subscribe news
--b1_=_alt
Content-Type: text/html; charset="utf-8"
Content-Transfer-Encoding: base64

PGh0bWw+PGJvZHk+PHA+Q2Fmw6kgYXUgbGFpdDwvcD48L2JvZHk+PC9odG1sPg==
--b1_=_alt--
)";

// The subject carries a raw 8-bit byte instead of an encoded word, so the parser has to find a
// character set for it by itself.
const char* const kLatin1 = "From: Zoe <zoe@example.org>\nTo: list@example.net\nSubject: Caf\xe9\n"
                            "Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: 8bit\n\n"
                            "Caf\xe9 cr\xe8me\n";

// Byte 0x80 is the euro sign in Windows-1252 but a control character in ISO-8859-1, so this sample
// tells the two fallbacks apart.
const char* const kCp1252Unlabelled = "From: x@example.org\nSubject: price\n\nCost: \x80 5\n";

const char* const kKoi8 = "From: ivan@example.org\nSubject: =?koi8-r?B?8NLJ18XU?=\n"
                          "Content-Type: text/plain; charset=\"KOI8-R\"\n\n\xf0\xd2\xc9\xd7\xc5\xd4\n";

// The boundary stands on a folded continuation line and contains a dot and a slash, so the
// parameter has to be read across the fold and the delimiter matched literally.
const char* const kPostfixBounce = R"(Return-Path: <>
Received: by mx.example.net (Postfix)
	id 3C7D01A0; Tue, 15 Dec 2026 10:20:03 +0000 (UTC)
Date: Tue, 15 Dec 2026 10:20:03 +0000 (UTC)
From: MAILER-DAEMON@mx.example.net (Mail Delivery System)
Subject: Undelivered Mail Returned to Sender
To: list@example.net
Auto-Submitted: auto-replied
MIME-Version: 1.0
Content-Type: multipart/report; report-type=delivery-status;
	boundary="3C7D01A0.1765794003/mx.example.net"
Content-Transfer-Encoding: 8bit
Message-Id: <20261215102003.3C7D01A0@mx.example.net>

This is a MIME-encapsulated message.

--3C7D01A0.1765794003/mx.example.net
Content-Description: Notification
Content-Type: text/plain; charset=utf-8
Content-Transfer-Encoding: 8bit

This is the mail system at host mx.example.net.

I'm sorry to have to inform you that your message could not
be delivered to one or more recipients.

<gone@example.com>: host mail.example.com[127.0.0.9] said: 550 5.1.1
    <gone@example.com>: Recipient address rejected: User unknown (in reply to
    RCPT TO command)

--3C7D01A0.1765794003/mx.example.net
Content-Description: Delivery report
Content-Type: message/delivery-status

Reporting-MTA: dns; mx.example.net
X-Postfix-Queue-ID: 3C7D01A0
X-Postfix-Sender: rfc822; list@example.net
Arrival-Date: Tue, 15 Dec 2026 10:20:01 +0000 (UTC)

Final-Recipient: rfc822; gone@example.com
Original-Recipient: rfc822;gone@example.com
Action: failed
Status: 5.1.1
Remote-MTA: dns; mail.example.com
Diagnostic-Code: smtp; 550 5.1.1 <gone@example.com>: Recipient address
    rejected: User unknown

--3C7D01A0.1765794003/mx.example.net
Content-Description: Undelivered Message Headers
Content-Type: text/rfc822-headers
Content-Transfer-Encoding: 8bit

From: list@example.net
To: gone@example.com
Subject: December news
X-Mailer-UID: UID77

--3C7D01A0.1765794003/mx.example.net--
)";

// A multipart message inside a multipart message, each with its own boundary. The delimiters of
// the inner one must not be taken for parts of the outer one.
const char* const kForward = R"(From: Ben <ben@example.org>
To: list@example.net
Subject: Fwd: Hello
Content-Type: multipart/mixed; boundary=outer

--outer
Content-Type: text/plain; charset=us-ascii

See below.
--outer
Content-Type: message/rfc822; name="Hello.eml"
Content-Disposition: attachment; filename="Hello.eml"

From: Cleo <cleo@example.org>
To: ben@example.org
Subject: Hello
Content-Type: multipart/mixed; boundary=inner

--inner
Content-Type: text/plain

Inner text
--inner
Content-Type: application/pdf; name="report.pdf"
Content-Transfer-Encoding: base64
Content-Disposition: attachment; filename*=UTF-8''na%C3%AFve%20report.pdf

JVBERi0xLjQK
--inner--
--outer
Content-Type: image/png
Content-ID: <logo@example.org>
Content-Disposition: inline
Content-Transfer-Encoding: base64

iVBORw0KGgo=
--outer--
)";

}  // namespace

TEST(MimeMessageParser, AlternativeBodiesAndEncodedHeaders) {
  const TMimeMessage m = ParseMimeMessage(Crlf(kAlternative));
  // The blank between two adjacent encoded words is dropped, and the one before "aus" comes from
  // the underscore in the second word. The blank before the unencoded "und" is kept.
  EXPECT_EQ(m.Subject, QString::fromUtf8("Grüße aus Köln und mehr"));
  EXPECT_EQ(m.From.Name, QString::fromUtf8("Anna Müller"));
  EXPECT_EQ(m.From.Email, "anna@example.org");
  // The comma inside the quoted "Doe, Jane" does not separate addresses; otherwise there would be
  // three.
  ASSERT_EQ(m.To.size(), 2);
  EXPECT_EQ(m.To[0].Name, "Doe, Jane");
  EXPECT_EQ(m.To[0].Email, "jane@example.net");
  EXPECT_EQ(m.To[1].Name, "Bob Builder");
  EXPECT_EQ(m.To[1].Email, "bob@example.net");
  // The group name Team and its closing semicolon vanish, and just the two members remain.
  ASSERT_EQ(m.Cc.size(), 2);
  EXPECT_EQ(m.Cc[0].Email, "carl@example.net");
  EXPECT_EQ(m.Cc[1].Name, "Dora");
  EXPECT_EQ(m.ContentType, "multipart/alternative");
  // The soft line break joins two lines into one. The line break before the next delimiter belongs
  // to the delimiter, so the text ends without one.
  EXPECT_EQ(m.PlainBody, QString::fromUtf8("Café au lait, a very long line that the sender wrapped with a soft line "
                                           "break.\r\nsubscribe news"));
  EXPECT_EQ(m.HtmlBody, QString::fromUtf8("<html><body><p>Café au lait</p></body></html>"));
  // Body is filled for messages of a single part; a multipart message leaves it empty and uses
  // PlainBody and HtmlBody.
  EXPECT_TRUE(m.Body.isEmpty());
  ASSERT_EQ(m.Parts.size(), 2);
  EXPECT_EQ(m.Parts[0].ContentType, "text/plain");
  EXPECT_FALSE(m.Parts[0].IsAttachment());
  EXPECT_EQ(m.Parts[1].ContentType, "text/html");
  EXPECT_EQ(m.CharSet, "utf-8");
  // Header names are looked up without regard to case.
  EXPECT_EQ(m.Header("x-mailer-uid"), "UID1234");
  EXPECT_TRUE(m.RawHeaders.contains("Received: from mail.example.org"));
  // The raw headers keep the fold with its tab instead of joining the lines.
  EXPECT_TRUE(m.RawHeaders.contains("\tby mx.example.net"));
  // 10:12 at +0100 is 09:12 UTC.
  EXPECT_EQ(m.DateTime.toUTC(), QDateTime(QDate(2026, 12, 15), QTime(9, 12), Qt::UTC));
}

TEST(MimeMessageParser, CharactersetsOfSinglePartMessages) {
  struct Case {
    const char* raw;
    QString subject;
    QString body;
  };
  const Case cases[] = {
      {kLatin1, QString::fromUtf8("Café"), QString::fromUtf8("Café crème\n")},
      {kCp1252Unlabelled, "price", QString::fromUtf8("Cost: € 5\n")},
      {kKoi8, QString::fromUtf8("Привет"), QString::fromUtf8("Привет\n")},
  };
  for (const Case& c : cases) {
    // Passed without Crlf: bare LF endings are accepted and stay as they are in the body. The last
    // line break stays too, unlike in a part that a delimiter ends.
    const TMimeMessage m = ParseMimeMessage(QByteArray(c.raw));
    EXPECT_EQ(m.Subject, c.subject);
    EXPECT_EQ(m.Body, c.body);
    EXPECT_EQ(m.PlainBody, c.body);
    EXPECT_TRUE(m.Parts.isEmpty());
  }
}

TEST(MimeMessageParser, DeliveryStatusNotification) {
  const TMimeMessage m = ParseMimeMessage(Crlf(kPostfixBounce));
  EXPECT_EQ(m.From.Email, "MAILER-DAEMON@mx.example.net");
  EXPECT_EQ(m.From.Name, "Mail Delivery System");
  EXPECT_EQ(m.Subject, "Undelivered Mail Returned to Sender");
  EXPECT_EQ(m.DateTime.toUTC(), QDateTime(QDate(2026, 12, 15), QTime(10, 20, 3), Qt::UTC));
  ASSERT_EQ(m.Parts.size(), 3);
  EXPECT_EQ(m.Parts[0].ContentType, "text/plain");
  EXPECT_TRUE(m.PlainBody.contains("Recipient address rejected: User unknown"));
  EXPECT_EQ(m.Parts[1].ContentType, "message/delivery-status");
  // The delivery status is not a text type, yet its content must be available in Text, and so must
  // the returned headers in the third part.
  EXPECT_TRUE(m.Parts[1].Text.contains("Final-Recipient: rfc822; gone@example.com"));
  EXPECT_TRUE(m.Parts[1].Text.contains("Status: 5.1.1"));
  EXPECT_EQ(m.Parts[2].ContentType, "text/rfc822-headers");
  EXPECT_TRUE(m.Parts[2].Text.contains("X-Mailer-UID: UID77"));
}

TEST(MimeMessageParser, ForwardedMessageAttachmentsAndInlineImage) {
  const TMimeMessage m = ParseMimeMessage(Crlf(kForward));
  EXPECT_EQ(m.PlainBody, "See below.");
  // The forwarded message counts as one part; its own text and PDF do not appear in this list.
  ASSERT_EQ(m.Parts.size(), 3);
  const TMimePart& eml = m.Parts[1];
  EXPECT_EQ(eml.ContentType, "message/rfc822");
  EXPECT_EQ(eml.FileName, "Hello.eml");
  EXPECT_TRUE(eml.IsAttachment());
  // Data holds the forwarded message complete with its headers, so it can be parsed like received
  // mail.
  const TMimeMessage inner = ParseMimeMessage(eml.Data);
  EXPECT_EQ(inner.Subject, "Hello");
  EXPECT_EQ(inner.From.Email, "cleo@example.org");
  EXPECT_EQ(inner.PlainBody, "Inner text");
  ASSERT_EQ(inner.Parts.size(), 2);
  // The encoded filename* parameter wins over the plain name in Content-Type, which says
  // report.pdf.
  EXPECT_EQ(inner.Parts[1].FileName, QString::fromUtf8("naïve report.pdf"));
  EXPECT_EQ(inner.Parts[1].Data, QByteArray("%PDF-1.4\n"));
  const TMimePart& image = m.Parts[2];
  // The angle brackets around the Content-ID are removed.
  EXPECT_EQ(image.ContentID, "logo@example.org");
  EXPECT_EQ(image.Disposition, "inline");
  // An image marked inline and without a file name is not an attachment.
  EXPECT_FALSE(image.IsAttachment());
  EXPECT_EQ(image.Data.left(4), QByteArray("\x89PNG"));
}

TEST(MimeMessageParser, MalformedInputGivesAClearError) {
  struct Case {
    QByteArray raw;
    const char* reason;
  };
  QByteArray deep = "Content-Type: multipart/mixed; boundary=b0\n\n";
  // Each step opens a part of the level above and declares that part to be a multipart of its own,
  // which gives 41 levels. The memory test below nests 30 and has to parse, so the limit must lie
  // between the two.
  for (int i = 1; i <= 40; ++i) deep += "--b" + QByteArray::number(i - 1) + "\nContent-Type: multipart/mixed; boundary=b" + QByteArray::number(i) + "\n\n";
  const Case cases[] = {
      {"", "The message is empty."},
      {"   \r\n\r\n", "The message is empty."},
      {"just some words without any header\nsecond line\n", "The message does not begin with header lines."},
      {"Subject: x\nContent-Type: multipart/mixed\n\nbody\n", "A multipart section has no boundary."},
      {"Subject: x\nContent-Type: multipart/mixed; boundary=zz\n\nno delimiter here\n",
       "The multipart body has no part delimiter \"--zz\"."},
      {deep, "The message nests its parts too deeply."},
  };
  for (const Case& c : cases) {
    try {
      ParseMimeMessage(c.raw);
      // ADD_FAILURE does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.reason;
    } catch (const EError& e) {
      EXPECT_EQ(e.MessageText(), c.reason);
    }
  }
}

TEST(MimeMessageParser, DamagedMessagesNeverCrash) {
  const QByteArray seeds[] = {Crlf(kAlternative), Crlf(kPostfixBounce), Crlf(kForward)};
  // The fixed seed makes every run damage the messages in the same way, so a failing round can be
  // repeated.
  QRandomGenerator random(20261215);
  for (int round = 0; round < 300; ++round) {
    QByteArray raw = seeds[round % 3];
    const int edits = 1 + int(random.bounded(20));
    // The loop stops once the message is empty, because the edits below need a valid position.
    for (int e = 0; e < edits && !raw.isEmpty(); ++e) {
      const qsizetype at = random.bounded(int(raw.size()));
      switch (random.bounded(3)) {
        case 0: raw[at] = char(random.bounded(256)); break;
        // Removes up to 39 bytes; a count that reaches past the end just cuts the message there.
        case 1: raw.remove(at, random.bounded(40)); break;
        // Inserts one of ten characters that carry meaning in headers, encoded words and
        // delimiters. The bound must match the length of the string.
        default: raw.insert(at, "=?\r\n--\"<(;"[random.bounded(10)]); break;
      }
    }
    // A damaged message may parse or be refused with EError. Any other exception leaves the test
    // and fails it.
    try {
      const TMimeMessage m = ParseMimeMessage(raw);
      (void)m.PlainBody.size();
    } catch (const EError&) {
    }
  }
}

TEST(MimeCoding, DecodingRoutines) {
  // =3D becomes an equals sign, both soft breaks vanish even with a blank after the sign, and the
  // invalid =ZZ stays as written.
  EXPECT_EQ(DecodeQuotedPrintable("a=3Db=\r\nc= \r\nd=ZZ"), QByteArray("a=bcd=ZZ"));
  EXPECT_EQ(DecodeHeaderText("=?utf-8?q?a?= =?utf-8?q?b?= c =?bogus"), "ab c =?bogus");
  // With an unknown character set the word is still decoded, and byte E9 comes out as é.
  EXPECT_EQ(DecodeHeaderText("=?unknown-charset?Q?caf=E9?="), QString::fromUtf8("café"));
  // The file name comes in two numbered pieces: the first is percent-encoded UTF-8, the second a
  // plain quoted string. They are joined in order to Grüsse.txt.
  const THeaderParams p = ParseHeaderParams(R"(attachment; filename*0*=UTF-8''Gr%C3%BC; filename*1="sse.txt"; size=12)");
  EXPECT_EQ(p.Value, "attachment");
  EXPECT_EQ(p.Param("FILENAME"), QString::fromUtf8("Grüsse.txt"));
  EXPECT_EQ(p.Param("size"), "12");
  EXPECT_EQ(DecodeTransferEncoding("aGVsbG8=\r\n", "Base64"), QByteArray("hello"));
  // Under 7bit the text is not quoted-printable, so =41 must not turn into a letter.
  EXPECT_EQ(DecodeTransferEncoding("=41", "7bit"), QByteArray("=41"));
  // Words that are never closed are searched to the end once, not once a
  // word: 1.4 MB of them took minutes.
  const QByteArray unclosed = QByteArray("=?a?q?x").repeated(200000);
  QElapsedTimer timer;
  timer.start();
  // Comparing inside EXPECT_TRUE keeps a failure from printing both long strings.
  EXPECT_TRUE(DecodeHeaderText(unclosed) == QString::fromLatin1(unclosed));
  // A closed word ahead of unclosed ones is still decoded, and the blank after it stays because
  // the next word is not a valid one.
  EXPECT_EQ(DecodeHeaderText("=?utf-8?q?b?= =?a?q?y =?utf-8?q?c"), "b =?a?q?y =?utf-8?q?c");
  EXPECT_LT(timer.elapsed(), 5000);
}

namespace {

constexpr int kNestingDepth = 30;
constexpr qsizetype kNestedTextBytes = qsizetype(60) << 20;
// 400 MiB leaves room for the raw message of 60 MiB and its text as UTF-16, which takes twice
// that. One copy for each of the 30 levels would need 1800 MiB and fail.
constexpr long kPeakLimitKiB = 400L << 10;

// A message of about 60 MB whose one text part lies 30 multipart levels deep.
QByteArray DeeplyNestedMessage() {
  QByteArray raw;
  // The extra 8 KiB hold the closing delimiters. Without the reserve the buffer would grow by
  // reallocation, and old and new block together would raise the measured peak.
  raw.reserve(kNestedTextBytes + 8192);
  raw += "From: a@example.org\r\nSubject: nested\r\nMIME-Version: 1.0\r\n";
  for (int level = 0; level < kNestingDepth; ++level) {
    // From the second level on, this header belongs to the part that the delimiter of the level
    // before has just opened.
    raw += "Content-Type: multipart/mixed; boundary=\"b" + QByteArray::number(level) + "\"\r\n\r\n";
    raw += "--b" + QByteArray::number(level) + "\r\n";
  }
  raw += "Content-Type: text/plain; charset=us-ascii\r\n\r\n";
  const QByteArray line = QByteArray(76, 'x') + "\r\n";
  while (raw.size() + line.size() < kNestedTextBytes) raw += line;
  // The innermost level has to be closed first.
  for (int level = kNestingDepth - 1; level >= 0; --level) raw += "\r\n--b" + QByteArray::number(level) + "--\r\n";
  return raw;
}

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports this peak in KiB. It never falls during the life of a process, so memory freed
  // before the second reading still counts.
  return usage.ru_maxrss;
}

// Runs in a process of its own: builds and parses the message and exits 0
// when the peak grew by less than the limit and the text came out whole.
[[noreturn]] void ParseNestedMessageInBoundedMemory() {
  // Taken before the message is built, so the raw buffer is part of the measured growth.
  const long before = PeakResidentKiB();
  int code = 0;
  qsizetype textSize = 0;
  {
    const QByteArray raw = DeeplyNestedMessage();
    const TMimeMessage message = ParseMimeMessage(raw);
    // The value -1 stands for a wrong number of parts. It fails the size check below and avoids
    // first() on an empty list.
    textSize = message.Parts.size() == 1 ? message.Parts.first().Text.size() : -1;
    // Headers and delimiters take far less than 64 KiB of the raw size, so a shorter text means
    // that some of it was lost.
    if (textSize < kNestedTextBytes - (qsizetype(64) << 10) || message.PlainBody.size() != textSize) code = 2;
  }
  const long grown = PeakResidentKiB() - before;
  // Exceeding the memory limit takes precedence over exit code 2 for a damaged text.
  if (grown >= kPeakLimitKiB) code = 1;
  std::fprintf(stderr, "peak grew by %ld MiB, text %lld bytes\n", grown >> 10, static_cast<long long>(textSize));
  std::fflush(stderr);
  // Ends the process at once, without exit handlers or destructors of static objects; buffered
  // output is not sure to be written, hence the flush before it.
  std::_Exit(code);
}

}  // namespace

// Parts are views into the one raw buffer: nesting adds no copies.
TEST(MimeMessageMemory, DeeplyNestedMessageParsesInBoundedMemory) {
  // A fresh process started from the test program, so that no memory of
  // earlier tests counts and the peak is the parse's own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Both must hold: exit code 0 and the line on stderr that matches the pattern.
  EXPECT_EXIT(ParseNestedMessageInBoundedMemory(), testing::ExitedWithCode(0), "peak grew by");
}
