#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/tests/MessageRecorder.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/MailingListBackup.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(3, 0));

class MailingListBackupTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = QString::fromStdString(dir.path().string()) + "/";
    QDir().mkpath(root + "db");
    QDir().mkpath(root + "settings");
    context.DatabaseFolder = root + "db/";
    context.DatabaseName = "Club";
    context.SettingsFolder = root + "settings/";
    context.SaveSettings = [this] { ++saves; };
    context.CommenceTimer = [this] { ++commenced; };
    Write(root + "settings/Settings.ini",
          "[Servers]\nHost=mail.example.org\nPasswordX=00AABB\nProfilePasswordX = 11\n[BackUp]\nBackUpFolder=x\n");
    Write(root + "settings/Accounts.ini", "[Account1]\nUser=list\nPOPPasswordX=CAFE\r\n");
  }
  void TearDown() override {
    SetExportMembersToFileHook({});
    SetSendMessageFromFileHook({});
  }
  static void Write(const QString& Name, const QByteArray& Text) {
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
  }
  static QByteArray Read(const QString& Name) {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void InstallExport() {
    SetExportMembersToFileHook([this](const QString& FileName, const QString& Group) {
      exports << FileName + "|" + Group;
      QFile f(FileName);
      return f.open(QIODevice::WriteOnly) && f.write("\"Email\"\n\"a@example.com\"\n") > 0;
    });
  }

  qvt::test::TempDir dir;
  qvt::test::ScopedFixedClock clock{kNow};
  QString root;
  TBackupContext context;
  int saves = 0, commenced = 0;
  QStringList exports;
};

TEST_F(MailingListBackupTest, TheFolderAndFileNameRules) {
  const QString db = "/data/club/";
  for (const char* setting : {"", "%DB-FOLDER%\\", " db ", "%DB%", "/DB-Folder/"})
    EXPECT_EQ(BackupFolder(setting, db), db) << setting;
  EXPECT_EQ(BackupFolder("/backups", db), "/backups/");
  EXPECT_EQ(BackupFolder("C:\\Backups\\", db), "C:/Backups/");
  EXPECT_EQ(BackupFileName("/backups/", "Club", QDate(2026, 3, 10)), "/backups/Backup-Club-2026-03-10.csv");
  // A database name never leaves the folder.
  EXPECT_EQ(BackupFileName("/backups/", "../x/y", QDate(2026, 3, 10)), "/backups/Backup-xy-2026-03-10.csv");
  EXPECT_EQ(SettingsBackupName("/backups/", "/home/u/Settings.ini"), "/backups/Settings_backup.ini");
}

TEST_F(MailingListBackupTest, ABackupToFileWritesTheExportAndPrivateCopiesWithoutPasswords) {
  InstallExport();
  MessageRecorder boxes;
  ASSERT_TRUE(BackUpMailingList(context, true, true, false));
  const QString file = root + "db/Backup-Club-2026-03-10.csv";
  EXPECT_EQ(exports, QStringList{file + "|"});
  EXPECT_EQ(saves, 1);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "Your database has been backed up to the file, " + file +
                                ".  You can view it with a spreadsheet program, such as Microsoft Excel.");
  const QByteArray settings = Read(root + "db/Settings_backup.ini");
  EXPECT_EQ(settings, "[Servers]\nHost=mail.example.org\n[BackUp]\nBackUpFolder=x\n");
  EXPECT_EQ(Read(root + "db/Accounts_backup.ini"), "[Account1]\nUser=list\n");
  for (const QString& name : {file, root + "db/Settings_backup.ini", root + "db/Accounts_backup.ini"})
    EXPECT_EQ(QFileInfo(name).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadOwner |
                                                 QFileDevice::WriteOwner),
              QFileDevice::Permissions()) << name.toStdString();
}

TEST_F(MailingListBackupTest, WithoutTheMemberExportTheBackupFailsAndSaysSo) {
  MessageRecorder boxes;
  EXPECT_FALSE(BackUpMailingList(context, true, true, false));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "An error was encountered backing up your database to the file, " + root +
                                "db/Backup-Club-2026-03-10.csv.");
  EXPECT_FALSE(QFileInfo::exists(root + "db/Settings_backup.ini"));
}

TEST_F(MailingListBackupTest, ABackupByEmailQueuesOneMessageAndWritesNoDatedFile) {
  InstallExport();
  QList<TFileMessage> queued;
  SetSendMessageFromFileHook([&](const TFileMessage& M) {
    queued << M;
    return true;
  });
  context.Settings.BackUpToEmail = true;
  context.Settings.BackUpToFile = false;
  context.Settings.BackUpEmail = "owner@example.com, copy@example.com";
  MessageRecorder boxes;
  ASSERT_TRUE(BackUpMailingList(context, true, true, false));
  ASSERT_EQ(queued.size(), 1);
  const TFileMessage& m = queued[0];
  EXPECT_EQ(m.Recipient, "owner@example.com");
  EXPECT_EQ(m.Others, QStringList{"copy@example.com"});
  EXPECT_EQ(m.Subject, "Back up of mailing list, \"Club\"");
  EXPECT_TRUE(m.Body.startsWith("Database: Club\r\nGroup: ALL GROUPS\r\nDate: "));
  EXPECT_EQ(QFileInfo(m.Attachment).fileName().left(6), "Backup");
  EXPECT_TRUE(m.Attachment.endsWith(".csv"));
  EXPECT_TRUE(QFileInfo::exists(m.Attachment));
  EXPECT_FALSE(m.Attachment.startsWith(root));
  EXPECT_FALSE(QFileInfo::exists(root + "db/Backup-Club-2026-03-10.csv"));
  EXPECT_EQ(commenced, 1);
  EXPECT_EQ(boxes.texts, QStringList{"Your mailing list has been backed up and added to the delivery queue."});
  QFile::remove(m.Attachment);
}

TEST_F(MailingListBackupTest, AFailedQueueingRemovesTheTemporaryExport) {
  InstallExport();
  context.Settings.BackUpToEmail = true;
  context.Settings.BackUpToFile = false;
  context.Settings.BackUpEmail = "owner@example.com";
  MessageRecorder boxes;
  EXPECT_FALSE(BackUpMailingList(context, false, true, true));
  ASSERT_EQ(exports.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(exports[0].section('|', 0, 0)));
  EXPECT_EQ(boxes.texts,
            QStringList{"An error was encountered sending your back up file to the e-mail address, owner@example.com."});
}

}  // namespace
