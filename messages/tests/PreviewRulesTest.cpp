/*
 * Checks the texts and choices shown when a message is previewed: headings, pages per message
 * kind, sender and size texts, the summary lines, stepping through recipients, and the report of
 * empty fields. Most tests call a function with fixed input and compare its whole text, so a
 * changed blank or comma fails. The summary tests write real files first, because the lines carry
 * file names and sizes. The recipient list test is one sequence in which each step starts from the
 * position the previous one left.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "messages/MessageSummary.h"
#include "messages/PreviewRecipients.h"
#include "messages/PreviewRules.h"
#include "messages/tests/FileTestSupport.h"

namespace {

class PreviewRules : public ::testing::Test {
protected:
  // The expected texts contain counts such as "1,234", so the locale is pinned to one that groups
  // thousands with a comma; on another machine locale the same numbers could be written
  // differently.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_F(PreviewRules, HeadingsOfEachModeCarryTheCountWithSeparatorsAndThePosition) {
  TPreviewModes plain, confirm, automated;
  confirm.ConfirmMode = true;
  // Both flags are set on purpose: the automated heading must win over the confirm question.
  automated.AutomatedMode = automated.ConfirmMode = true;
  EXPECT_EQ(PreviewLoadHeading(confirm, 1234), "Confirm delivery of message to 1,234 Recipients?");
  EXPECT_EQ(PreviewLoadHeading(automated, 1234), "Preview of Automated Message");
  // A single recipient gets no count in the heading, while 2500 does.
  EXPECT_EQ(PreviewLoadHeading(plain, 1), "Preview of Message");
  EXPECT_EQ(PreviewLoadHeading(plain, 2500), "Message to 2,500 Recipients");

  // The position passed in is zero-based and the one displayed starts at 1, so 1099 becomes
  // "message 1,100" of 1,234.
  EXPECT_EQ(PreviewRecipientHeading(confirm, "a@b.c", 1099, 1234),
            "Confirm delivery of message to 1,234 recipients? (Displaying message 1,100)");
  EXPECT_EQ(PreviewRecipientHeading(plain, "a@b.c", 0, 1234), "Message 1 of 1,234");
  // An automated message names the example address in place of a position, so neither 3 nor 9
  // appears.
  EXPECT_EQ(PreviewRecipientHeading(automated, "a@b.c", 3, 9), "Preview of Automated Message (example for a@b.c)");
}

TEST_F(PreviewRules, EachKindHasItsPages) {
  // The HTML flag matters for e-mail only: the two SMS rows differ in it and expect the same
  // pages. The plain text page is captioned "Plain Text" when it stands beside the HTML and source
  // pages, and "Preview" otherwise.
  const struct {
    int kind;
    bool html, pHtml, pSource, pPlain, pWord;
    const char* caption;
    bool subject, sender, print;
  } cases[] = {
      {pkEmail, true, true, true, true, false, "Plain Text", true, true, false},
      {pkEmail, false, false, false, true, false, "Preview", true, true, false},
      {pkSms, false, false, false, true, false, "Preview", false, true, false},
      {pkSms, true, false, false, true, false, "Preview", false, true, false},
      {pkLetter, false, false, false, false, true, "Preview", false, false, true},
  };
  for (const auto& c : cases) {
    const TPreviewPages p = PreviewPagesFor(c.kind, c.html);
    EXPECT_EQ(p.Html, c.pHtml) << c.kind << c.html;
    EXPECT_EQ(p.Source, c.pSource) << c.kind << c.html;
    EXPECT_EQ(p.PlainText, c.pPlain) << c.kind << c.html;
    EXPECT_EQ(p.WordProcessor, c.pWord) << c.kind << c.html;
    EXPECT_EQ(p.PlainTextCaption, c.caption) << c.kind << c.html;
    EXPECT_EQ(p.SubjectShown, c.subject) << c.kind;
    EXPECT_EQ(p.SenderShown, c.sender) << c.kind;
    EXPECT_EQ(p.PrintButton, c.print) << c.kind;
  }
}

TEST_F(PreviewRules, ExcludedAndSmsLines) {
  EXPECT_EQ(PreviewExcludedText(pkEmail, "why"), "This message will not be sent!\n\nwhy");
  EXPECT_EQ(PreviewExcludedText(pkLetter, "why"), "This message will not be printed!\n\nwhy");
  // The limit itself is still allowed: 160 of 160 gives the plain line, and 1161 of 1160, one too
  // many, gives the warning.
  EXPECT_EQ(SmsLengthLine(160, 160), "(Characters: 160/160)");
  EXPECT_EQ(SmsLengthLine(1161, 1160), "(WARNING! Characters: 1,161/1,160)");
}

TEST_F(PreviewRules, SenderTexts) {
  const TSmtpAddress sender{"Anna", "anna@example.com"};
  EXPECT_EQ(MergedSenderText("Bob <bob@example.com>", sender), "Bob <bob@example.com>");
  // Angle brackets alone do not make a sender. When the merged text holds no valid address, or is
  // empty, the name and address of the fallback sender are used.
  EXPECT_EQ(MergedSenderText("Bob <not an address>", sender), "Anna <anna@example.com>");
  EXPECT_EQ(MergedSenderText("", sender), "Anna <anna@example.com>");

  const TSmtpAddress profile{"Office", "office@example.com"};
  TPreviewSender s = PreviewSenderFor(sender, profile, true);
  EXPECT_EQ(s.Text, "Anna <anna@example.com>");
  EXPECT_EQ(s.Sender.Email, "anna@example.com");
  // With the last argument false the result is a fixed quoted text, and neither Anna nor the
  // profile appears in it.
  s = PreviewSenderFor(sender, profile, false);
  EXPECT_EQ(s.Text, "\"Email Software Default Sender\"");
  const TSmtpAddress fields{"%FirstName%", "news@example.com"};
  s = PreviewSenderFor(fields, profile, true);
  EXPECT_EQ(s.Text, "%FirstName% <news@example.com>");
  EXPECT_EQ(s.Sender.Email, "office@example.com");
}

TEST_F(PreviewRules, SizeTextsAroundEachBoundary) {
  // The unit is chosen before rounding. 1048575 bytes is one short of a megabyte, so it stays in
  // KB and rounds up to "1024 KB"; one byte more gives "1 MB". 1572864 / 1048576 is exactly 1.5.
  const struct {
    qint64 size;
    const char* text;
  } cases[] = {{0, "<1 KB"},           {500, "<1 KB"},          {1023, "<1 KB"},
               {1024, "1 KB"},         {1048575, "1024 KB"},    {1048576, "1 MB"},
               {1572864, "1.5 MB"}};
  for (const auto& c : cases) EXPECT_EQ(FormatSizeText(c.size), c.text) << c.size;
  EXPECT_EQ(EstimateMessageSize(true, 1000, 200), 1600);
  EXPECT_EQ(EstimateMessageSize(false, 1000, 1000), 1300);
}

class MessageSummaryTest : public FileFolderTest {};

TEST_F(MessageSummaryTest, OneRecipientHasNoCountOrNoteLines) {
  TMessageSummaryInput in;
  in.MessageSize = 500;
  in.RecipientCount = 1;
  in.RecipientsPerMessage = 50;
  // A time note is supplied although there is only one recipient, to show that the notes are
  // dropped together with the recipient and message counts.
  in.Notes.SendingTimeText = SummaryTimeNote("5 minutes");
  QStringList lines;
  FillMessageSummary(lines, in);
  EXPECT_EQ(lines, QStringList({"Message Text:|<1 KB", "", "Attachments:", "     None", "",
                                "^Total Message Size:|<1 KB"}));
}

TEST_F(MessageSummaryTest, ManyRecipientsCountMessagesRoundedUpAndTheirDeliverySize) {
  const QString attachment = Write("report.pdf", QByteArray(3000, 'x'));
  const QString image = Write("logo.png", QByteArray(2048, 'y'));
  TMessageSummaryInput in;
  in.MessageSize = 5000;
  // This is the sum of the two files written above, 3000 + 2048. The total is then 5000 + 5048 =
  // 10048 bytes, shown as 10 KB.
  in.AttachmentsSize = 5048;
  in.HTMLMode = true;
  // The entry with the CID prefix is listed as an embedded image under its bare file name. The
  // last entry still holds a placeholder, so no file can be measured and its line has the path
  // without a size.
  in.Files = {attachment, "CID//img1///" + image, "/data/%FirstName%.pdf"};
  in.RecipientCount = 1000;
  in.RecipientsPerMessage = 50;
  in.Notes.SendingRateText = SummaryRateNote("120 Recip/Hour");
  in.Notes.SendingTimeText = SummaryTimeNote("");
  QStringList lines;
  FillMessageSummary(lines, in);
  // 1000 recipients at 50 per message make 20 messages, and 20 * 10048 = 200960 bytes is 196 KB.
  // In a line "|" parts the label from the value and a leading "^" marks emphasis. The empty time
  // note adds no line.
  EXPECT_EQ(lines, QStringList({"Message Text:|5 KB", "", "Embedded Images:", "     logo.png|2 KB", "",
                                "Attachments:", "     report.pdf|3 KB", "     /data/%FirstName%.pdf", "",
                                "^Total Message Size:|10 KB", "", "", "Total Recipients (Estimated):|1,000",
                                "Message Count (Estimated):|20", "^Total Delivery Size:|196 KB", "", "", "",
                                "Note:", "  •  Previously you have sent at a rate of 120 Recip/Hour"}));

  // 1001 / 50 leaves a remainder of one recipient, who needs a message of their own, hence 21. The
  // same list is filled again, and the old "Note:" line must be gone, so filling replaces the
  // earlier content.
  in.RecipientCount = 1001;
  in.Notes = {};
  FillMessageSummary(lines, in);
  EXPECT_TRUE(lines.contains("Message Count (Estimated):|21"));
  EXPECT_FALSE(lines.contains("Note:"));
  // With zero recipients per message there is nothing to divide by: the message count and delivery
  // size are left out, and the recipient total becomes the last line.
  in.RecipientsPerMessage = 0;
  FillMessageSummary(lines, in);
  EXPECT_EQ(lines.last(), "Total Recipients (Estimated):|1,001");
}

TEST_F(MessageSummaryTest, ADeletedEmbeddedImageIsAnEmphasisedMissingLine) {
  const QString image = Write("gone.png", "x");
  ASSERT_TRUE(QFile::remove(image));
  TMessageSummaryInput in;
  in.HTMLMode = true;
  in.Files = {"CID//img1///" + image};
  QStringList lines;
  FillMessageSummary(lines, in);
  // The slice skips the message text line and the blank line after it.
  EXPECT_EQ(lines.mid(2, 3), QStringList({"Embedded Images:", "^     gone.png|File Missing!", ""}));
  EXPECT_EQ(lines.mid(5, 2), QStringList({"Attachments:", "     None"}));
}

TEST_F(MessageSummaryTest, LimitNotes) {
  // The flag selects the wording: true speaks of throughput and adds "(Recipients)", false speaks
  // of a sending period.
  EXPECT_EQ(SummaryLimitsNote(true, "100/hour"),
            "  •  Your specified ISP Limits restrict your throughput to: 100/hour (Recipients)");
  EXPECT_EQ(SummaryLimitsNote(false, "9:00 to 17:00"),
            "  •  Your specified Limits restrict your sending period to: 9:00 to 17:00");
  EXPECT_EQ(SummaryAmazonNote("1,000/day"),
            "  •  Your specified Amazon Sending Limits restrict your throughput to: 1,000/day (Recipients)");
}

TEST(PreviewRecipientList, StepsFindsAndExcludes) {
  TListPreviewRecipients list({{"Anna Berg", "anna@example.com"}, {"Bob", "bob@example.com"},
                               {"", "carl@example.org"}});
  EXPECT_EQ(list.Position(), 0);
  EXPECT_TRUE(list.IsFirst());
  // Stepping before the first or past the last entry is ignored, so the position stays within 0 to
  // 2 here.
  list.Prior();
  EXPECT_EQ(list.Position(), 0);
  list.Last();
  EXPECT_TRUE(list.IsLast());
  list.Next();
  EXPECT_EQ(list.Position(), 2);
  // The list stands on the last entry and Bob comes before it, so a search is not limited to what
  // follows. It ignores case and looks at names as well as addresses, as "example.org" shows; a
  // failed search keeps the position.
  EXPECT_TRUE(list.Find("BOB"));
  EXPECT_EQ(list.Position(), 1);
  EXPECT_TRUE(list.Find("example.org"));
  EXPECT_EQ(list.Position(), 2);
  EXPECT_FALSE(list.Find("nobody"));
  EXPECT_EQ(list.Position(), 2);
  list.First();
  const QStringList fields{"FirstName", "Email"};
  TPreviewRecipient r = list.Current(&fields);
  EXPECT_EQ(r.DisplayText, "Anna Berg <anna@example.com>");
  EXPECT_TRUE(r.ExcludedReason.isEmpty());
  EXPECT_TRUE(r.Values.contains("FIRSTNAME=Anna")) << r.Values.join(';').toStdString();
  // The entry is matched by its address without regard to case, and the name may differ. The
  // reason quotes the address as the list spells it.
  list.Exclude("Anna <ANNA@example.com>");
  r = list.Current(nullptr);
  EXPECT_EQ(r.ExcludedReason, "anna@example.com is listed in your excluded recipients list");
  // An empty list has no position, reported as -1, and Current still returns a recipient, with an
  // empty address.
  TListPreviewRecipients empty({});
  EXPECT_EQ(empty.Position(), -1);
  EXPECT_TRUE(empty.Current(nullptr).Email.isEmpty());
}

}  // namespace

namespace {

TEST(PreviewEmptyFields, EmptyFieldsWithoutADefaultAreNamed) {
  struct Case {
    QStringList Fields, Values, Defaults, Empty;
  };
  // A value of "CITY=" counts as empty, and a default of "CITY=" counts as no default. A condition
  // on a field is not reported itself, and a field used twice is named once.
  const Case cases[] = {
      {{"%Field:City%"}, {}, {}, {"%Field:City%"}},
      {{"%Field:City%"}, {"CITY=Oslo"}, {}, {}},
      {{"%Field:City%"}, {"CITY="}, {"CITY=somewhere"}, {}},
      {{"%Field:City%", "%FirstName%"}, {"FIRSTNAME=Ann"}, {"CITY="}, {"%Field:City%"}},
      {{"CONDITION:%Field:City%=Oslo", "%Field:City%"}, {"CITY=Oslo"}, {}, {}},
      {{"%Field:City%", "%Field:City%"}, {}, {}, {"%Field:City%"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EmptyFieldsWithoutDefault(c.Fields, c.Values, c.Defaults), c.Empty) << c.Fields.join(",").toStdString();
  // Without empty fields even the heading is left out.
  EXPECT_EQ(EmptyFieldStatisticsLines({}), QStringList());
  EXPECT_EQ(EmptyFieldStatisticsLines({"%Field:City%"}),
            QStringList({"|", "^Empty Fields (no default):|", "     %Field:City%|"}));
}

}  // namespace
