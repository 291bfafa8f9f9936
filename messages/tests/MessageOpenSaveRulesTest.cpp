/*
 * Exercises the rules for opening and saving message files: the type and save format a path gets
 * from its extension, what the open dialog's filter string offers, how drafts are named and
 * recognised, and how the list of recent files is kept. The type tests work on path strings alone.
 * The draft and recent-list tests share a fixture with two sibling folders, "settings" and
 * "elsewhere", so that a rule can be tried on both sides of the folder boundary. Drafts and the
 * list meet in eviction: a file pushed off the list is deleted from disk only if it is a draft of
 * the settings folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "messages/DraftFiles.h"
#include "messages/MessageFileReaders.h"
#include "messages/MessageFileTypes.h"
#include "messages/RecentMessageFiles.h"
#include "messages/tests/FileTestSupport.h"

namespace {

TEST(MessageFileTypes, TheTypeOfEveryFileTheEditorOpens) {
  const struct {
    const char* File;
    TMessageFileType Type;
  } cases[] = {
      {"/m/Letter.DOC", TMessageFileType::WordDocument},   {"/m/letter.docx", TMessageFileType::WordDocument},
      {"/m/page.HTM", TMessageFileType::HtmlFile},         {"/m/page.html", TMessageFileType::HtmlFile},
      {"/m/notes.TxT", TMessageFileType::TextFile},        {"/m/mail.MSG", TMessageFileType::MailClientFile},
      {"/m/mail.eml", TMessageFileType::MailClientFile},   {"/m/news.qvt", TMessageFileType::MessageFile},
      {"/m/old.XMSG", TMessageFileType::MessageFile},      {"/m/style.css", TMessageFileType::Unsupported},
      {"/m/noextension", TMessageFileType::Unsupported},   {"C:\\m\\a.txt.exe", TMessageFileType::Unsupported},
  };
  // Only the last extension counts, in any case: "/m/Letter.DOC" is a Word document, while
  // "a.txt.exe" is judged by "exe" and is unsupported.
  for (const auto& c : cases) EXPECT_EQ(MessageFileType(c.File), c.Type) << c.File;
}

TEST(MessageFileTypes, TheSaveFormatFollowsTheExtension) {
  EXPECT_EQ(MessageSaveFormat("/m/a.TXT"), TMessageSaveFormat::PlainText);
  EXPECT_EQ(MessageSaveFormat("/m/a.htm"), TMessageSaveFormat::Html);
  EXPECT_EQ(MessageSaveFormat("/m/a.HTML"), TMessageSaveFormat::Html);
  EXPECT_EQ(MessageSaveFormat("/m/a.qvt"), TMessageSaveFormat::MessageFile);
  // An extension without a save format of its own, such as .doc, falls back to the message file
  // format, and so does a path with no extension.
  EXPECT_EQ(MessageSaveFormat("/m/a.doc"), TMessageSaveFormat::MessageFile);
  EXPECT_EQ(MessageSaveFormat("/m/a"), TMessageSaveFormat::MessageFile);
}

TEST(MessageFileTypes, TheSourceCheckNameAndTheWarning) {
  EXPECT_TRUE(IsSourceCheckFile("/m/QZRUM.qvt"));
  // The base name is compared without regard to case, and a backslash separates folders too. A
  // longer name such as QZRUM2, or the name on a folder, does not count.
  EXPECT_TRUE(IsSourceCheckFile("C:\\m\\qzrum.html"));
  EXPECT_FALSE(IsSourceCheckFile("/m/QZRUM2.qvt"));
  EXPECT_FALSE(IsSourceCheckFile("/QZRUM/a.qvt"));
  EXPECT_EQ(UnsupportedFileTypeText("/m/a.msg"), "Quorvant is unable to open files of the type, /m/a.msg.");
}

TEST(MessageFileTypes, TheOpenFilterNamesMailClientFilesOnlyWithTheirReader) {
  // Both flags go on and off together in this test, so it does not show which flag brings in which
  // entries.
  const QString plain = MessageOpenFilter(false, false);
  EXPECT_TRUE(plain.startsWith("All Supported Formats|*.qvt;*.xmsg;*.htm;*.html;*.doc;*.docx;*.txt;*.css|"));
  EXPECT_FALSE(plain.contains("*.msg"));
  EXPECT_FALSE(plain.contains("Recipient Lists"));
  EXPECT_TRUE(plain.endsWith("Text Files (*.txt)|*.txt|CSS Style Files (*.css)|*.css|All Files (*.*)|*.*"));
  const QString full = MessageOpenFilter(true, true);
  // The extra masks join the combined first entry as well as getting entries of their own.
  EXPECT_TRUE(full.contains("*.css;*.msg;*.eml;*.csv;*.xls;"));
  EXPECT_TRUE(full.contains("|Outlook Messages (*.msg)|*.msg|Windows Mail Messages (*.eml)|*.eml|"));
  EXPECT_TRUE(full.contains("|Recipient Lists (*.xls, *.xlsx, *.csv, *.mdb)|*.csv;*.xls;*.xlsx;*.xlsm;*.xlsb;"
                            "*.xltx;*.xltm;*.mdb;*.odt;*.adt;*.xscript|All Files (*.*)|*.*"));
  // A stray bar inside a description would shift each later pair by one, so the number of parts
  // must stay even.
  EXPECT_EQ(full.split('|').size() % 2, 0);  // description and masks in pairs
}

TEST(MessageFileReaders, WithoutProvidersNothingIsReadOrConverted) {
  EXPECT_FALSE(DocumentConversionInstalled());
  EXPECT_FALSE(MailClientMessageReaderInstalled());
  TSmtpAddress sender;
  TXMessage message;
  QStringList attachments;
  EXPECT_FALSE(ReadMailClientMessageFile("/m/a.eml", sender, message, attachments));
  EXPECT_FALSE(ConvertWordDocument("/m/a.doc", "/tmp/a.html"));
}

// "settings" plays the settings folder handed to the draft and recent-list code; "elsewhere" holds
// files that must be treated as not belonging to it.
class DraftAndRecentTest : public FileFolderTest {
protected:
  void SetUp() override {
    FileFolderTest::SetUp();
    QDir().mkpath(Path("settings"));
    QDir().mkpath(Path("elsewhere"));
  }
  QString Settings(const std::string& Name) const { return Path("settings/" + Name); }
  // Returns the path it was given, so a call can be nested in another call's arguments. The file
  // is closed when f leaves scope, so its byte is written before the caller looks at it.
  QString Touch(const QString& File) const {
    QFile f(File);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << File.toStdString();
    f.write("x");
    return File;
  }
};

TEST_F(DraftAndRecentTest, DraftNamesAreNumberedInBracketsInTheirFolder) {
  const QString first = GetDraftFileName(Path("settings"));
  EXPECT_EQ(first, Settings("~QVTDraft.qvt"));
  Touch(first);
  // Numbers start at 2: with ~QVTDraft.qvt on disk the next name is "(2)", and with both there it
  // is "(3)". The trailing slash on the folder must not turn up doubled in the result.
  const QString second = GetDraftFileName(Path("settings") + "/");
  EXPECT_EQ(second, Settings("~QVTDraft (2).qvt"));
  Touch(second);
  EXPECT_EQ(GetDraftFileName(Path("settings")), Settings("~QVTDraft (3).qvt"));
}

TEST_F(DraftAndRecentTest, WhatCountsAsADraft) {
  EXPECT_TRUE(IsDraftFile("/x/~QVTDraft.qvt"));
  EXPECT_TRUE(IsDraftFile("/x/~qvtdraft (4).QVT"));
  // The name has to start with ~QVTDraft and end in .qvt, in any case; what stands between is
  // free. The tilde is required, and a folder of that name does not make its files drafts.
  EXPECT_TRUE(IsDraftFile("C:\\x\\~QVTDraftOld.qvt"));
  EXPECT_FALSE(IsDraftFile("/x/~QVTDraft.html"));
  EXPECT_FALSE(IsDraftFile("/~QVTDraft/news.qvt"));
  EXPECT_FALSE(IsDraftFile("/x/QVTDraft.qvt"));
}

TEST_F(DraftAndRecentTest, ADraftOfTheFolderIsOnlyARealDraftInsideIt) {
  const QString inside = Touch(Settings("~QVTDraft.qvt"));
  const QString outside = Touch(Path("elsewhere/~QVTDraft.qvt"));
  const QString plain = Touch(Settings("news.qvt"));
  // QFile::link takes the target first and the link's name second. Both links look like drafts by
  // name and place, so only following them to their targets tells them apart from a real draft.
  ASSERT_TRUE(QFile::link(Path("elsewhere/~QVTDraft.qvt"), Settings("~QVTDraft (2).qvt")));
  ASSERT_TRUE(QFile::link(Settings("news.qvt"), Settings("~QVTDraft (3).qvt")));
  EXPECT_TRUE(IsDraftOfFolder(inside, Path("settings")));
  // Another spelling of the same folder must still match, here a way through ".." and a trailing
  // slash.
  EXPECT_TRUE(IsDraftOfFolder(Path("settings/../settings/~QVTDraft.qvt"), Path("settings") + "/"));
  EXPECT_FALSE(IsDraftOfFolder(outside, Path("settings")));
  EXPECT_FALSE(IsDraftOfFolder(plain, Path("settings")));
  EXPECT_FALSE(IsDraftOfFolder(Settings("~QVTDraft (2).qvt"), Path("settings")));  // a link leading out
  EXPECT_FALSE(IsDraftOfFolder(Settings("~QVTDraft (3).qvt"), Path("settings")));  // a link to a message
  EXPECT_FALSE(IsDraftOfFolder(Settings("~QVTDraft (9).qvt"), Path("settings")));  // missing
  EXPECT_FALSE(IsDraftOfFolder(inside, ""));
}

TEST_F(DraftAndRecentTest, TheListKeepsSixNewestFirstAndMovesAReusedFileToTheTop) {
  TRecentMessageFiles recent(Path("settings"));
  recent.Load();
  EXPECT_TRUE(recent.Files().isEmpty());
  EXPECT_FALSE(recent.Add(""));
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(recent.Add(Touch(Path("elsewhere/m" + std::to_string(i) + ".qvt"))));
  // Add returns true only for a file new to the list; false can still mean that the order changed.
  // The loop left m6 to m1, and adding m2 again makes it m2, m6, m5, m4, m3, m1. So m1 is still
  // last and is the one that m7 pushes out.
  EXPECT_FALSE(recent.Add(Path("elsewhere/m2.qvt")));
  EXPECT_EQ(recent.Files().size(), 6);
  EXPECT_EQ(recent.Files().first(), Path("elsewhere/m2.qvt"));
  EXPECT_EQ(recent.Files().last(), Path("elsewhere/m1.qvt"));
  EXPECT_TRUE(recent.Add(Touch(Path("elsewhere/m7.qvt"))));
  EXPECT_EQ(recent.Files().size(), 6);
  EXPECT_FALSE(recent.Files().contains(Path("elsewhere/m1.qvt")));
  EXPECT_TRUE(QFile::exists(Path("elsewhere/m1.qvt")));  // not a draft: kept
}

TEST_F(DraftAndRecentTest, AnEvictedDraftIsDeletedOnlyWhenItIsOneOfTheSettingsFolder) {
  const struct {
    std::string Oldest;
    bool Deleted;
  } cases[] = {
      {"settings/~QVTDraft.qvt", true},
      {"elsewhere/~QVTDraft.qvt", false},  // a draft's name, not in the settings folder
      {"settings/news.qvt", false},        // in the folder, not a draft
  };
  // Each round has its own list, with the file under test added first and so the oldest. Five more
  // files fill the six places, and n6 is the one that evicts it, so the file must still be on disk
  // just before that.
  for (const auto& c : cases) {
    const QString oldest = Touch(Path(c.Oldest));
    TRecentMessageFiles recent(Path("settings"));
    recent.Add(oldest);
    for (int i = 1; i <= 5; ++i) recent.Add(Touch(Path("elsewhere/n" + std::to_string(i) + ".qvt")));
    EXPECT_TRUE(QFile::exists(oldest));
    recent.Add(Touch(Path("elsewhere/n6.qvt")));
    EXPECT_FALSE(recent.Files().contains(oldest)) << c.Oldest;
    EXPECT_EQ(!QFile::exists(oldest), c.Deleted) << c.Oldest;
  }
}

TEST_F(DraftAndRecentTest, TheListFileIsReadAndWrittenAndRemovingKeepsTheFile) {
  const QString draft = Touch(Settings("~QVTDraft.qvt"));
  TRecentMessageFiles recent(Path("settings"));
  EXPECT_EQ(recent.ListFileName(), Settings("RecentFiles.ddt"));
  // Save reports success here without writing anything, so true does not prove that a list file
  // exists.
  EXPECT_TRUE(recent.Save());
  EXPECT_FALSE(QFile::exists(Settings("RecentFiles.ddt")));  // nothing to write
  // This file is not created on disk, yet it is saved and loaded again: being listed does not
  // depend on the file existing.
  recent.Add(Path("elsewhere/a.qvt"));
  recent.Add(draft);
  ASSERT_TRUE(recent.Save());
  EXPECT_EQ(Bytes(Settings("RecentFiles.ddt")).split('\n').first(), draft.toUtf8());
  TRecentMessageFiles again(Path("settings"));
  again.Load();
  EXPECT_EQ(again.Files(), QStringList({draft, Path("elsewhere/a.qvt")}));
  // Unlike eviction through Add, Remove leaves even a draft of the settings folder on disk.
  again.Remove(draft);
  EXPECT_EQ(again.Files(), QStringList({Path("elsewhere/a.qvt")}));
  EXPECT_TRUE(QFile::exists(draft));
  // A hand-edited list: blanks trimmed, repeats and entries past six dropped.
  Write("settings/RecentFiles.ddt", " /a.qvt \r\n/b.qvt\r\n/a.qvt\r\n\r\n/c\n/d\n/e\n/f\n/g\n");
  // Loading replaces what the list held before. Both CRLF and LF end a line, a repeated path keeps
  // its first place, and /g is dropped as the seventh distinct path.
  again.Load();
  EXPECT_EQ(again.Files(), QStringList({"/a.qvt", "/b.qvt", "/c", "/d", "/e", "/f"}));
}

}  // namespace
