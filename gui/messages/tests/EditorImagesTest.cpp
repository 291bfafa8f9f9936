/*
 * Drives a real editor frame through inserting, scanning, resampling and pruning pictures, then
 * reads back what the frame reports. A test usually writes files into the fixture's folder, loads
 * a body with Show, calls a frame method and compares EmbeddedImages, Source or the files on disk.
 * The answers list supplies the replies to the frame's questions and asked records their texts, so
 * answers has to be set before the call that asks. The last test carries the pictures on through
 * the mime writer and has a python3 process parse the message, so it needs python3 on the path.
 */
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "foundation/MailRoutines.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/tests/EditorWorkFixture.h"
#include "sending/EmailServerMime.h"

namespace {

using EditorImagesTest = EditorWorkTest;

// A GIF of one colour (Qt reads GIF but cannot write it). The LZW codes are
// 3 bits wide: a clear code before every two pixels keeps them so.
QByteArray FlatGif(int W, int H) {
  QByteArray gif("GIF89a");
  // Appends a 16-bit number with the low byte first, as GIF stores sizes: 200 becomes C8 00.
  const auto word = [&gif](int v) { gif += char(v & 0xFF); gif += char(v >> 8); };
  word(W);
  word(H);
  // The length 9 is given because the literal holds zero bytes. Without it the QByteArray would
  // end before the first of them.
  gif += QByteArray("\x80\x00\x00\xFF\x00\x00\x00\xFF\x00", 9);  // 2-colour table: red, green
  gif += ',';
  word(0);
  word(0);
  word(W);
  word(H);
  gif += char(0);
  gif += char(2);  // minimum code size
  QByteArray data;
  quint32 bits = 0;
  int count = 0;
  // Packs 3-bit codes from the lowest bit upwards and moves out each full byte. Codes 4, 0, 0 make
  // 9 bits: the byte 04 goes to data and one bit stays for the next call. At most 7 bits are ever
  // left over, so the 32-bit buffer cannot overflow.
  const auto code = [&](int c) {
    bits |= quint32(c) << count;
    count += 3;
    while (count >= 8) {
      data += char(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  // Each round writes the clear code 4 and then up to two pixels of colour 0. With an odd pixel
  // count the last round writes one: 9 pixels take 5 clear codes and 9 pixel codes.
  for (int i = 0; i < W * H; i += 2) {
    code(4);
    code(0);
    if (i + 1 < W * H) code(0);
  }
  // The end code has to come before the flush, since it may itself leave bits that do not fill a
  // byte.
  code(5);
  if (count > 0) data += char(bits & 0xFF);
  // A block's length is stored in one byte, so the data is cut into pieces of at most 255 bytes.
  // The 200 by 150 picture gives 45001 codes, which is 16876 bytes in 67 blocks. The zero length
  // written after the loop ends the data.
  for (int i = 0; i < data.size(); i += 255) {
    const QByteArray block = data.mid(i, 255);
    gif += char(block.size());
    gif += block;
  }
  gif += char(0);
  gif += ';';
  return gif;
}

TEST_F(EditorImagesTest, TwoFilesOfOneNameAskTheDuplicateQuestionAndOnePathTwiceDoesNot) {
  Show("<html><body><p>x</p></body></html>");
  const QString a = Picture("Pics/a/logo.png");
  const QString b = Picture("Pics/b/logo.png");
  EXPECT_EQ(frame->InsertImage(a, true), a);
  // The second insertion of the same path succeeds without a question and is listed again, which
  // is why the list below holds a twice.
  EXPECT_EQ(frame->InsertImage(a, true), a);
  EXPECT_TRUE(asked.isEmpty());
  answers = {TMessageAnswer::No};
  // The question goes by file name, as the two paths differ only in their folder. After No the
  // result is an empty string and the list stays as it was; after Yes the file is used under its
  // own path.
  EXPECT_EQ(frame->InsertImage(b, true), "");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains("identical filename (logo.png)")) << asked[0].toStdString();
  EXPECT_EQ(frame->EmbeddedImages(), QStringList({a, a}));
  answers = {TMessageAnswer::Yes};
  EXPECT_EQ(frame->InsertImage(b, false), b);
  EXPECT_EQ(frame->EmbeddedImages(), QStringList({a, a, b}));
  EXPECT_TRUE(Source().contains(a)) << Source().toStdString();
}

TEST_F(EditorImagesTest, AFileThatIsNotAPictureIsNeverEmbedded) {
  Show("<html><body><p>x</p></body></html>");
  const QString fake = Write("Pics/holiday.jpg", "plain text pretending");
  EXPECT_EQ(frame->InsertImage(fake, true), "");
  EXPECT_TRUE(frame->EmbeddedImages().isEmpty());
  // The second way in is tried too: a body that already refers to the file is scanned, and the
  // text content keeps it out although the name ends in .jpg.
  Show(QStringLiteral("<html><body><img src=\"%1\"></body></html>").arg(fake));
  frame->CheckSourceForEmbeddedImages(false, QString(), false);
  EXPECT_TRUE(frame->EmbeddedImages().isEmpty());
}

TEST_F(EditorImagesTest, APictureBesideTheDocumentGetsItsNameAloneAndAWrongNameIsCopiedSafely) {
  Show("<html><body><p>x</p></body></html>");
  // The base path decides how the source is written: a picture in that folder is referred to by
  // its bare file name.
  frame->SetHTMLBasePath(Path("Pics"));
  Settle();
  const QString plain = Picture("Pics/plain.png");
  frame->InsertImage(plain, true);
  EXPECT_TRUE(Source().contains("src=\"plain.png\"")) << Source().toStdString();
  const QString odd = Picture("Pics/My Photo & Co.png");
  const QString used = frame->InsertImage(odd, true);
  // A name with spaces and an ampersand is not used as it stands. The picture is copied to the
  // Images folder with each space turned into an underscore and "&" into "and", the copy's path is
  // returned, and the original file stays where it was.
  EXPECT_EQ(used, Path("Images") + "/My_Photo_and_Co.png");
  EXPECT_TRUE(QFileInfo(odd).isFile());
}

TEST_F(EditorImagesTest, ReferencesOutsideTheTrustedFoldersAskFirstAndNoEmbedsNothing) {
  MakeDir("Elsewhere");
  const QString outside = Picture("Elsewhere/private.png");
  const QString html = QStringLiteral("<html><body><img src=\"%1\"></body></html>").arg(outside);
  answers = {TMessageAnswer::No};
  frame->SetHTMLBody(html);
  frame->CheckSourceForEmbeddedImages(true, html, true);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(outside)) << asked[0].toStdString();
  // No leaves neither a list entry nor a copy in the Images folder.
  EXPECT_TRUE(frame->EmbeddedImages().isEmpty());
  EXPECT_TRUE(ImagesFolderFiles().isEmpty());
  answers = {TMessageAnswer::Yes};
  // The same source is scanned again, so the earlier No is not remembered against the file. After
  // Yes the picture is listed under its original path.
  frame->CheckSourceForEmbeddedImages(true, html, true);
  EXPECT_EQ(frame->EmbeddedImages(), QStringList{outside});
}

TEST_F(EditorImagesTest, AMessageFilesListNamingOutsideFilesAsksOnceAndNoKeepsOnlyTheTrustedOnes) {
  MakeDir("Elsewhere");
  const QString outside = Picture("Elsewhere/x.png");
  const QString outside2 = Picture("Elsewhere/y.png");
  const QString own = Picture("Pics/own.png");
  const QString notPicture = Write("Pics/list.png", "text");
  Show("<html><body><p>x</p></body></html>");
  frame->SetHTMLBasePath(Path("Pics"));
  Settle();
  answers = {TMessageAnswer::No};
  // The four entries cover the separate outcomes: two outside files share one question, own passes
  // without being named there as a condition of loading, and the text file is dropped despite its
  // .png name and its place in the base folder.
  frame->LoadEmbeddedImageList({outside, own, outside2, notPicture});
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(outside) && asked[0].contains(outside2)) << asked[0].toStdString();
  EXPECT_EQ(frame->EmbeddedImages(), QStringList{own});
  answers = {TMessageAnswer::Yes};
  frame->LoadEmbeddedImageList({outside, own});
  // The list holds own once although it was loaded twice, and ahead of outside although the second
  // call names outside first.
  EXPECT_EQ(frame->EmbeddedImages(), QStringList({own, outside}));
}

TEST_F(EditorImagesTest, ProcessPicturesResamplesALargePhotoAndNeverAGif) {
  settingsFile->Change([](TEditorSettings& s) { s.Images.ResizeLargeImages = true; });
  Picture("Pics/big.png", 2000, 1500);
  Write("Pics/anim.gif", FlatGif(200, 150));
  // Proves that Qt can read the hand-made GIF before the frame gets it, so an encoding mistake
  // fails here and not in the checks on the copy.
  ASSERT_EQ(QImageReader(Path("Pics/anim.gif")).size(), QSize(200, 150));
  Show("<html><body><img src=\"big.png\" width=\"400\" height=\"300\">"
       "<img src=\"anim.gif\" width=\"40\" height=\"30\"></body></html>");
  frame->SetHTMLBasePath(Path("Pics"));
  Settle();
  frame->ProcessPictures(false);
  const QString big = Path("Images") + "/big.jpg";
  const QString copy = Path("Images") + "/anim.gif";
  // The target size comes from the width and height in the tag: 2000 by 1500 shown at 400 by 300
  // is stored as a 400 by 300 JPEG in the Images folder, and the source then points to that file.
  EXPECT_EQ(QImageReader(big).size(), QSize(400, 300));
  EXPECT_EQ(QImageReader(copy).size(), QSize(200, 150));  // copied, not resized
  EXPECT_TRUE(Source().contains(big)) << Source().toStdString();
  EXPECT_TRUE(frame->EmbeddedImages().contains(big));
  EXPECT_TRUE(frame->EmbeddedImages().contains(copy));
}

TEST_F(EditorImagesTest, TheTrueListAfterPruningAPictureTheBodyNoLongerUses) {
  const QString a = Picture("Pics/a.png");
  const QString b = Picture("Pics/b.png");
  const QString doc = Write("Pics/terms.pdf", QByteArray(500, 'p'));
  Show("<html><body><p>x</p></body></html>");
  frame->InsertImage(a, true);
  frame->InsertImage(b, true);
  frame->AttachmentFrame()->AddFile(doc, false);
  // The new body refers to a alone, while b is still in the list from its insertion.
  Show(QStringLiteral("<html><body><img src=\"%1\"></body></html>").arg(a));
  const QStringList files = frame->GetTrueAttachmentsList();
  // A plain attachment is listed by its path. An embedded picture is listed as "CID//", its id,
  // "///" and its path, the form that ParseAddressWithId takes apart in the next test.
  EXPECT_EQ(files, QStringList({doc, "CID//a.png///" + a}));
  EXPECT_EQ(frame->AttachmentStatus(), "1 Attachment, 1 Embedded Image");
  // The 500 bytes of the document plus the size of a, so b no longer counts.
  EXPECT_EQ(frame->AttachmentsSize(), 500 + QFileInfo(a).size());
  EXPECT_EQ(frame->EmbeddedImages(), QStringList{a});
}

// The message as sending writes it, parsed by Python's email package: every
// "cid:" of the HTML part has a related part with the file's bytes.
TEST_F(EditorImagesTest, EndToEndEveryCidReferenceHasARelatedPartWithTheFilesBytes) {
  const QString one = Picture("Pics/one.png", 12, 8);
  const QString two = Picture("Pics/two pics.png", 9, 9);
  Show("<html><body><p>Hello</p><img src=\"one.png\"><img src=\"two pics.png\"></body></html>");
  frame->SetHTMLBasePath(Path("Pics"));
  Settle();
  frame->CheckSourceForEmbeddedImages(false, QString(), false);
  const QString body = frame->PrepareBodyForSending(frame->GetMessageBody(false, false), true);
  const QStringList files = frame->GetTrueAttachmentsList();
  ASSERT_EQ(files.size(), 2) << files.join(" | ").toStdString();
  TEmailServerMime mime;
  mime.Charset = "utf-8";
  mime.SetPlainText(frame->GetPlainTextBody());
  mime.SetHtmlText(body);
  for (const QString& entry : files) {
    QString path, id;
    bool hasId = false;
    // Splits the list entry back into path and id, so that the part gets the same id the body
    // refers to.
    ParseAddressWithId(entry, path, hasId, id);
    mime.AddFile(path, hasId, id);
  }
  mime.Build();
  QByteArray message = "From: a@example.com\r\nTo: b@example.com\r\nSubject: pictures\r\n";
  // Added only if the header block lacks it, so the message does not carry the header twice.
  if (!mime.HeaderBlock().contains("MIME-Version", Qt::CaseInsensitive)) message += "MIME-Version: 1.0\r\n";
  // The single line break after the header block makes the empty line that separates headers from
  // content.
  message += mime.HeaderBlock().toUtf8() + "\r\n" + mime.Text();
  const QString eml = Write("message.eml", message);
  // Prints one JSON object with the ids found in the HTML and, for each part with a Content-ID,
  // its data and whether its direct parent is multipart/related. The data is sent as base64
  // because JSON cannot hold raw bytes.
  const char* script = R"(
import email, email.policy, json, re, sys, base64
m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=email.policy.default)
html = next(p for p in m.walk() if p.get_content_type() == 'text/html').get_content()
parts = {}
for p in m.walk():
    cid = p.get('Content-ID')
    if cid:
        parent = [q for q in m.walk() if q.is_multipart() and p in q.get_payload()]
        parts[cid.strip('<>')] = {'data': base64.b64encode(p.get_payload(decode=True)).decode(),
                                  'related': bool(parent) and parent[0].get_content_type() == 'multipart/related'}
print(json.dumps({'cids': re.findall(r'cid:([^"\' >]+)', html), 'parts': parts}))
)";
  QProcess python;
  python.start("python3", {"-c", script, eml});
  // This is also false when python3 cannot be started, not just after 30 seconds.
  ASSERT_TRUE(python.waitForFinished(30000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
  QStringList cids;
  for (const QJsonValue& v : result["cids"].toArray()) cids << v.toString();
  EXPECT_EQ(cids, QStringList({"one.png", "two_pics.png"}));
  const QJsonObject parts = result["parts"].toObject();
  // Leads from the id back to the source file, as the id of "two pics.png" has an underscore for
  // the space.
  const QMap<QString, QString> sources{{"one.png", one}, {"two_pics.png", two}};
  for (const QString& cid : cids) {
    ASSERT_TRUE(parts.contains(cid)) << cid.toStdString();
    const QJsonObject part = parts[cid].toObject();
    EXPECT_TRUE(part["related"].toBool()) << cid.toStdString();
    EXPECT_EQ(QByteArray::fromBase64(part["data"].toString().toLatin1()), Read(sources[cid])) << cid.toStdString();
  }
}

}  // namespace
