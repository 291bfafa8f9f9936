#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "sending/EmailServerMime.h"
#include "testsupport/TempDir.h"
#include "testsupport/mail/PythonMail.h"

using qvt::test::ParseMessageWithPython;
using qvt::test::PartPayload;

namespace {

QByteArray MessageOf(const TEmailServerMime& M) {
  return M.HeaderBlock().toLatin1() + "MIME-Version: 1.0\r\n\r\n" + M.Text();
}

QJsonArray PartsOf(const TEmailServerMime& M) {
  return ParseMessageWithPython(MessageOf(M)).value(QStringLiteral("parts")).toArray();
}

QString TypeAt(const QJsonArray& Parts, int I) { return Parts[I].toObject().value(QStringLiteral("type")).toString(); }
QString Field(const QJsonArray& Parts, int I, const char* Name) {
  return Parts[I].toObject().value(QLatin1String(Name)).toString();
}
QByteArray PayloadAt(const QJsonArray& Parts, int I) { return PartPayload(Parts[I].toObject()); }

class MimeWriter : public ::testing::Test {
protected:
  QString WriteFile(const QString& Name, const QByteArray& Bytes) {
    const QString path = QString::fromStdString(fDir.file(Name.toStdString()));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(Bytes), Bytes.size());
    return path;
  }
  QByteArray Binary(int Size, int Seed) {
    QByteArray b(Size, 0);
    for (int i = 0; i < Size; ++i) b[i] = static_cast<char>((i * 31 + Seed) & 255);
    return b;
  }
  qvt::test::TempDir fDir;
  TEmailServerMime fMime;
};

}  // namespace

TEST_F(MimeWriter, PlainTextOnlyIsTheWholeMessage) {
  fMime.SetMessageID(QStringLiteral("example.org"));
  fMime.SetPlainText(QString::fromUtf8("Grüße\nline two\n"));
  fMime.Build();
  const QStringList headers = fMime.HeaderBlock().split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(headers.size(), 4);
  EXPECT_TRUE(headers[0].startsWith("Message-ID: <"));
  EXPECT_EQ(headers[1], "Content-Transfer-Encoding: quoted-printable");
  EXPECT_EQ(headers[2], "Content-Type: text/plain; charset=\"iso-8859-1\"");
  EXPECT_EQ(headers[3], "Content-Disposition: inline");
  EXPECT_FALSE(fMime.Text().startsWith("This is a multipart"));
  EXPECT_TRUE(fMime.GetBoundary().isEmpty());
  const QJsonArray parts = PartsOf(fMime);
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(TypeAt(parts, 0), "text/plain");
  EXPECT_EQ(PayloadAt(parts, 0), QString::fromUtf8("Grüße\r\nline two\r\n").toLatin1());
  EXPECT_EQ(fMime.ContentLength(), QString::number(fMime.Text().size()));
}

TEST_F(MimeWriter, PlainAndHtmlAreAlternativesPlainFirst) {
  fMime.SetPlainText(QStringLiteral("plain body"));
  fMime.SetHtmlText(QStringLiteral("<p>html body</p>"));
  fMime.Build();
  EXPECT_TRUE(fMime.GetBoundary().endsWith("_alternative"));
  EXPECT_TRUE(fMime.Text().startsWith("This is a multipart message in mime format.\r\n"));
  const QJsonArray parts = PartsOf(fMime);
  ASSERT_EQ(parts.size(), 3);
  EXPECT_EQ(TypeAt(parts, 0), "multipart/alternative");
  EXPECT_EQ(TypeAt(parts, 1), "text/plain");
  EXPECT_EQ(TypeAt(parts, 2), "text/html");
  EXPECT_EQ(PayloadAt(parts, 1), "plain body");
  EXPECT_EQ(PayloadAt(parts, 2), "<p>html body</p>");
}

TEST_F(MimeWriter, HtmlWithImagesAndAttachmentNestsRelatedInMixed) {
  const QByteArray gif = Binary(3000, 1), png = Binary(777, 2), pdf = Binary(5001, 3);
  fMime.SetPlainText(QStringLiteral("plain"));
  fMime.SetHtmlText(QStringLiteral("<img src=\"cid:logo\"><img src=\"cid:photo.png\">"));
  fMime.AddFile(WriteFile("logo.gif", gif), true, QStringLiteral("logo"));
  fMime.AddFile(WriteFile("photo.png", png), true);
  fMime.AddFile(WriteFile("report.pdf", pdf), false);
  fMime.Build();
  const QJsonArray parts = PartsOf(fMime);
  ASSERT_EQ(parts.size(), 8);
  const QStringList types = {"multipart/mixed", "multipart/related", "multipart/alternative", "text/plain",
                             "text/html",       "image/gif",         "image/png",             "application/pdf"};
  for (int i = 0; i < parts.size(); ++i) EXPECT_EQ(TypeAt(parts, i), types[i]) << i;
  EXPECT_EQ(PayloadAt(parts, 5), gif);
  EXPECT_EQ(PayloadAt(parts, 6), png);
  EXPECT_EQ(PayloadAt(parts, 7), pdf);
  EXPECT_EQ(Field(parts, 5, "cid"), "<logo>");
  EXPECT_EQ(Field(parts, 6, "cid"), "<photo.png>");
  EXPECT_EQ(Field(parts, 5, "disposition"), "inline");
  EXPECT_EQ(Field(parts, 7, "disposition"), "attachment");
  EXPECT_EQ(Field(parts, 7, "filename"), "report.pdf");
  for (const auto& p : parts) EXPECT_TRUE(p.toObject().value("defects").toArray().isEmpty());
}

