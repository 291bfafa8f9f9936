#include "foundation/HashAlg.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <exception>

THashAlg::THashAlg(QObject* Owner) : QObject(Owner), fTitle("<<UNDEFINED>>") {}

void THashAlg::SetAlgorithm(const QString& Title, int HashLength, int BlockLength) {
  fTitle = Title;
  fHashLength = HashLength;
  fBlockLength = BlockLength;
}

bool THashAlg::HashOfStream(QIODevice& Stream, THashValue& Value) {
  try {
    Initialize();
    UpdateWithStream(Stream);
    Finalize(Value);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool THashAlg::HashOfString(const QByteArray& Text, THashValue& Value) {
  QByteArray data = Text;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return HashOfStream(buffer, Value);
}

bool THashAlg::HashOfBuffer(const void* Buffer, qint64 Count, THashValue& Value) {
  if (Count < 0 || (Count > 0 && !Buffer)) return false;
  return HashOfString(QByteArray::fromRawData(static_cast<const char*>(Buffer), Count), Value);
}

bool THashAlg::HashOfFile(const QString& FileName, THashValue& Value) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return HashOfStream(file, Value);
}

QString THashAlg::ValueToText(const THashValue& Value) const { return Value.ValueAsASCIIHex(); }

void THashAlg::UpdateWithString(const QByteArray& Text) { UpdateWithBuffer(Text.constData(), Text.size()); }

void THashAlg::UpdateWithStreamPart(QIODevice& Stream, qint64 Count) {
  char chunk[1024];
  while (Count > 0) {
    const qint64 got = Stream.read(chunk, std::min<qint64>(Count, sizeof chunk));
    if (got < 0) throw EHashValue("Error reading the stream to hash");
    if (got == 0) break;
    UpdateWithBuffer(chunk, got);
    Count -= got;
  }
}

void THashAlg::UpdateWithStream(QIODevice& Stream) {
  char chunk[1024];
  for (;;) {
    const qint64 got = Stream.read(chunk, sizeof chunk);
    if (got < 0) throw EHashValue("Error reading the stream to hash");
    if (got == 0) break;
    UpdateWithBuffer(chunk, got);
  }
}

THashArray THashAlg::HashOfStringToArray(const QByteArray& Text) {
  THashValue value;
  if (!HashOfString(Text, value)) return THashArray{};
  return value.GetValueAsArray();
}

THashArray THashAlg::HashOfBufferToArray(const void* Buffer, qint64 Count) {
  THashValue value;
  if (!HashOfBuffer(Buffer, Count, value)) return THashArray{};
  return value.GetValueAsArray();
}

bool THashAlg::HashOfFileToArray(const QString& FileName, THashArray& Array) {
  THashValue value;
  const bool ok = HashOfFile(FileName, value);
  Array = ok ? value.GetValueAsArray() : THashArray{};
  return ok;
}

QString THashAlg::ArrayToText(const THashArray& Array) const {
  THashValue value;
  value.SetValueAsArray(Array, fHashLength);
  return ValueToText(value);
}

QByteArray THashAlg::ArrayToBinary(const THashArray& Array) const {
  THashValue value;
  value.SetValueAsArray(Array, fHashLength);
  return value.ValueAsBinary();
}

void THashAlg::ClearArray(THashArray& Array) { Array.fill(0); }
