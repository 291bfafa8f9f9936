#pragma once

#include "foundation/HashAlg.h"

struct evp_md_ctx_st;

// SHA-256 (FIPS 180-2), computed by OpenSSL's libcrypto.
class THashAlgSHA256 : public THashAlg {
public:
  // Title "SHA-256", HashLength 256, BlockLength 512.
  explicit THashAlgSHA256(QObject* Owner = nullptr);
  ~THashAlgSHA256() override;

  // Eight groups of 8 upper-case hex digits separated by single blanks.
  QString ValueToText(const THashValue& Value) const override;
  void Initialize() override;
  void UpdateWithBuffer(const void* Buffer, qint64 Count) override;
  // Stores the 32-byte digest into Value and clears the running state.
  void Finalize(THashValue& Value) override;

private:
  evp_md_ctx_st* fContext;  // the running digest state
};
