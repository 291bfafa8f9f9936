#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tableengine/storage/CryptoContext.h"
#include "tableengine/storage/MD5Routines.h"

class TDataEngine;
class TDataSession;

// One password with its MD5 digest and the cipher made from the digest. A
// copy made by AssignFrom refers to the original's cipher without owning it.
class TDataPassword {
public:
  explicit TDataPassword(TDataSession* session = nullptr) : fSession(session) {}
  TDataPassword(const TDataPassword&) = delete;
  TDataPassword& operator=(const TDataPassword&) = delete;

  // Keeps the text, its digest, and the engine's cipher keyed with the digest.
  void SetPassword(const std::string& text);
  // True when the 16-byte check value decrypts with this cipher to the digest.
  bool MatchesCheckValue(const std::uint8_t* checkValue) const;
  // Computes the check value of this password: its digest encrypted with its cipher.
  void ComputeCheckValue(std::uint8_t* target) const;
  // Copies the text, the digest and a reference to the other's cipher.
  void AssignFrom(const TDataPassword& other);
  // Exact, case-sensitive comparison with the text.
  bool IsText(const std::string& text) const { return fText == text; }
  // Encrypts or decrypts whole 8-byte blocks in place; nothing without a cipher.
  void EncryptBuffer(void* data, std::size_t size) const;
  void DecryptBuffer(void* data, std::size_t size) const;

  TDataSession* Session() const { return fSession; }
  // The engine of the password's session; none: the process's.
  TDataEngine* Engine() const;
  const std::string& Text() const { return fText; }
  const TMD5Digest& Digest() const { return fDigest; }
  bool HasCipher() const { return fCipher != nullptr; }

private:
  TDataSession* fSession;
  std::string fText;
  TMD5Digest fDigest{};
  std::shared_ptr<TCryptoContext> fCipher;  // shared with copies, owned by the original
};
