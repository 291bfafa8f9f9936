/*
 * Writes message files with the compound-file library and reads them back, so that the expected
 * values do not depend on the reader's own code. A test fills a TStorageSpec for the message and
 * one for each recipient and attachment, and TMessageFileWriter turns them into nested storages
 * and streams. ReadCompoundMessageFile is then checked field by field, and LoadOutlookMessageFile
 * for what it makes of the same file, including the attachments it saves. The last test gives both
 * of them files they must refuse.
 */
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/MailRoutines.h"
#include "outlook/CompoundMessageFile.h"
#include "outlook/OutlookMessageFiles.h"

namespace {

// Low byte first, without a byte order mark or a closing zero: "é" (U+00E9) becomes E9 00. A
// character outside the basic plane is two QChars and comes out as its surrogate pair in order.
QByteArray Utf16(const QString& Text) {
  QByteArray bytes;
  for (const QChar c : Text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return bytes;
}

// Lowest byte first, so Le(0x0C150003, 4) gives 03 00 15 0C. Bytes must not exceed 8, since a
// shift by 64 or more is undefined.
QByteArray Le(std::uint64_t Value, int Bytes) {
  QByteArray out;
  for (int i = 0; i < Bytes; ++i) out.append(static_cast<char>((Value >> (8 * i)) & 0xFF));
  return out;
}

// One storage being written: named property streams and the fixed-size
// property table.
struct TStorageSpec {
  std::vector<std::pair<QString, QByteArray>> Streams;
  QByteArray Fixed;

  // The stream's name carries the property id and its type in hexadecimal: 0x0037 as Unicode text
  // is "__substg1.0_0037001F". The name is all that tells a reader how to take the bytes.
  void Text(std::uint16_t Id, const QString& Value) {
    Streams.emplace_back(QString::asprintf("__substg1.0_%04X001F", Id), Utf16(Value));
  }
  // Type 001E marks 8-bit text. The bytes are stored as given, and their meaning depends on a code
  // page property elsewhere in the message.
  void Text8(std::uint16_t Id, const QByteArray& Value) {
    Streams.emplace_back(QString::asprintf("__substg1.0_%04X001E", Id), Value);
  }
  void Binary(std::uint16_t Id, const QByteArray& Value) {
    Streams.emplace_back(QString::asprintf("__substg1.0_%04X0102", Id), Value);
  }
  // Values of fixed size get no stream but a 16-byte entry in the table: 4 bytes with the id in
  // the high half and the type in the low half, 4 bytes of flags and 8 bytes of value. A 32-bit
  // number is widened with zeros to keep the entries equally long.
  void Long(std::uint16_t Id, std::uint32_t Value) {
    Fixed += Le((static_cast<std::uint32_t>(Id) << 16) | 0x0003, 4) + Le(6, 4) + Le(Value, 8);
  }
  // Times are stored as steps of 100 nanoseconds since 1601. The constant is the distance from
  // 1601 to 1970 in milliseconds, and the factor 10000 turns milliseconds into steps, so the start
  // of 1970 in UTC becomes 116444736000000000. A date before 1601 would be negative and wrap in
  // the unsigned type.
  void Time(std::uint16_t Id, const QDateTime& Value) {
    const std::uint64_t ticks = static_cast<std::uint64_t>(Value.toMSecsSinceEpoch() + 11644473600000LL) * 10000;
    Fixed += Le((static_cast<std::uint32_t>(Id) << 16) | 0x0040, 4) + Le(6, 4) + Le(ticks, 8);
  }
};

// Writes a message file with the library's compound-file writer.
class TMessageFileWriter {
public:
  // The throw leaves nothing to release: no object has been created by then, and the destructor
  // does not run for a constructor that fails.
  explicit TMessageFileWriter(const QString& FileName) {
    gsf_init();
    GError* error = nullptr;
    fSink = gsf_output_stdio_new(QFile::encodeName(FileName).constData(), &error);
    if (!fSink) throw EError(QStringLiteral("cannot create the test file"));
    fRoot = gsf_outfile_msole_new(fSink);
  }
  ~TMessageFileWriter() {
    g_object_unref(fRoot);
    g_object_unref(fSink);
  }

  // The root must be closed last, after all children, because closing it writes the directory of
  // the compound file. Until then the file cannot be read, and afterwards nothing can be added, so
  // a writer serves for one message.
  void Write(const TStorageSpec& Message, const std::vector<TStorageSpec>& Recipients,
             const std::vector<TStorageSpec>& Attachments) {
    WriteStorage(fRoot, Message, 32);
    for (std::size_t i = 0; i < Recipients.size(); ++i)
      WriteChild(QString::asprintf("__recip_version1.0_#%08zX", i), Recipients[i]);
    for (std::size_t i = 0; i < Attachments.size(); ++i)
      WriteChild(QString::asprintf("__attach_version1.0_#%08zX", i), Attachments[i]);
    ASSERT_TRUE(gsf_output_close(GSF_OUTPUT(fRoot)));
  }

private:
  // Children are numbered from 0 in eight hexadecimal digits, giving
  // "__recip_version1.0_#00000000" for the first recipient. TRUE asks the library for a storage,
  // where WriteStream passes FALSE for a stream.
  void WriteChild(const QString& Name, const TStorageSpec& Spec) {
    GsfOutput* dir = gsf_outfile_new_child(fRoot, Name.toLatin1().constData(), TRUE);
    WriteStorage(GSF_OUTFILE(dir), Spec, 8);
    ASSERT_TRUE(gsf_output_close(dir));
    g_object_unref(dir);
  }
  static void WriteStream(GsfOutfile* Dir, const QString& Name, const QByteArray& Data) {
    GsfOutput* s = gsf_outfile_new_child(Dir, Name.toLatin1().constData(), FALSE);
    ASSERT_TRUE(gsf_output_write(s, static_cast<size_t>(Data.size()), reinterpret_cast<const guint8*>(Data.data())));
    ASSERT_TRUE(gsf_output_close(s));
    g_object_unref(s);
  }
  // The property stream is written even when there are no fixed values, and then holds only its
  // zeroed header. The header is 32 bytes in the message itself and 8 in a recipient or
  // attachment; a wrong size would shift every entry after it.
  static void WriteStorage(GsfOutfile* Dir, const TStorageSpec& Spec, int HeaderSize) {
    for (const auto& [name, data] : Spec.Streams) WriteStream(Dir, name, data);
    WriteStream(Dir, QStringLiteral("__properties_version1.0"), QByteArray(HeaderSize, '\0') + Spec.Fixed);
  }

  GsfOutput* fSink = nullptr;
  GsfOutfile* fRoot = nullptr;
};

// Type is 1 for To, 2 for Cc and 3 for Bcc. An empty Smtp leaves the property out altogether,
// which makes a recipient known only by its Exchange address.
TStorageSpec Recipient(const QString& Name, const QString& Smtp, int Type, const QString& Exchange = {}) {
  TStorageSpec r;
  r.Text(0x3001, Name);
  if (!Smtp.isEmpty()) r.Text(0x39FE, Smtp);
  if (!Exchange.isEmpty()) {
    r.Text(0x3002, QStringLiteral("EX"));
    r.Text(0x3003, Exchange);
  }
  r.Long(0x0C15, static_cast<std::uint32_t>(Type));
  return r;
}

class CompoundMessageFileTest : public ::testing::Test {
protected:
  // The file is only named here. Each test writes it, or leaves it missing, and it goes away with
  // the temporary folder.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    file = dir.filePath(QStringLiteral("Saved.msg"));
  }
  QTemporaryDir dir;
  QString file;
};

TEST_F(CompoundMessageFileTest, EveryFieldOfAWrittenFileReadsBack) {
  const QDateTime sent(QDate(2026, 3, 4), QTime(10, 20, 30), Qt::UTC);
  TStorageSpec m;
  m.Text(0x0037, QStringLiteral("Réunion du club"));
  m.Text(0x0C1A, QStringLiteral("Ann Smith"));
  // The sender's main address is an Exchange path, which is no use as an email address. The reader
  // has to take the SMTP address from the separate property 0x5D01.
  m.Text(0x0C1E, QStringLiteral("EX"));
  m.Text(0x0C1F, QStringLiteral("/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN"));
  m.Text(0x5D01, QStringLiteral("ann@example.com"));
  m.Text(0x1000, QStringLiteral("Plain body"));
  m.Binary(0x1013, QByteArray("<html><body>Hello <img src=\"cid:logo@x\"> caf\xC3\xA9</body></html>"));
  // The HTML is stored as bytes, and 65001 names them as UTF-8: C3 A9 must come back as a single
  // "é".
  m.Long(0x3FDE, 65001);
  m.Text(0x007D, QStringLiteral("Received: from a\r\nX-Test: 1\r\n"));
  m.Time(0x0039, sent);
  TStorageSpec logo;
  logo.Text(0x3707, QStringLiteral("logo.png"));
  logo.Text(0x3712, QStringLiteral("logo@x"));
  logo.Binary(0x3701, QByteArray("\x89PNG-data", 9));
  TStorageSpec report;
  // A stored path never chooses where the file goes.
  report.Text(0x3707, QStringLiteral("..\\..\\evil\\report.txt"));
  report.Binary(0x3701, QByteArray("figures"));
  TStorageSpec embedded;  // an attached message keeps its data in a storage: left out
  embedded.Text(0x3001, QStringLiteral("Forwarded"));
  // The writer is a temporary, destroyed at the end of this statement, so it has let go of the
  // file before the reader opens it.
  TMessageFileWriter(file).Write(m,
                                 {Recipient("Bob", "bob@example.com", 1), Recipient("Carol", "carol@example.com", 2),
                                  Recipient("Dan", "dan@example.com", 3),
                                  Recipient("Exchange only", "", 1, "/O=ORG/CN=EVE")},
                                 {logo, report, embedded});

  const TCompoundMessage r = ReadCompoundMessageFile(file);
  EXPECT_EQ(r.Subject, QStringLiteral("Réunion du club"));
  EXPECT_EQ(r.SenderName, "Ann Smith");
  EXPECT_EQ(r.SenderEmail, "ann@example.com");
  EXPECT_EQ(r.TextBody, "Plain body");
  EXPECT_EQ(r.HtmlBody, QStringLiteral("<html><body>Hello <img src=\"cid:logo@x\"> café</body></html>"));
  EXPECT_EQ(r.TransportHeaders, "Received: from a\r\nX-Test: 1\r\n");
  EXPECT_EQ(r.SentDate, sent);
  // Two recipients were written as To, but the one with only an Exchange address is left out.
  ASSERT_EQ(r.To.size(), 1);
  EXPECT_EQ(r.To[0].Email, "bob@example.com");
  EXPECT_EQ(r.To[0].Name, "Bob");
  ASSERT_EQ(r.Cc.size(), 1);
  EXPECT_EQ(r.Cc[0].Email, "carol@example.com");
  ASSERT_EQ(r.Bcc.size(), 1);
  EXPECT_EQ(r.Bcc[0].Email, "dan@example.com");
  // Three attachments went in. The embedded message has no data stream and is dropped without an
  // error, and the other two keep their order.
  ASSERT_EQ(r.Attachments.size(), 2u);
  EXPECT_EQ(r.Attachments[0].FileName, "logo.png");
  EXPECT_EQ(r.Attachments[0].ContentID, "logo@x");
  EXPECT_EQ(r.Attachments[0].Data, QByteArray("\x89PNG-data", 9));
  EXPECT_EQ(r.Attachments[1].FileName, "report.txt");
  EXPECT_EQ(r.Attachments[1].Data, "figures");

  // The program's loading of saved files: attachments into the temporary
  // folder, the embedded image as a "CID//" entry the HTML names.
  QString email, name, html, text, subject, headers;
  bool isHtml = false;
  TDateTime date = 0;
  QStringList attachments, to, cc, bcc;
  ASSERT_TRUE(LoadOutlookMessageFile(file, email, name, &attachments, html, isHtml, text, subject, headers, date,
                                     &to, &cc, &bcc));
  EXPECT_TRUE(isHtml);
  EXPECT_EQ(email, "ann@example.com");
  EXPECT_EQ(headers, r.TransportHeaders);
  EXPECT_EQ(to.size(), 1);
  EXPECT_EQ(cc.size(), 1);
  EXPECT_EQ(bcc.size(), 1);
  ASSERT_EQ(attachments.size(), 2);
  EXPECT_TRUE(HasAddressId(attachments[0]));
  EXPECT_EQ(GetAddressId(attachments[0]), "logo@x");
  EXPECT_FALSE(HasAddressId(attachments[1]));
  // Both sides are compared as canonical paths, since the temporary folder may be reached through
  // a symbolic link.
  const QString temp = QDir(GetTempFolder()).canonicalPath();
  const QByteArray contents[] = {QByteArray("\x89PNG-data", 9), QByteArray("figures")};
  for (int i = 0; i < 2; ++i) {
    // The entry of the embedded image carries its content id besides the path, so the id has to be
    // removed before the file can be opened.
    const QString path = StripAddressId(attachments[i]);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(saved.readAll(), contents[i]);
    EXPECT_EQ(QFileInfo(path).dir().canonicalPath(), temp);
    // These copies lie in the program's temporary folder, not in the test's own, so nothing else
    // here would remove them.
    saved.remove();
  }
  EXPECT_TRUE(html.contains(u"logo")) << html.toStdString();
}

// Byte 80 is what tells the code pages apart: it is "€" in windows-1252 but a control character in
// Latin-1, while E9 is "é" in both. The sender is written as Unicode text, so both kinds of string
// are read from one message.
TEST_F(CompoundMessageFileTest, EightBitStringsUseTheMessageCodePage) {
  TStorageSpec m;
  m.Text8(0x0037, QByteArray("Caf\xE9 \x80"));  // windows-1252
  m.Text8(0x1000, QByteArray("Na\xEFve"));
  m.Text(0x0C1A, QStringLiteral("Ann"));
  m.Text(0x0C1E, QStringLiteral("SMTP"));
  m.Text(0x0C1F, QStringLiteral("ann@example.com"));
  m.Long(0x3FFD, 1252);
  TMessageFileWriter(file).Write(m, {}, {});
  const TCompoundMessage r = ReadCompoundMessageFile(file);
  EXPECT_EQ(r.Subject, QStringLiteral("Café €"));
  EXPECT_EQ(r.TextBody, QStringLiteral("Naïve"));
  EXPECT_EQ(r.SenderEmail, "ann@example.com");
  // Properties that were never written come back as an empty text and an invalid date, not as an
  // error.
  EXPECT_TRUE(r.HtmlBody.isEmpty());
  EXPECT_FALSE(r.SentDate.isValid());
}

TEST_F(CompoundMessageFileTest, FilesThatAreNoMessageFileAreRefused) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 59 is the length of the whole text, which rules out a partly written file as the reason for
  // the refusal.
  ASSERT_EQ(f.write("From: a@example.com\r\nSubject: not a compound file\r\n\r\nbody\r\n"), 59);
  f.close();
  // The reader throws both for a file of another format and for a missing one.
  // LoadOutlookMessageFile reports the first of these as false and lets no exception out.
  EXPECT_THROW(ReadCompoundMessageFile(file), EError);
  EXPECT_THROW(ReadCompoundMessageFile(dir.filePath(QStringLiteral("missing.msg"))), EError);
  QString email, name, html, text, subject, headers;
  bool isHtml = false;
  TDateTime date = 0;
  EXPECT_FALSE(LoadOutlookMessageFile(file, email, name, nullptr, html, isHtml, text, subject, headers, date, nullptr,
                                      nullptr, nullptr));
}

}  // namespace
