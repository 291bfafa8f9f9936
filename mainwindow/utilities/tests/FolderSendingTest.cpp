#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/UserMessages.h"
#include "mainwindow/utilities/FolderSending.h"
#include "testsupport/TempDir.h"

namespace {

// A folder of three files, a sub-folder with a file and a link to a file
// outside; the prompts answered from a list, every queued message kept.
class FolderSendingTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = QString::fromStdString(dir.path().string()) + "/";
    folder = root + "Reports/";
    ASSERT_TRUE(QDir().mkpath(folder + "sub"));
    for (const QString& f : {folder + "a.txt", folder + "b.pdf", folder + "c.csv", folder + "sub/d.txt", root + "secret.txt"})
      Write(f);
    ASSERT_TRUE(QFile::link(root + "secret.txt", folder + "link.txt"));
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return TMessageAnswer::OK;
    });
    host.ProfileName = [] { return QStringLiteral("Automated Profile"); };
    host.Confirm = [this](const QString& Text) {
      confirmText = Text;
      return confirm;
    };
    host.ChooseFolder = [this](const QString&) { return chosen; };
    host.AskText = [this](const QString& Caption, const QString& Prompt, QString& Value) {
      prompts << Caption + "|" + Prompt + "|" + Value;
      if (answers.isEmpty()) return false;
      Value = answers.takeFirst();
      return true;
    };
    host.ShowProgress = [this](const QString& Caption, const QString& Text, int Pos, int Max) {
      progress << QStringLiteral("%1|%2|%3/%4").arg(Caption, Text).arg(Pos).arg(Max);
      return true;
    };
    host.HideProgress = [this] { ++hidden; };
    host.Queue = [this](const TFolderFileMessage& M) {
      queued << M;
      return true;
    };
    chosen = folder;
  }
  void TearDown() override { SetUserMessageHook({}); }
  static void Write(const QString& Path) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("data");
  }

  qvt::test::TempDir dir;
  QString root, folder, chosen, confirmText;
  bool confirm = true;
  QStringList answers, prompts, progress, messages;
  QList<TFolderFileMessage> queued;
  int hidden = 0;
  TFolderSendingHost host;
};

TEST_F(FolderSendingTest, EveryRegularFileOfTheFolderGoesToTheOneRecipient) {
  answers = {"ann@example.com", "Monthly reports"};
  EXPECT_EQ(SendFolderFiles(host), 3);
  EXPECT_TRUE(confirmText.startsWith("FOLDER SENDING UTILITY\r\n\r\n"));
  EXPECT_TRUE(confirmText.endsWith("Sending Profile: Automated Profile"));
  EXPECT_EQ(prompts, (QStringList{"File Recipient|Specify the recipient for these 3 files|",
                                  "Message Subject|Specify the subject for the messages|Files from Reports"}));
  ASSERT_EQ(queued.size(), 3);
  const QStringList names = {"a.txt", "b.pdf", "c.csv"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(queued[i].TaskName, "Forwarded Email to ann@example.com");
    EXPECT_EQ(queued[i].Recipient, "ann@example.com");
    EXPECT_EQ(queued[i].Subject, "Monthly reports");
    EXPECT_EQ(queued[i].Body, QStringLiteral("File %1 of 3: %2").arg(i + 1).arg(names[i]));
    EXPECT_EQ(queued[i].Attachment, QDir(folder).absoluteFilePath(names[i]));
  }
  EXPECT_EQ(progress.first(), "Sending Files|Sending File: a.txt|0/3");
  EXPECT_EQ(hidden, 1);
}

TEST_F(FolderSendingTest, CancelAtAnyPromptOrABadRecipientQueuesNothing) {
  struct Case {
    bool Confirm;
    QString Folder;
    QStringList Answers;
    QString Message;
  } cases[] = {
      {false, "", {"ann@example.com", "s"}, ""},
      {true, "", {"ann@example.com", "s"}, ""},            // no folder chosen
      {true, "*", {}, ""},                                  // recipient cancelled
      {true, "*", {"ann@example.com"}, ""},                 // subject cancelled
      {true, "*", {"ann@example.com, bob@example.com", "s"}, "Specify one valid e-mail address"},
      {true, "*", {"not an address", "s"}, "Specify one valid e-mail address"},
      {true, "empty", {"ann@example.com", "s"}, "No files were found."},
  };
  ASSERT_TRUE(QDir().mkpath(root + "empty/inner"));
  for (const Case& c : cases) {
    confirm = c.Confirm;
    chosen = c.Folder == "*" ? folder : c.Folder.isEmpty() ? QString() : root + c.Folder;
    answers = c.Answers;
    messages.clear();
    EXPECT_EQ(SendFolderFiles(host), 0) << c.Answers.join(";").toStdString();
    EXPECT_TRUE(c.Message.isEmpty() ? messages.isEmpty() : messages.value(0).startsWith(c.Message))
        << messages.join("\n").toStdString();
  }
  EXPECT_TRUE(queued.isEmpty());
}

TEST_F(FolderSendingTest, AFailedQueueShowsTheSendErrorAndEndsTheLoop) {
  answers = {"ann@example.com", "s"};
  host.Queue = [this](const TFolderFileMessage& M) {
    queued << M;
    return queued.size() < 2;
  };
  EXPECT_EQ(SendFolderFiles(host), 1);
  EXPECT_EQ(queued.size(), 2);
  EXPECT_EQ(messages, QStringList{"Send message error."});
  EXPECT_EQ(hidden, 1);
}

}  // namespace
