#include "foundation/HashAlgSHA256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <new>

THashAlgSHA256::THashAlgSHA256(QObject* Owner) : THashAlg(Owner), fContext(EVP_MD_CTX_new()) {
  if (!fContext) throw std::bad_alloc();
  SetAlgorithm("SHA-256", 256, 512);
}

THashAlgSHA256::~THashAlgSHA256() { EVP_MD_CTX_free(fContext); }

QString THashAlgSHA256::ValueToText(const THashValue& Value) const {
  const QString hex = Value.ValueAsASCIIHex();
  QString text;
  for (qsizetype i = 0; i < hex.size(); i += 8) {
    if (i > 0) text += QLatin1Char(' ');
    text += hex.mid(i, 8);
  }
  return text;
}

void THashAlgSHA256::Initialize() {
  if (EVP_DigestInit_ex(fContext, EVP_sha256(), nullptr) != 1) throw EHashValue("SHA-256 initialization failed");
}

void THashAlgSHA256::UpdateWithBuffer(const void* Buffer, qint64 Count) {
  if (Count <= 0) return;
  if (EVP_DigestUpdate(fContext, Buffer, static_cast<size_t>(Count)) != 1) throw EHashValue("SHA-256 update failed");
}

void THashAlgSHA256::Finalize(THashValue& Value) {
  THashArray digest{};
  unsigned int length = 0;
  const bool ok = EVP_DigestFinal_ex(fContext, digest.data(), &length) == 1 && length == 32;
  EVP_MD_CTX_reset(fContext);
  if (!ok) throw EHashValue("SHA-256 finalization failed");
  Value.SetValueAsArray(digest, 256);
  OPENSSL_cleanse(digest.data(), digest.size());
}
