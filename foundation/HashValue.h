#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

#include "foundation/ExceptionBase.h"

// The fixed-size array form of a digest: the digest bytes, zero-filled to 64.
using THashArray = std::array<unsigned char, 64>;

// Raised by THashValue for hexadecimal text that is not a digest.
class EHashValue : public EBaseException {
public:
  explicit EHashValue(const QString& message) : EBaseException(message.toStdString()) {}
};

// A digest value. Its bytes are overwritten with random bytes before they are
// replaced or released, so digests of secrets do not linger in memory.
class THashValue {
public:
  // A value of one zero byte.
  THashValue();
  THashValue(const THashValue& other) = default;
  THashValue& operator=(const THashValue& other);
  virtual ~THashValue();

  // Number of bytes in the value.
  int Length() const { return static_cast<int>(fValue.size()); }
  // The bytes in order, one per character.
  QByteArray ValueAsBinary() const;
  // Makes the value the bytes of Binary.
  void SetValueAsBinary(const QByteArray& Binary);
  // Two upper-case hexadecimal digits per byte, without separators.
  QString ValueAsASCIIHex() const;
  // Makes the value the bytes written as hex pairs in Hex; blanks are ignored.
  // Raises EHashValue for an odd number of digits or a pair that is not hex.
  void SetValueAsASCIIHex(const QString& Hex);
  // Overwrites every byte of the value with a random byte.
  void Wipe();
  // The first 64 bytes of the value, zero-filled up to 64.
  THashArray GetValueAsArray() const;
  // The value becomes Bits / 8 bytes taken from Array (at most 64, the rest zero).
  void SetValueAsArray(const THashArray& Array, int Bits);

private:
  std::vector<unsigned char> fValue;  // the digest bytes
};
