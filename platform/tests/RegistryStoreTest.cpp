#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>

#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Vantrel\\Quorvant");
constexpr int kValuesPerWriter = 150;

class RegistryStore : public ::testing::Test {
protected:
  qvt::test::TempDir fDir;
  QString fFile = QString::fromStdString(fDir.file("Registry.txt"));
  TRegistryStore fStore{fFile};
};

}  // namespace

TEST_F(RegistryStore, ValuesReadBackWhateverTheyHold) {
  const QString tricky = QStringLiteral("a \"quoted\" \\path\\ with\nline\r\tend ") + QString::fromUtf8("\u20ac");
  ASSERT_TRUE(fStore.WriteValue(TRegRoot::CurrentUser, kKey, "DatabasePath", "/home/u/db"));
  ASSERT_TRUE(fStore.WriteValue(TRegRoot::CurrentUser, kKey + "\\Tree", "Name\"=odd", tricky));
  ASSERT_TRUE(fStore.WriteValue(TRegRoot::LocalMachine, kKey, "DatabasePath", "machine"));
  TRegistryStore again(fFile);
  QString v;
  ASSERT_TRUE(again.ReadValue(TRegRoot::CurrentUser, "\\software\\VANTREL\\quorvant\\", "databasepath", v));
  EXPECT_EQ(v, "/home/u/db");
  ASSERT_TRUE(again.ReadValue(TRegRoot::CurrentUser, kKey + "\\Tree", "name\"=ODD", v));
  EXPECT_EQ(v, tricky);
  ASSERT_TRUE(again.ReadValue(TRegRoot::LocalMachine, kKey, "DatabasePath", v));
  EXPECT_EQ(v, "machine");
  EXPECT_EQ(again.ValueNames(TRegRoot::CurrentUser, kKey + "\\tree"), QStringList({"Name\"=odd"}));
  EXPECT_EQ(again.SubKeyNames(TRegRoot::CurrentUser, "SOFTWARE\\Vantrel"), QStringList({"Quorvant"}));
  EXPECT_TRUE(again.KeyExists(TRegRoot::CurrentUser, "SOFTWARE\\Vantrel"));  // parents are made
  EXPECT_EQ(fs::status(fFile.toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RegistryStore, ReadsNeverCreateKeysOrFiles) {
  QString v = "unchanged";
  EXPECT_FALSE(fStore.KeyExists(TRegRoot::CurrentUser, kKey));
  EXPECT_FALSE(fStore.ReadValue(TRegRoot::CurrentUser, kKey, "X", v));
  EXPECT_EQ(v, "unchanged");
  TRegistry reg(TRegRoot::CurrentUser, &fStore);
  EXPECT_FALSE(reg.OpenKeyReadOnly(kKey));
  EXPECT_FALSE(reg.OpenKey(kKey, false));
  EXPECT_EQ(reg.ReadString("X"), "");
  EXPECT_FALSE(reg.WriteString("X", "1"));
  EXPECT_FALSE(fStore.DeleteValue(TRegRoot::CurrentUser, kKey, "X"));
  EXPECT_FALSE(fs::exists(fDir.path() / "Registry.txt"));
  EXPECT_FALSE(fs::exists(fDir.path() / "Registry.txt.lock"));

  ASSERT_TRUE(fStore.WriteValue(TRegRoot::CurrentUser, kKey, "A", "1"));
  const QByteArray before = [&] { QFile f(fFile); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  EXPECT_FALSE(reg.OpenKeyReadOnly(kKey + "\\Missing"));
  EXPECT_FALSE(fStore.KeyExists(TRegRoot::CurrentUser, kKey + "\\Missing"));
  QFile f(fFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(RegistryStore, RegistryObjectOpensWritesAndDeletes) {
  TRegistry reg(TRegRoot::CurrentUser, &fStore);
  ASSERT_TRUE(reg.OpenKey(kKey + "\\Section", true));
  EXPECT_TRUE(reg.WriteString("A", "1"));
  EXPECT_TRUE(reg.WriteString("B", "2"));
  EXPECT_TRUE(reg.ValueExists("a"));
  EXPECT_EQ(reg.GetValueNames(), QStringList({"A", "B"}));
  EXPECT_TRUE(reg.DeleteValue("A"));
  EXPECT_FALSE(reg.DeleteValue("A"));
  EXPECT_FALSE(reg.ValueExists("A"));
  reg.CloseKey();
  EXPECT_EQ(reg.ReadString("B"), "");  // no key open
  ASSERT_TRUE(reg.OpenKeyReadOnly(kKey + "\\Section"));
  EXPECT_EQ(reg.ReadString("B"), "2");
  EXPECT_FALSE(reg.WriteString("B", "3"));  // read-only
  EXPECT_TRUE(fStore.DeleteKey(TRegRoot::CurrentUser, kKey));
  EXPECT_FALSE(fStore.KeyExists(TRegRoot::CurrentUser, kKey + "\\Section"));
  EXPECT_TRUE(fStore.KeyExists(TRegRoot::CurrentUser, "SOFTWARE\\Vantrel"));
}

// Run as a child process by the test below: writes its own values into the
// store the environment names, as fast as it can.
TEST(RegistryStoreChild, WritesManyValues) {
  const QString file = qEnvironmentVariable("QVT_REGISTRY_CHILD_STORE");
  const QString id = qEnvironmentVariable("QVT_REGISTRY_CHILD_ID");
  if (file.isEmpty()) GTEST_SKIP() << "runs only as a child of TwoProcessesWritingAtOnceLoseNothing";
  TRegistryStore store(file);
  for (int i = 0; i < kValuesPerWriter; ++i)
    ASSERT_TRUE(store.WriteValue(TRegRoot::CurrentUser, kKey, id + QString::number(i), QString::number(i)));
}

TEST_F(RegistryStore, TwoProcessesWritingAtOnceLoseNothing) {
  QProcess writers[2];
  const QString ids[2] = {"A", "B"};
  for (int w = 0; w < 2; ++w) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QVT_REGISTRY_CHILD_STORE", fFile);
    env.insert("QVT_REGISTRY_CHILD_ID", ids[w]);
    writers[w].setProcessEnvironment(env);
    writers[w].setProcessChannelMode(QProcess::MergedChannels);
    writers[w].start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=RegistryStoreChild.WritesManyValues"});
  }
  for (QProcess& p : writers) {
    ASSERT_TRUE(p.waitForFinished(240000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
  }
  const QStringList names = fStore.ValueNames(TRegRoot::CurrentUser, kKey);
  EXPECT_EQ(names.size(), 2 * kValuesPerWriter);
  for (const QString& id : ids)
    for (int i = 0; i < kValuesPerWriter; ++i) {
      QString v;
      EXPECT_TRUE(fStore.ReadValue(TRegRoot::CurrentUser, kKey, id + QString::number(i), v)) << id.toStdString() << i;
      EXPECT_EQ(v, QString::number(i));
    }
}
