#include <gtest/gtest.h>

#include <QUrl>

#include "foundation/DesktopOpener.h"
#include "foundation/tests/MessageRecorder.h"
#include "foundation/tests/TempFolderTest.h"
#include "messages/AttachmentLaunch.h"

namespace {

// Notes what the attachments hand to the desktop, and answers every
// question with the answer given.
class LaunchTest : public TempFolderTest {
protected:
  void SetUp() override {
    SetDesktopOpenerHook([this](const QUrl& url) {
      opened << url.toLocalFile();
      return true;
    });
  }
  void TearDown() override { SetDesktopOpenerHook({}); }
  QString Program(const QString& name) {
    return Write(name, "#!/bin/sh\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QStringList opened;
};

TEST_F(LaunchTest, ADocumentIsOpenedOnceWithoutAQuestion) {
  const QString doc = Write("letter.pdf", "%PDF");
  MessageRecorder messages(TMessageAnswer::No);
  for (const QString& confirm : {QString("-"), QString("*.doc")}) {
    opened.clear();
    LaunchAttachmentFiles({doc}, true, confirm, nullptr);
    EXPECT_EQ(opened, QStringList{doc});
  }
  LaunchAttachmentFiles({"CID//img///" + doc}, false, "", nullptr);
  EXPECT_EQ(opened, QStringList({doc, doc}));
  EXPECT_TRUE(messages.texts.isEmpty());
  LaunchAttachmentFiles({}, true, "", nullptr);
  EXPECT_EQ(opened.size(), 2);
}

TEST_F(LaunchTest, AMissingFileIsReportedAndTheOthersAreStillOpened) {
  const QString a = Write("a.txt"), b = Write("b.txt");
  MessageRecorder messages;
  LaunchAttachmentFiles({Path("gone.txt")}, false, "-", nullptr);
  EXPECT_EQ(messages.texts, QStringList{"The selected file is no longer available."});
  messages.texts.clear();
  LaunchAttachmentFiles({a, Path("gone.txt"), b}, false, "-", nullptr);
  EXPECT_EQ(opened, QStringList({a, b}));
  EXPECT_EQ(messages.texts, QStringList{"The following file is no longer available:\r\n\r\n" + Path("gone.txt")});

  // Three missing entries in a read-only viewer: one box each.
  messages.texts.clear();
  LaunchAttachmentFiles({Path("x1"), Path("x2"), Path("x3")}, true, "-", nullptr);
  EXPECT_EQ(messages.texts.size(), 3);
  for (const QString& t : messages.texts) EXPECT_TRUE(t.startsWith("The following file is no longer available:"));
}

TEST_F(LaunchTest, ProgramsAndDesktopEntriesAreRefusedInEveryMode) {
  const QString program = Program("run-me.pdf");
  const QString launcher = Write("app.desktop", "[Desktop Entry]\nExec=sh\n");
  MessageRecorder messages(TMessageAnswer::Yes);
  for (bool readOnly : {false, true})
    for (const QString& confirm : {QString("-"), QString("")})
      for (bool outside : {false, true}) {
        messages.texts.clear();
        LaunchAttachmentFiles({program, launcher}, readOnly, confirm, nullptr, outside);
        ASSERT_EQ(messages.texts.size(), 2);
        EXPECT_EQ(messages.texts[0], "The following file is a program and is not opened:\r\n\r\n" + program);
      }
  EXPECT_TRUE(opened.isEmpty());
  const TLaunchPlan plan = PlanAttachmentLaunch({program}, false, "-", false);
  EXPECT_EQ(plan.Entries[0].Verdict, TLaunchVerdict::Refused);
  EXPECT_FALSE(plan.NeedsConfirmation);
}

TEST_F(LaunchTest, DangerousFilesAndScriptsAskFirstInEveryMode) {
  const QString exe = Write("setup.exe", "MZ");
  const QString script = Write("notes.txt", "#!/usr/bin/python3\nprint(1)\n");
  const QString python = Write("tool.py", "print(1)\n");
  for (const QString& file : {exe, script, python})
    for (bool readOnly : {false, true}) {
      {
        MessageRecorder no(TMessageAnswer::No);
        opened.clear();
        LaunchAttachmentFiles({file}, readOnly, "-", nullptr);
        ASSERT_EQ(no.texts.size(), 1) << file.toStdString();
        EXPECT_EQ(no.texts[0], "WARNING: You have selected a potentially dangerous file!\r\n\r\n"
                               "Are you sure you want to launch the following file(s):\r\n\r\n" +
                                   file.section('/', -1));
        EXPECT_TRUE(opened.isEmpty());
      }
      MessageRecorder yes(TMessageAnswer::Yes);
      LaunchAttachmentFiles({file}, readOnly, "-", nullptr);
      EXPECT_EQ(opened, QStringList{file});
    }
}

TEST_F(LaunchTest, EveryFileOfAReceivedMessageAsksFirst) {
  const QString a = Write("photo.jpg"), b = Write("letter.pdf");
  {
    MessageRecorder no(TMessageAnswer::No);
    LaunchAttachmentFiles({a, b}, true, "-", nullptr, true);
    ASSERT_EQ(no.texts.size(), 1);
    EXPECT_EQ(no.texts[0], "Are you sure you want to launch the following file(s):\r\n\r\nphoto.jpg\r\nletter.pdf");
    EXPECT_TRUE(opened.isEmpty());
  }
  MessageRecorder yes(TMessageAnswer::Yes);
  LaunchAttachmentFiles({a, b}, false, "-", nullptr, true);
  EXPECT_EQ(yes.texts.size(), 1);
  EXPECT_EQ(opened, QStringList({a, b}));
}

TEST_F(LaunchTest, AReadOnlyListAsksForTheExtensionsItIsGiven) {
  const QString doc = Write("a.doc"), txt = Write("b.txt");
  const struct {
    bool readOnly;
    QString confirm;
    QStringList files;
    bool asks;
  } cases[] = {
      {true, "", {txt}, true},        {true, "*.doc", {txt}, false}, {true, "*.doc", {txt, doc}, true},
      {true, "-", {doc}, false},      {false, "", {doc}, false},     {false, "*.doc", {doc}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlanAttachmentLaunch(c.files, c.readOnly, c.confirm, false).NeedsConfirmation, c.asks)
        << c.readOnly << " " << c.confirm.toStdString() << " " << c.files.size();
}

TEST_F(LaunchTest, WithoutADesktopOpenerAnErrorIsShownAndNothingOpens) {
  SetDesktopOpenerHook({});
  const QString doc = Write("letter.pdf");
  MessageRecorder messages;
  LaunchAttachmentFiles({doc}, false, "-", nullptr);
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].startsWith("Cannot open " + doc)) << messages.texts[0].toStdString();
  EXPECT_EQ(messages.kinds[0], TMessageKind::Error);
}

}  // namespace
