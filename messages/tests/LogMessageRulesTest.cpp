/*
 * Tests the rules that turn entries of the send log and of unknown messages into what the message
 * viewer shows: captions, sender and recipient texts, and which commands are offered. The first
 * tests need no files. The SavedPartsTest ones build a folder of saved message parts and check
 * that a "cid:" picture is linked only to a file really inside such a folder, since those messages
 * come from outside. The last test covers which entries are stepped over when moving through the
 * log.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QUrl>

#include "foundation/tests/TempFolderTest.h"
#include "messages/LogMessageRules.h"

namespace {

// An entry with all the usual fields filled. RecipientCount is 1 whatever recipients says, so
// tests that vary the text show the effect of the text alone.
TSendLogEntry SentTo(const QString& recipients, int taskType = 0) {
  TSendLogEntry e;
  e.Recipients = recipients;
  e.Subject = "News";
  e.Body = "<p>Hi</p>";
  e.SenderEmail = "admin@example.org";
  e.TaskType = taskType;
  e.RecipientCount = 1;
  return e;
}

TEST(LogMessageRules, CommandsByKindAndGrid) {
  struct Case { int kind; bool grid; bool sent, nav, count; };
  for (const Case c : {Case{0, true, true, true, true}, Case{0, false, true, false, true},
                       Case{1, true, false, true, false}, Case{1, false, false, false, false}}) {
    const TViewerCommands v = ViewerCommandsOf(c.kind, c.grid);
    // Names the failing case as a number: 1 is kind 0 with a grid, 10 is kind 1 without one.
    SCOPED_TRACE(c.kind * 10 + c.grid);
    EXPECT_EQ(v.Resend, c.sent);
    EXPECT_EQ(v.FindRecipients, c.sent);
    EXPECT_EQ(v.FindResponses, c.sent);
    // Off in all four cases, because it depends on the recipients; MakeSendLogView turns it on for
    // a single address.
    EXPECT_FALSE(v.ViewRecipient);
    EXPECT_EQ(v.Delete, c.nav);
    EXPECT_EQ(v.ShowNext, c.nav);
    EXPECT_EQ(v.ShowPrevious, c.nav);
    EXPECT_EQ(v.ShowCount, c.count);
    EXPECT_EQ(v.ViewGroup, c.count);
  }
}

TEST(LogMessageRules, OneValidAddressViewsTheRecipientAGroupIsSearched) {
  struct Case { const char* recipients; bool single; };
  for (const Case c : {Case{"ann@example.com", true}, Case{"Ann Lee <ann@example.com>", true},
                       Case{"Members, Friends", false}, Case{"2 recipients", false}, Case{"", false},
                       Case{"ann@example.com, bob@example.com", false}}) {
    SCOPED_TRACE(c.recipients);
    TLogMessageView view;
    ASSERT_TRUE(MakeSendLogView(SentTo(c.recipients), true, view));
    // The two commands exclude each other. Two plain addresses count as a group here although the
    // entry's RecipientCount is 1.
    EXPECT_EQ(view.ViewRecipient, c.single);
    EXPECT_EQ(view.FindRecipients, !c.single);
    // Without the sent-message actions neither changes.
    ASSERT_TRUE(MakeSendLogView(SentTo(c.recipients), false, view));
    EXPECT_FALSE(view.ChangesRecipientActions);
    // view still holds the result of the first call, where a single address had set this to true,
    // so the second call must reset it.
    EXPECT_FALSE(view.ViewRecipient);
  }
}

TEST(LogMessageRules, CaptionsCountsSendersAndRecipients) {
  EXPECT_EQ(ViewerCaptionOfTaskType(2), "View SMS");
  EXPECT_EQ(ViewerCaptionOfTaskType(3), "View Letter");
  EXPECT_EQ(ViewerCaptionOfTaskType(0), "View Message");
  EXPECT_EQ(ViewerCaptionOfTaskType(4), "View Message");
  EXPECT_EQ(RecipientCountText(-1), "Unknown");
  // Compared with the default locale's own text, so the check holds whatever digit grouping is
  // set.
  EXPECT_EQ(RecipientCountText(1234567), QLocale().toString(1234567));
  EXPECT_EQ(RecipientCountText(0), "0");
  EXPECT_EQ(ViewerSenderText("", ""), "Administrator");
  EXPECT_EQ(ViewerSenderText("admin@example.org", "Admin"), "Admin <admin@example.org>");
  EXPECT_EQ(ViewerRecipientsText("12 recipients", "Members"), "12 recipients (Members)");
  EXPECT_EQ(ViewerRecipientsText("ann@example.com", ""), "ann@example.com");
}

TEST(LogMessageRules, SendLogViews) {
  TLogMessageView view;
  TSendLogEntry empty;
  // An entry with nothing filled gives no view. Empty recipients alone are no reason to refuse:
  // SentTo("") is accepted above.
  EXPECT_FALSE(MakeSendLogView(empty, true, view));
  TSendLogEntry letter = SentTo("ann@example.com", 3);
  letter.SenderEmail.clear();
  ASSERT_TRUE(MakeSendLogView(letter, true, view));
  EXPECT_TRUE(view.IsLetter);
  EXPECT_EQ(view.Caption, "View Letter");
  EXPECT_EQ(view.Sender, "Administrator");
  TSendLogEntry sms = SentTo("Members", 2);
  sms.RecipientCount = -1;
  sms.RecipientString = "Members";
  ASSERT_TRUE(MakeSendLogView(sms, true, view));
  EXPECT_FALSE(view.IsLetter);
  EXPECT_EQ(view.Caption, "View SMS");
  EXPECT_EQ(view.RecipientCount, -1);
  // RecipientString is added in brackets even when it repeats Recipients.
  EXPECT_EQ(view.Recipients, "Members (Members)");
  EXPECT_FALSE(view.FromOutside);
}

class SavedPartsTest : public TempFolderTest {
protected:
  QString Root() const { return Path("temp"); }
  // Writes a part into the saved parts folder under Root() and gives its path; the content is a
  // dummy, not a real picture.
  QString Part(const QString& name) {
    MakeDir("temp/~qvt260317");
    return Write("temp/~qvt260317/" + name, "PNG");
  }
};

TEST_F(SavedPartsTest, OnlySavedPartsAreLinked) {
  const QString inside = Part("logo.png");
  MakeDir("temp/other");
  const QString elsewhere = Write("temp/other/x.png", "PNG");
  const QString outside = Write("secret.png", "PNG");
  const QString html = "<html><body><img src=\"cid:logo\"><img src=\"cid:x\"><img src=\"cid:secret\">"
                       "<img src=\"cid:LOGO\"><img src=\"cid:none\"></body></html>";
  // Entries have the form CID//id///path. Only the first is good: "x" lies under Root() but not in
  // a parts folder, "secret" lies outside Root(), and the fourth has an empty ID. The path of
  // "none" starts in the parts folder but climbs out through "..", so comparing the start of the
  // path would not be enough.
  const QStringList list{"CID//logo///" + inside, "CID//x///" + elsewhere, "CID//secret///" + outside,
                         "CID/////" + inside, "CID//none///" + Root() + "/~qvt260317/../../secret.png"};
  const QString linked = LinkEmbeddedImages(html, list, Root());
  // Built from the canonical path, as the temporary folder may itself be reached through a link.
  const QString url = QUrl::fromLocalFile(QFileInfo(inside).canonicalFilePath()).toString(QUrl::FullyEncoded);
  EXPECT_TRUE(linked.contains("src=\"" + url + "\"")) << linked.toStdString();
  EXPECT_TRUE(linked.contains("cid:x\""));
  EXPECT_TRUE(linked.contains("cid:secret\""));
  EXPECT_TRUE(linked.contains("cid:LOGO\""));  // the ID is case-sensitive
  EXPECT_TRUE(linked.contains("cid:none\""));
  EXPECT_FALSE(linked.contains("secret.png"));
  EXPECT_FALSE(linked.contains("other/x.png"));
}

TEST_F(SavedPartsTest, ALinkOutOfThePartsFolderIsNoPart) {
  const QString outside = Write("secret.png", "PNG");
  MakeDir("temp/~qvt1");
  // The link's own path is in a parts folder but its target is not, and the target decides.
  ASSERT_TRUE(QFile::link(outside, Root() + "/~qvt1/link.png"));
  EXPECT_FALSE(IsSavedMessagePart(Root() + "/~qvt1/link.png", Root()));
  EXPECT_TRUE(IsSavedMessagePart(Part("a.txt"), Root()));
  // The folder exists by now, made by the Part() call above, so it is refused for being a folder
  // and not for being absent.
  EXPECT_FALSE(IsSavedMessagePart(Root() + "/~qvt260317", Root()));  // a folder
  EXPECT_FALSE(IsSavedMessagePart(Root() + "/~qvt260317/missing.txt", Root()));
  EXPECT_FALSE(IsSavedMessagePart(Part("b.txt"), QString()));
  // Only the place counts here: the file is in no parts folder and still passes.
  EXPECT_TRUE(IsFileInsideFolder(outside, Path()));
  EXPECT_FALSE(IsFileInsideFolder(outside, Root()));
}

TEST_F(SavedPartsTest, UnknownMessageViews) {
  const QString pic = Part("pic.png");
  TUnknownMessageEntry e;
  e.Action = 100;
  TLogMessageView view;
  EXPECT_FALSE(MakeUnknownMessageView(e, Root(), view));
  e.Action = kUnknownMessageAction;
  e.Email = "stranger@example.net";
  e.FullName = "Stranger";
  // Group carries the subject of an unknown message and Details its body, as the checks on view
  // show.
  e.Group = "Hello there";
  e.Details = "<HTML><body><img src=\"cid:p1\"></body></HTML>";
  e.CustomFields = "CID//p1///" + pic + "\r\n" + Part("doc.pdf");
  ASSERT_TRUE(MakeUnknownMessageView(e, Root(), view));
  EXPECT_EQ(view.Caption, "View Unknown Message");
  EXPECT_EQ(view.Recipients, "Administrator (Message retrieved from POP Server)");
  EXPECT_EQ(view.Sender, "Stranger <stranger@example.net>");
  EXPECT_EQ(view.Subject, "Hello there");
  EXPECT_TRUE(view.HTMLFormat);
  EXPECT_TRUE(view.FromOutside);
  EXPECT_FALSE(view.ChangesRecipientActions);
  EXPECT_FALSE(view.Body.contains("cid:p1"));
  // The list still has an entry for p1, but a body that is not HTML must keep its text unchanged.
  e.Details = "plain cid:p1 text";
  ASSERT_TRUE(MakeUnknownMessageView(e, Root(), view));
  EXPECT_FALSE(view.HTMLFormat);
  EXPECT_EQ(view.Body, "plain cid:p1 text");
  // Both kinds of line give a plain path, in list order, with the CID prefix taken off.
  EXPECT_EQ(SavedFileListPaths(e.CustomFields), QStringList({pic, Root() + "/~qvt260317/doc.pdf"}));
}

TEST(LogMessageRules, UnknownMessageNavigationSkipsOtherErrorTypes) {
  EXPECT_FALSE(SkipsEntry(lmkUnknownMessage, kUnknownMessageAction));
  for (int action : {100, 101, 120, 140, 0, 1, -1, 5}) EXPECT_TRUE(SkipsEntry(lmkUnknownMessage, action)) << action;
  // The send log keeps 100 and 0, which are skipped above for unknown messages.
  for (int action : {100, kUnknownMessageAction, 0}) EXPECT_FALSE(SkipsEntry(lmkSendLog, action)) << action;
}

}  // namespace
