#include "foundation/HMAC.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <exception>
#include <vector>

#include "foundation/HashAlg.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Overwrites the bytes with one random byte value repeated.
void Scrub(Bytes& bytes) {
  const auto fill = static_cast<unsigned char>(QRandomGenerator::system()->bounded(256));
  for (auto& b : bytes) b = fill;
}

// A key longer than the block is replaced by its digest; the key is then
// zero-padded to the block length.
Bytes PrepareHMACKey(const QByteArray& Key, THashAlg& Alg) {
  const size_t block = static_cast<size_t>(Alg.BlockLength() / 8);
  Bytes key;
  if (static_cast<size_t>(Key.size()) > block) {
    THashValue digest;
    if (!Alg.HashOfString(Key, digest)) throw EHashValue("Error hashing the HMAC key");
    const QByteArray binary = digest.ValueAsBinary();
    key.assign(binary.begin(), binary.end());
  } else {
    key.assign(Key.begin(), Key.end());
  }
  key.resize(block, 0);
  return key;
}

}  // namespace

bool CalcHMACOfString(const QByteArray& Key, const QByteArray& Text, THashAlg& Alg, TMACValue& Mac) {
  QByteArray data = Text;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return CalcHMACOfStream(Key, buffer, Alg, Mac);
}

bool CalcHMACOfStream(const QByteArray& Key, QIODevice& Stream, THashAlg& Alg, TMACValue& Mac) {
  if (Alg.BlockLength() <= 0) return false;
  Bytes key, innerPad, outerPad;
  bool result = false;
  try {
    key = PrepareHMACKey(Key, Alg);
    innerPad = key;
    outerPad = key;
    for (auto& b : innerPad) b ^= 0x36;
    for (auto& b : outerPad) b ^= 0x5C;

    THashValue inner;
    Alg.Initialize();
    Alg.UpdateWithBuffer(innerPad.data(), static_cast<qint64>(innerPad.size()));
    Alg.UpdateWithStream(Stream);
    Alg.Finalize(inner);

    const QByteArray innerBinary = inner.ValueAsBinary();
    outerPad.insert(outerPad.end(), innerBinary.begin(), innerBinary.end());
    result = Alg.HashOfBuffer(outerPad.data(), static_cast<qint64>(outerPad.size()), Mac);
  } catch (const std::exception&) {
    result = false;
  }
  Scrub(key);
  Scrub(innerPad);
  Scrub(outerPad);
  return result;
}

bool SameInConstantTime(const QByteArray& A, const QByteArray& B) {
  if (A.size() != B.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < A.size(); ++i) diff |= static_cast<unsigned char>(A[i] ^ B[i]);
  return diff == 0;
}
