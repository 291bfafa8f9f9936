/*
 * Checks SHA-256, the HMAC built on it and the value type that carries their results. Known
 * digests fix the correct output for whole strings; the streaming, buffer and file forms are then
 * compared with the whole-string result. HMAC is tested with published vectors and against
 * libcrypto, which covers key lengths around the block size. The last test covers the value type
 * alone, including the rule that refused text leaves the old value in place.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include <openssl/hmac.h>

#include "foundation/HMAC.h"
#include "foundation/HashAlgSHA256.h"
#include "testsupport/TempDir.h"

namespace {

QString Sha256Hex(const QByteArray& text) {
  THashAlgSHA256 alg;
  THashValue value;
  // EXPECT only records a failure and goes on, so the helper still returns a text for the caller
  // to compare.
  EXPECT_TRUE(alg.HashOfString(text, value));
  return value.ValueAsASCIIHex();
}

QByteArray Hmac(const QByteArray& key, const QByteArray& text) {
  THashAlgSHA256 alg;
  TMACValue mac;
  EXPECT_TRUE(CalcHMACOfString(key, text, alg, mac));
  return mac.ValueAsBinary();
}

// HMAC-SHA256 computed by libcrypto's own HMAC, as an independent oracle.
QByteArray OpenSslHmac(const QByteArray& key, const QByteArray& text) {
  // A SHA-256 MAC has 32 bytes. HMAC writes the real length to len, which sets the size of the
  // returned array.
  unsigned char out[32];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.constData(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(text.constData()), static_cast<size_t>(text.size()), out, &len);
  return QByteArray(reinterpret_cast<const char*>(out), len);
}

}  // namespace

TEST(Sha256, StandardTestDigests) {
  EXPECT_EQ(Sha256Hex(""), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
  EXPECT_EQ(Sha256Hex("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  // These 56 bytes do not leave room for the padding: with one marker byte and eight length bytes
  // they need 65, so a second 64-byte block is required.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1");
}

TEST(Sha256, PropertiesAndTextForm) {
  THashAlgSHA256 alg;
  EXPECT_EQ(alg.Title(), "SHA-256");
  // The algorithm states its lengths in bits, whereas a value counts bytes: 256 bits are the 32
  // bytes checked below.
  EXPECT_EQ(alg.HashLength(), 256);
  EXPECT_EQ(alg.BlockLength(), 512);
  THashValue value;
  ASSERT_TRUE(alg.HashOfString("abc", value));
  EXPECT_EQ(value.Length(), 32);
  EXPECT_EQ(alg.ValueToText(value),
            "BA7816BF 8F01CFEA 414140DE 5DAE2223 B00361A3 96177A9C B410FF61 F20015AD");
  const THashArray array = alg.HashOfStringToArray("abc");
  // The array has a fixed size larger than this digest, so the algorithm has to pick out its own
  // 32 bytes.
  EXPECT_EQ(alg.ArrayToBinary(array), value.ValueAsBinary());
  EXPECT_EQ(alg.ArrayToText(array), alg.ValueToText(value));
}

TEST(Sha256, StreamingFileAndBufferFormsAgree) {
  QByteArray data;
  for (int i = 0; i < 5000; ++i) data += static_cast<char>(i * 7);
  THashAlgSHA256 alg;
  THashValue whole, pieces, fromFile, fromBuffer;
  ASSERT_TRUE(alg.HashOfString(data, whole));

  // Uneven pieces across block boundaries give the same digest.
  alg.Initialize();
  // One byte and then 62 leave the first 64-byte block a single byte short. The next 2000 bytes
  // complete it and end inside another block, so unfinished data must be carried from call to
  // call.
  alg.UpdateWithString(data.left(1));
  alg.UpdateWithBuffer(data.constData() + 1, 62);
  QBuffer rest(&data);
  rest.open(QIODevice::ReadOnly);
  // The first 63 bytes were already hashed from memory, so the stream has to begin after them. The
  // last update takes what remains, 2937 bytes.
  rest.seek(63);
  alg.UpdateWithStreamPart(rest, 2000);
  alg.UpdateWithStream(rest);
  alg.Finalize(pieces);
  EXPECT_EQ(pieces.ValueAsBinary(), whole.ValueAsBinary());

  ASSERT_TRUE(alg.HashOfBuffer(data.constData(), data.size(), fromBuffer));
  EXPECT_EQ(fromBuffer.ValueAsBinary(), whole.ValueAsBinary());

  qvt::test::TempDir dir;
  const QString name = QString::fromStdString(dir.file("data.bin"));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(data);
  // Closing writes out buffered bytes; without it the file could be hashed before it is complete.
  file.close();
  ASSERT_TRUE(alg.HashOfFile(name, fromFile));
  EXPECT_EQ(fromFile.ValueAsBinary(), whole.ValueAsBinary());

  THashArray array{};
  // A leftover byte shows that a failed call clears the array instead of leaving the old contents.
  array[0] = 1;
  EXPECT_FALSE(alg.HashOfFileToArray(QString::fromStdString(dir.file("missing.bin")), array));
  EXPECT_EQ(array, THashArray{});
}

TEST(Hmac, Rfc4231Vectors) {
  struct Case {
    QByteArray key, data;
    const char* mac;
  };
  QByteArray key4;
  // The key is the bytes 1 to 25 in order.
  for (int i = 1; i <= 25; ++i) key4 += static_cast<char>(i);
  const Case cases[] = {
      {QByteArray(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {QByteArray(20, '\xaa'), QByteArray(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {key4, QByteArray(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {QByteArray(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to "
       "be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hmac(c.key, c.data).toHex(), QByteArray(c.mac)) << c.data.toStdString();
}

TEST(Hmac, KeyOfBlockLengthIsUsedAsIsLongerKeyIsHashed) {
  THashAlgSHA256 alg;
  const QByteArray text = "20260101";
  // The block is 64 bytes long, so these lengths lie just below it, on it, just above it and well
  // past it.
  for (int length : {63, 64, 65, 200}) {
    QByteArray key;
    for (int i = 0; i < length; ++i) key += static_cast<char>(i * 13 + 5);
    EXPECT_EQ(Hmac(key, text), OpenSslHmac(key, text)) << length;
    THashValue digest;
    ASSERT_TRUE(alg.HashOfString(key, digest));
    // HMAC replaces a key longer than the block by its digest, so using the digest as key gives
    // the same result for 65 and 200. Shorter keys are only filled up with zeros, so for 63 and 64
    // the results must differ.
    const bool hashedFirst = Hmac(key, text) == Hmac(digest.ValueAsBinary(), text);
    EXPECT_EQ(hashedFirst, length > 64) << length;
  }
}

TEST(HashValue, FormsAndErrors) {
  THashValue value;
  // A new value is one zero byte, not empty.
  EXPECT_EQ(value.Length(), 1);
  EXPECT_EQ(value.ValueAsASCIIHex(), "00");

  value.SetValueAsASCIIHex("00ff 10Ab");
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once.
  EXPECT_EQ(value.ValueAsBinary(), QByteArray("\x00\xff\x10\xab", 4));
  EXPECT_EQ(value.ValueAsASCIIHex(), "00FF10AB");
  try {
    value.SetValueAsASCIIHex("ABC");
    // Reached only if no exception came, so a text that is wrongly accepted fails the test.
    FAIL();
  } catch (const EHashValue& e) {
    EXPECT_STREQ(e.what(), "Invalid number of hex digits in hash value");
  }
  try {
    value.SetValueAsASCIIHex("A0G1");
    FAIL();
  } catch (const EHashValue& e) {
    EXPECT_STREQ(e.what(), "Invalid hex digits in hash value");
  }
  EXPECT_EQ(value.ValueAsASCIIHex(), "00FF10AB");  // a refused text leaves the value

  QByteArray bytes;
  for (int i = 1; i <= 32; ++i) bytes += static_cast<char>(i);
  value.SetValueAsBinary(bytes);
  const THashArray array = value.GetValueAsArray();
  // The digest fills the first 32 places and the rest must be zero.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(array[i], i < 32 ? i + 1 : 0) << i;

  THashValue fromArray;
  // The length is in bits: 160 takes the first 20 bytes and drops the other filled ones.
  fromArray.SetValueAsArray(array, 160);
  EXPECT_EQ(fromArray.ValueAsBinary(), bytes.left(20));
}