TEST_F(MimeWriter, LoneAttachmentIsTheWholeMessageInBase64) {
  const QByteArray data = Binary(1000, 4);
  fMime.AddFile(WriteFile("data.dat", data), false);
  fMime.Build();
  EXPECT_TRUE(fMime.HeaderBlock().contains("Content-Transfer-Encoding: base64"));
  EXPECT_TRUE(fMime.HeaderBlock().contains("Content-Type: application/octet-stream; name=\"data.dat\""));
  const QJsonArray parts = PartsOf(fMime);
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(PayloadAt(parts, 0), data);
  for (const QByteArray& line : fMime.Text().split('\n')) EXPECT_LE(line.size(), 77);
}

TEST_F(MimeWriter, ForcedMixedWrapsASingleText) {
  fMime.ForceMixed = true;
  fMime.SetHtmlText(QStringLiteral("<b>x</b>"));
  fMime.Build();
  const QJsonArray parts = PartsOf(fMime);
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(TypeAt(parts, 0), "multipart/mixed");
  EXPECT_EQ(TypeAt(parts, 1), "text/html");
  EXPECT_EQ(PayloadAt(parts, 1), "<b>x</b>");
}

TEST_F(MimeWriter, AccentedFileNameBecomesAnEncodedWord) {
  fMime.SetPlainText(QStringLiteral("x"));
  fMime.AddFile(WriteFile(QString::fromUtf8("Übersicht.txt"), "abc"), false);
  fMime.AddFile(WriteFile("plain name.txt", "def"), false);
  fMime.Build();
  EXPECT_TRUE(fMime.Text().contains("name=\"=?iso-8859-1?Q?=DCbersicht.txt?=\""));
  EXPECT_TRUE(fMime.Text().contains("filename=\"plain name.txt\""));
  const QJsonArray parts = PartsOf(fMime);
  ASSERT_EQ(parts.size(), 4);
  EXPECT_EQ(Field(parts, 2, "filename"), QString::fromUtf8("Übersicht.txt"));
  EXPECT_EQ(PayloadAt(parts, 2), "abc");
}

TEST_F(MimeWriter, TextTheCharsetCannotCarryIsWrittenInUtf8) {
  const QString text = QString::fromUtf8("Preis: 5 € – Łódź");
  fMime.SetPlainText(text);
  fMime.Build();
  EXPECT_TRUE(fMime.HeaderBlock().contains("charset=\"utf-8\""));
  const QJsonArray parts = PartsOf(fMime);
  EXPECT_EQ(Field(parts, 0, "charset"), "utf-8");
  EXPECT_EQ(QString::fromUtf8(PayloadAt(parts, 0)), text);
}

TEST_F(MimeWriter, UnknownExtensionGetsOctetStream) {
  EXPECT_EQ(TEmailServerMime::ContentTypeForFile("x.dat"), "application/octet-stream");
  EXPECT_EQ(TEmailServerMime::ContentTypeForFile("a/b/Photo.JPG"), "image/jpeg");
  EXPECT_EQ(TEmailServerMime::ContentTypeForFile("noextension"), "application/octet-stream");
}

// Quoted-printable cases: soft breaks, "=", bytes above 127, trailing blanks,
// and lines too long for SMTP when no encoding was asked for.
TEST(QuotedPrintable, EncodesAndDecodesBackExactly) {
  const QByteArray line200(200, 'a');
  const QByteArray qp = EncodeQuotedPrintable(line200);
  const QList<QByteArray> lines = qp.split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QByteArray(72, 'a') + "=\r");
  EXPECT_EQ(lines[1], QByteArray(72, 'a') + "=\r");
  EXPECT_EQ(lines[2], QByteArray(56, 'a'));
  EXPECT_EQ(EncodeQuotedPrintable("a=b\xE9\r\nend \r\ntab\t"), "a=3Db=E9\r\nend=20\r\ntab=09");

  TEmailServerMime mime;
  mime.TextEncoding = etNoEncoding;
  const QString text = QString(2500, QLatin1Char('x')) + "\r\nshort line with trailing blank \r\n" + QString::fromUtf8("é");
  mime.SetPlainText(text);
  mime.Build();
  EXPECT_TRUE(mime.HeaderBlock().contains("quoted-printable"));
  EXPECT_FALSE(HasLongLine(mime.Text(), 76));
  const QJsonArray parts = PartsOf(mime);
  EXPECT_EQ(QString::fromLatin1(PayloadAt(parts, 0)), text);
}

