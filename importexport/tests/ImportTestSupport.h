#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace qvt::test {

// Writes Bytes to a file and answers its path.
inline QString WriteImportFile(const QString& Path, const QByteArray& Bytes) {
  QFile f(Path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  EXPECT_EQ(f.write(Bytes), Bytes.size());
  f.close();
  return Path;
}

}  // namespace qvt::test
