#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "foundation/HashValue.h"

class QIODevice;

// A hash algorithm: a streaming interface (Initialize, UpdateWithBuffer,
// Finalize) that descendants implement, and whole-input helpers built on it.
// The helpers return False instead of raising.
class THashAlg : public QObject {
public:
  explicit THashAlg(QObject* Owner = nullptr);
  THashAlg(const THashAlg&) = delete;
  THashAlg& operator=(const THashAlg&) = delete;

  // Name of the algorithm, "<<UNDEFINED>>" until a descendant sets it.
  QString Title() const { return fTitle; }
  // Digest and block length in bits (0 until a descendant sets them).
  int HashLength() const { return fHashLength; }
  int BlockLength() const { return fBlockLength; }
  int GetHashLength() const { return fHashLength; }

  // Digest of the bytes of Text / of Count bytes at Buffer into Value.
  bool HashOfString(const QByteArray& Text, THashValue& Value);
  bool HashOfBuffer(const void* Buffer, qint64 Count, THashValue& Value);
  // Digest of the file's contents; False when it cannot be opened or read.
  bool HashOfFile(const QString& FileName, THashValue& Value);
  // Digest of Stream from its position to its end.
  bool HashOfStream(QIODevice& Stream, THashValue& Value);

  // The value as text: ValueAsASCIIHex unless a descendant formats it.
  virtual QString ValueToText(const THashValue& Value) const;

  // Starts a new digest.
  virtual void Initialize() = 0;
  // Feeds Count bytes at Buffer.
  virtual void UpdateWithBuffer(const void* Buffer, qint64 Count) = 0;
  // Ends the digest, stores it into Value and clears the running state.
  virtual void Finalize(THashValue& Value) = 0;
  // Feeds the bytes of Text.
  void UpdateWithString(const QByteArray& Text);
  // Feeds up to Count bytes from Stream's position, 1024 bytes at a time.
  void UpdateWithStreamPart(QIODevice& Stream, qint64 Count);
  // Feeds Stream from its position to its end.
  void UpdateWithStream(QIODevice& Stream);

  // The digest in its 64-byte array form (all zero when hashing failed).
  THashArray HashOfStringToArray(const QByteArray& Text);
  THashArray HashOfBufferToArray(const void* Buffer, qint64 Count);
  bool HashOfFileToArray(const QString& FileName, THashArray& Array);
  // An array of HashLength bits as ValueToText text / as binary bytes.
  QString ArrayToText(const THashArray& Array) const;
  QByteArray ArrayToBinary(const THashArray& Array) const;
  // Zeroes the array.
  static void ClearArray(THashArray& Array);

protected:
  void SetAlgorithm(const QString& Title, int HashLength, int BlockLength);

private:
  QString fTitle;
  int fHashLength = 0;   // bits
  int fBlockLength = 0;  // bits
};
