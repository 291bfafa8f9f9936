#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace qvt::test {

// A valid one-pixel PNG whose header claims Width x Height pixels (the
// header's checksum made to match), for tests of size bounds.
inline QByteArray PngClaimingSize(quint32 Width, quint32 Height) {
  QImage pixel(1, 1, QImage::Format_RGB32);
  pixel.fill(Qt::white);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  pixel.save(&buffer, "PNG");
  auto put32 = [&png](int At, quint32 Value) {
    for (int i = 0; i < 4; ++i) png[At + i] = char((Value >> (24 - 8 * i)) & 0xFF);
  };
  put32(16, Width);  // the header chunk's data begins after the signature, length and type
  put32(20, Height);
  quint32 crc = 0xFFFFFFFFu;
  for (const char c : png.mid(12, 17)) {  // the chunk's type and data
    crc ^= quint8(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  put32(29, crc ^ 0xFFFFFFFFu);
  return png;
}

}  // namespace qvt::test