TEST(EncodedWords, ParameterWordsEncodeOnlyEightBitEqualsBlanksControlsQuotesUnderscoresAndQuestionMarks) {
  const struct {
    const char* name;
    const char* word;
  } cases[] = {
      {"plain name (1).txt", "plain name (1).txt"},
      {"Übersicht.txt", "=?iso-8859-1?Q?=DCbersicht.txt?="},
      {"Ä-b+c,d;e(f)[g]@h!~{i}.pdf", "=?iso-8859-1?Q?=C4-b+c,d;e(f)[g]@h!~{i}.pdf?="},
      {"Ä a_b=c\"d?e\tf.txt", "=?iso-8859-1?Q?=C4=20a=5Fb=3Dc=22d=3Fe=09f.txt?="},
      {"tab\there.txt", "=?iso-8859-1?Q?tab=09here.txt?="},
      {"€uro.txt", "=?utf-8?Q?=E2=82=ACuro.txt?="},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EncodeParameterWord(QString::fromUtf8(c.name), "iso-8859-1"), QString::fromUtf8(c.word)) << c.name;
  // A long name gives several words, separated by blanks, none split inside a character.
  const QString words = EncodeParameterWord(QString(80, QChar(0x00E9)), "utf-8");
  EXPECT_FALSE(words.contains('\r'));
  for (const QString& word : words.split(' ')) {
    EXPECT_LE(word.size(), 75);
    EXPECT_TRUE(word.startsWith("=?utf-8?Q?=C3=A9") && word.endsWith("=C3=A9?=")) << word.toStdString();
  }
}

TEST(EncodedWords, HeaderWordsAreShortCompleteAndOnlyWhenNeeded) {
  EXPECT_EQ(EncodeHeaderWord("plain ascii", "iso-8859-1"), "plain ascii");
  EXPECT_EQ(EncodeHeaderWord(QString::fromUtf8("Grüße"), "iso-8859-1"), "=?iso-8859-1?Q?Gr=FC=DFe?=");
  EXPECT_EQ(EncodeHeaderWord(QString::fromUtf8("a_b?c"), "iso-8859-1"), "a_b?c");
  EXPECT_EQ(EncodeHeaderWord(QString::fromUtf8("€ a_b"), "iso-8859-1"), "=?utf-8?Q?=E2=82=AC=20a=5Fb?=");
  const QString longText = QString(60, QChar(0x00E9)) + QString::fromUtf8("😀") + QString(30, QChar(0x0142));
  const QString encoded = EncodeHeaderWord(longText, "utf-8");
  QString decoded;
  for (const QString& word : encoded.split("\r\n ")) {
    EXPECT_LE(word.size(), 75);
    ASSERT_TRUE(word.startsWith("=?utf-8?Q?") && word.endsWith("?="));
    QByteArray bytes;
    const QString body = word.mid(10, word.size() - 12);
    for (qsizetype i = 0; i < body.size(); ++i) {
      if (body[i] == '=') {
        bytes += char(body.mid(i + 1, 2).toInt(nullptr, 16));
        i += 2;
      } else {
        bytes += body[i].toLatin1();
      }
    }
    // Every word decodes on its own: no character is split between two words.
    EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
    decoded += QString::fromUtf8(bytes);
  }
  EXPECT_EQ(decoded, longText);
}

TEST(HeaderValues, AreSanitizedAndNamesQuotedOrEncoded) {
  const char withNul[] = "a\r\nBcc: x@y\0z";  // the NUL inside, not the one that ends it
  EXPECT_EQ(SanitizeHeaderValue(QString::fromUtf8(withNul, sizeof withNul - 1)), "aBcc: x@yz");
  EXPECT_EQ(EncodeAddressForHeader("John Smith <js@example.org>", "iso-8859-1"), "John Smith <js@example.org>");
  EXPECT_EQ(EncodeAddressForHeader("Smith, John <js@example.org>", "iso-8859-1"), "\"Smith, John\" <js@example.org>");
  EXPECT_EQ(EncodeAddressForHeader("\"Smith, John\" <js@example.org>", "iso-8859-1"), "\"Smith, John\" <js@example.org>");
  EXPECT_EQ(EncodeAddressForHeader(QString::fromUtf8("Jörg <j@example.org>"), "iso-8859-1"),
            "=?iso-8859-1?Q?J=F6rg?= <j@example.org>");
  EXPECT_EQ(EncodeAddressForHeader("bare@example.org", "iso-8859-1"), "bare@example.org");
  EXPECT_EQ(EncodeAddressForHeader("Evil\r\nBcc: x <e@example.org>", "iso-8859-1"), "\"EvilBcc: x\" <e@example.org>");
}
