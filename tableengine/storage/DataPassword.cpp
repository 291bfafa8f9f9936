/*
 * Turns a password's text into an MD5 digest and a cipher keyed with that digest, which then
 * serves both data buffers and the 16-byte check value. Until SetPassword or AssignFrom supplies a
 * cipher, no check value matches and buffers stay as they are.
 */
#include "tableengine/storage/DataPassword.h"

#include <cstring>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"

TDataEngine* TDataPassword::Engine() const { return fSession ? fSession->Engine() : GetDataEngine(); }
#include "tableengine/storage/ShortString.h"

void TDataPassword::SetPassword(const std::string& text) {
  fText = CutToShortString(text);
  // The digest comes from the kept text, so whatever the cut removed has no part in the key.
  CalcMD5DigestOfString(fText, fDigest);
  fCipher = std::make_shared<TCryptoContext>(Engine()->DoCryptoInit(fDigest.data(), fDigest.size()));
}

bool TDataPassword::MatchesCheckValue(const std::uint8_t* checkValue) const {
  if (!fCipher) return false;
  std::uint8_t copy[16];
  // Decryption works in place, so it runs on a copy and the caller's check value stays intact.
  std::memcpy(copy, checkValue, sizeof copy);
  Engine()->DecryptBuffer(*fCipher, copy, sizeof copy);
  return std::memcmp(copy, fDigest.data(), sizeof copy) == 0;
}

void TDataPassword::ComputeCheckValue(std::uint8_t* target) const {
  std::memcpy(target, fDigest.data(), 16);
  if (fCipher) Engine()->EncryptBuffer(*fCipher, target, 16);
}

void TDataPassword::AssignFrom(const TDataPassword& other) {
  fText = other.fText;
  fDigest = other.fDigest;
  fCipher = other.fCipher;
}

void TDataPassword::EncryptBuffer(void* data, std::size_t size) const {
  if (fCipher) Engine()->EncryptBuffer(*fCipher, data, size);
}

void TDataPassword::DecryptBuffer(void* data, std::size_t size) const {
  if (fCipher) Engine()->DecryptBuffer(*fCipher, data, size);
}
