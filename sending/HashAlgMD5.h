#pragma once

#include <memory>

#include "foundation/HashAlg.h"

class QCryptographicHash;

// MD5 (RFC 1321), for the HMAC of CRAM-MD5 authentication only.
class THashAlgMD5 : public THashAlg {
public:
  // Title "MD5", HashLength 128, BlockLength 512.
  explicit THashAlgMD5(QObject* Owner = nullptr);
  ~THashAlgMD5() override;

  void Initialize() override;
  void UpdateWithBuffer(const void* Buffer, qint64 Count) override;
  void Finalize(THashValue& Value) override;

private:
  std::unique_ptr<QCryptographicHash> fHash;  // the running digest
};
