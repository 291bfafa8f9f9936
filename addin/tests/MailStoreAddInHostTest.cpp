#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "addin/AddInRoutines.h"
#include "addin/MailStoreAddInHost.h"
#include "outlook/FolderMailStore.h"
#include "testsupport/TempDir.h"

namespace {

// An executable shell script that prints Printed ("|" after each) into the
// file Answer names ($QVT_ANSWER, set here).
bool WriteAnsweringScript(const QString& Script, const QByteArray& Printed, const QString& Answer) {
  QFile f(Script);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const bool written = f.write("#!/bin/sh\nprintf '%s|' " + Printed + " \"$QVT_ANSWER\"\n") > 0;
  f.close();
  qputenv("QVT_ANSWER", QFile::encodeName(Answer));
  return written && f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A mail store in a temporary folder with a message and a contact.
class MailStoreHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    client = OpenFolderMailClient(QString::fromStdString(dir.file("store")));
    PMailSession session = client->GetNameSpace("MAPI");
    PMailItem mail = session->GetDefaultFolder(olFolderInbox)->CreateItem(olMailItem);
    mail->SetProperty("Subject", "Hello");
    mail->SetProperty("SenderEmailAddress", "anna@example.org");
    mail->SetProperty("Body", "Hi there");
    mail->Save();
    mailID = mail->EntryID();
    PMailItem contact = session->GetDefaultFolder(olFolderContacts)->CreateItem(olContactItem);
    contact->SetProperty("FullName", "Jane Doe");
    contact->SetProperty("Email1Address", "jane@example.org");
    contact->Save();
    contactID = contact->EntryID();
  }
  qvt::test::TempDir dir;
  std::shared_ptr<TFolderMailClient> client;
  QString mailID, contactID;
};

TEST_F(MailStoreHostTest, TheNamedItemsAreTheSelectionWithTheirClassesFromTheStore) {
  TMailStoreAddInHost host(client, {mailID, "UNKNOWN1", contactID}, false);
  EXPECT_EQ(host.Version(), client->Version());
  const QList<TAddInItem> items = host.ExplorerSelection();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].EntryID, mailID);
  EXPECT_EQ(items[0].Class, olMail);
  EXPECT_EQ(items[1].EntryID, "UNKNOWN1");
  EXPECT_EQ(items[1].Class, 0);
  EXPECT_EQ(items[2].Class, olContact);
  EXPECT_EQ(host.CurrentFolderItemType(), olContactItem);
  TAddInItem open;
  EXPECT_FALSE(host.InspectorItem(open));

  TMailStoreAddInHost inspector(client, {mailID}, true);
  ASSERT_TRUE(inspector.InspectorItem(open));
  EXPECT_EQ(open.EntryID, mailID);
  EXPECT_EQ(open.Class, olMail);
  EXPECT_TRUE(open.Body.contains("Hi there"));
  EXPECT_EQ(inspector.CurrentFolderItemType(), olMailItem);

  TMailStoreAddInHost none(client, {}, false);
  EXPECT_EQ(none.CurrentFolderItemType(), olMailItem);  // the inbox
  none.SetBarVisible(TAddInBar::InspectorCommandBar, true);
  EXPECT_TRUE(none.BarVisible(TAddInBar::InspectorCommandBar));
  EXPECT_FALSE(none.BarVisible(TAddInBar::ExplorerCommandBar));
}

// A program in a folder whose name holds blanks, quotes and a semicolon
// starts with its arguments as given, in its folder, without a shell.
TEST(RunProgramOnDesktop, StartsFromAnArgumentVectorInTheFolderGiven) {
  qvt::test::TempDir dir;
  const QString folder = QString::fromStdString(dir.file("my \"odd\" folder; rm -rf x"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString fifo = QString::fromStdString(dir.file("answer"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString script = folder + "/Qvt Desk";
  ASSERT_TRUE(WriteAnsweringScript(script, "\"$(pwd)\" \"$@\" >", fifo));

  // Opened before the start so that the writer never blocks for long.
  const int fd = open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  RunProgramOnDesktop(script, {"/S", "a b \"c\"", "$(id)"}, folder);
  QByteArray got;
  for (int round = 0; round < 200; ++round) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 300) <= 0) continue;
    char buf[512];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) got.append(buf, n);
    if (n == 0 && !got.isEmpty()) break;
  }
  close(fd);
  qunsetenv("QVT_ANSWER");
  EXPECT_EQ(QString::fromLocal8Bit(got), QDir(folder).canonicalPath() + "|/S|a b \"c\"|$(id)|");

  EXPECT_THROW(RunProgramOnDesktop(folder + "/missing", {}, folder), std::exception);
}

// The launcher at a path with blanks runs with the one option and is waited
// for; a launcher that cannot run is passed over in silence.
TEST(RunRegSvr32, RunsTheLauncherWithItsOptionAndWaits) {
  qvt::test::TempDir dir;
  const QString folder = QString::fromStdString(dir.file("Program Files/Quorvant \"17\""));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString answer = QString::fromStdString(dir.file("answer"));
  const QString script = folder + "/qvt otbr";
  ASSERT_TRUE(WriteAnsweringScript(script, "\"$@\" >>", answer));
  RunRegSvr32(script, false);
  RunRegSvr32(script, true);
  EXPECT_NO_THROW(RunRegSvr32(folder + "/missing", false));
  qunsetenv("QVT_ANSWER");
  QFile a(answer);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), QByteArray("--unregister|--register|"));
}

}  // namespace
