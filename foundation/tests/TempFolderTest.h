#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "testsupport/TempDir.h"

// A test with a fresh real folder and small helpers for files in it.
class TempFolderTest : public ::testing::Test {
protected:
  // The folder itself, or a path inside it.
  QString Path(const QString& name = QString()) const {
    return QString::fromStdString(name.isEmpty() ? dir.path().string() : dir.file(name.toStdString()));
  }
  // Writes data to a file in the folder with the given permissions; its path.
  QString Write(const QString& name, const QByteArray& data = QByteArray(),
                QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner) const {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write(data);
    f.close();
    f.setPermissions(perms);
    return Path(name);
  }
  void MakeDir(const QString& name) const { EXPECT_TRUE(QDir().mkpath(Path(name))) << name.toStdString(); }
  // The whole file, or "<missing>".
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  qvt::test::TempDir dir;
};
