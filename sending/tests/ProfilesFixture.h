#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"
#include "testsupport/TempDir.h"

// A fresh profiles file in a temporary folder, the global profiles object
// pointed at it and every hook back at its default.
class ProfilesFixture : public ::testing::Test {
protected:
  void SetUp() override {
    SendingProfiles() = TSendingProfiles();
    SendingProfiles().FileName = ProfilesFile();
    SetEmailSoftwareHook({});
    SetUseExtendedMapiHook({});
    SetAskEmailAddressHook({});
    SetEditSendingProfileHook({});
  }
  void TearDown() override {
    SendingProfiles() = TSendingProfiles();
    SetEmailSoftwareHook({});
    SetUseExtendedMapiHook({});
    SetAskEmailAddressHook({});
    SetEditSendingProfileHook({});
  }

  QString ProfilesFile() const { return Path("Accounts.ini"); }
  QString Path(const char* name) const { return QString::fromStdString(dir.file(name)); }

  static QString ReadText(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  }
  static void WriteText(const QString& file, const QString& text) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(text.toUtf8()), text.toUtf8().size());
  }

  qvt::test::TempDir dir;
};
