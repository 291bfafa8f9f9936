#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QStringList>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "testsupport/TempDir.h"

// A test over files in a temporary folder, with the debug log and the
// message boxes collected (boxes answered with answer).
class FileFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      shown << Text;
      return answer;
    });
    SetDebugLogListenerForTests([this](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
  }
  void TearDown() override {
    SetUserMessageHook({});
    SetDebugLogListenerForTests({});
  }

  QString Path(const std::string& Name) const { return QString::fromStdString(fDir.file(Name)); }
  QString Folder() const { return QString::fromStdString(fDir.path().string()); }
  // Writes Content as the file Name; its path.
  QString Write(const std::string& Name, const QByteArray& Content) const {
    QFile f(Path(Name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(Content), Content.size());
    return Path(Name);
  }
  static QByteArray Bytes(const QString& File) {
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QStringList shown, log;
  TMessageAnswer answer = TMessageAnswer::No;

private:
  qvt::test::TempDir fDir;
};
