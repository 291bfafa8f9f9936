#include "foundation/HashValue.h"

#include <QRandomGenerator>

#include <algorithm>

#include "foundation/AsciiCase.h"

namespace {

void FillRandom(std::vector<unsigned char>& bytes) {
  auto* rng = QRandomGenerator::system();
  for (auto& b : bytes) b = static_cast<unsigned char>(rng->bounded(256));
}

}  // namespace

THashValue::THashValue() : fValue(1, 0) {}

THashValue& THashValue::operator=(const THashValue& other) {
  if (this != &other) {
    Wipe();
    fValue = other.fValue;
  }
  return *this;
}

THashValue::~THashValue() { Wipe(); }

QByteArray THashValue::ValueAsBinary() const {
  return QByteArray(reinterpret_cast<const char*>(fValue.data()), static_cast<qsizetype>(fValue.size()));
}

void THashValue::SetValueAsBinary(const QByteArray& Binary) {
  Wipe();
  fValue.assign(Binary.begin(), Binary.end());
}

QString THashValue::ValueAsASCIIHex() const {
  static const char kDigits[] = "0123456789ABCDEF";
  QString text;
  text.reserve(static_cast<qsizetype>(fValue.size() * 2));
  for (unsigned char b : fValue) {
    text += QLatin1Char(kDigits[b >> 4]);
    text += QLatin1Char(kDigits[b & 0x0F]);
  }
  return text;
}

void THashValue::SetValueAsASCIIHex(const QString& Hex) {
  QString digits = Hex;
  digits.remove(QLatin1Char(' '));
  if (digits.size() % 2 != 0) throw EHashValue("Invalid number of hex digits in hash value");
  std::vector<unsigned char> bytes(static_cast<size_t>(digits.size() / 2));
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int hi = AsciiHexDigit(digits[static_cast<qsizetype>(2 * i)]);
    const int lo = AsciiHexDigit(digits[static_cast<qsizetype>(2 * i + 1)]);
    if (hi < 0 || lo < 0) throw EHashValue("Invalid hex digits in hash value");
    bytes[i] = static_cast<unsigned char>(hi << 4 | lo);
  }
  Wipe();
  fValue = std::move(bytes);
}

void THashValue::Wipe() { FillRandom(fValue); }

THashArray THashValue::GetValueAsArray() const {
  THashArray array{};
  std::copy_n(fValue.begin(), std::min(fValue.size(), array.size()), array.begin());
  return array;
}

void THashValue::SetValueAsArray(const THashArray& Array, int Bits) {
  Wipe();
  const size_t count = Bits > 0 ? static_cast<size_t>(Bits / 8) : 0;
  fValue.assign(count, 0);
  std::copy_n(Array.begin(), std::min(count, Array.size()), fValue.begin());
}
