#include "importexport/BoundedLineRead.h"

#include <QIODevice>

bool ReadBoundedLine(QIODevice& Device, qsizetype Limit, QByteArray& Buffer, QByteArray& Line) {
  // readLine writes at most size - 1 bytes and a terminating zero.
  if (Buffer.size() != Limit + 2) Buffer.resize(Limit + 2);
  const qint64 read = Device.readLine(Buffer.data(), Buffer.size());
  if (read <= 0) {
    Line.clear();
    return false;
  }
  Line = QByteArray(Buffer.constData(), qsizetype(read));
  return true;
}
