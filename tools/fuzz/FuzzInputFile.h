#pragma once

#include <cstddef>
#include <cstdint>

#include <QFile>
#include <QString>

namespace fuzz {

// Writes the input to Name in the current (work) folder, for readers that
// read from disk; a failed write stops the run, as no input could be read.
inline QString WriteInputFile(const QString& Name, const std::uint8_t* Data, std::size_t Size) {
  QFile file(Name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(Data), qint64(Size)) != qint64(Size) || !file.flush())
    __builtin_trap();
  return Name;
}

}  // namespace fuzz
