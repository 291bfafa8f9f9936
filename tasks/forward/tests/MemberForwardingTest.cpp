/*
 * Checks how a message to a group is changed and queued. The first two tests call the subject and
 * loop header routines directly and need no database. The others use the fixture's groups and
 * profile: one resolves the shown sender from its options, the rest queue a message and then read
 * back the newest task, partly through Tasks() and partly from the fields of the task table.
 * Together they pin down where member and administrator messages part ways.
 */
#include <gtest/gtest.h>

#include "tasks/forward/tests/ForwardingFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {
namespace {

TEST(ForwardSubjectTest, TheGroupTagFollowsItsOption) {
  struct Case {
    QString subject, groups;
    int option;
    bool subGroups;
    QString expected;
  };
  // Option 2 leaves the blank behind the removed tag, giving " Price list"; option 0 puts "[Sales]
  // " before that same remainder, hence the two blanks in the first case. A foreign tag such as
  // "[Board]" goes when several groups are named or subgroups are included, but stays for the
  // single group "Sales". The last case shows that a tag behind "Re:" is found too.
  const std::vector<Case> cases = {
      {"[Sales] Price list", "Sales", 0, false, "[Sales]  Price list"},
      {"Price list", "Sales", 0, false, "[Sales] Price list"},
      {"Price list", "", 0, false, "Price list"},
      {"[sales] Price list", "Sales", 1, false, "[sales] Price list"},
      {"[Sales] Price list", "Sales", 2, false, " Price list"},
      {"[Sales, Open] News", "Sales,Open", 2, false, " News"},
      {"[Board] Minutes", "Sales,Open", 2, false, " Minutes"},
      {"[Board] Minutes", "Sales", 2, false, "[Board] Minutes"},
      {"  [Board] Minutes", "Sales", 2, true, " Minutes"},
      {"Re: [All] Hello", "All Groups", 2, false, "Re:  Hello"},
  };
  for (const Case& c : cases) {
    // The trace names the failing case by subject, groups and option, since all cases share one
    // EXPECT line.
    SCOPED_TRACE(QString(c.subject + " / " + c.groups + " / " + QString::number(c.option)).toStdString());
    EXPECT_EQ(ForwardMessageToGroup_Subject(c.subject, c.groups, c.option, c.subGroups), c.expected);
  }
}

TEST(ForwardLoopTest, TheListsOwnLoopHeaderIsRecognised) {
  EXPECT_EQ(ListIdOf("Chess Club"), "<chess-club>");
  EXPECT_EQ(ForwardedMessageHeaderLines("Chess Club"),
            (QStringList{"List-Id: <chess-club>", "X-Loop: <chess-club>", "Precedence: list"}));
  // Neither the case of the header name and the id nor the extra blank may hide the list's own
  // header; otherwise a message that came back could be forwarded again.
  EXPECT_TRUE(HasOwnLoopHeader({"Subject: x", "x-loop:  <Chess-Club>"}, "Chess Club"));
  EXPECT_FALSE(HasOwnLoopHeader({"X-Loop: <other-list>"}, "Chess Club"));
}

TEST_F(ForwardingTest, TheShownSenderFollowsTheAddressAndNameOptions) {
  struct Case {
    QString addressOption, nameOption, groups, memberName;
    QString email, name;
  };
  const std::vector<Case> cases = {
      {"D", "G", "Sales", "Ann Smith", "sales@list.example", "Sales Mailing List"},
      {"", "", "", "Ann Smith", "owner@list.example", "Mailing List"},
      {"d", "d", "Open Days", "Ann Smith", "owner@list.example", "List Owner"},
      {"D", "D", "Sales", "", "sales@list.example", "Sales Team"},
      {"S", "S", "Sales", "", "ann@example.com", ""},
      {"S", "S", "Sales", "Ann Smith", "ann@example.com", "Ann Smith"},
      {"%Group%@list.example", "%FirstName% via %group%", "Open Days", "Ann Smith", "Open_Days@list.example",
       "Ann via Open Days"},
      {"%GROUP%@list.example", "%FullName% (%Group%)", "", "", "All_Groups@list.example", "Member (Mailing List)"},
      {"nobody", "Team %LastName%", "Sales", "Ann Smith", "owner@list.example", "Team Smith"},
      // A group name that makes the custom address invalid: the default address.
      {"%Group%@list.example", "G", "Sales (West)", "", "owner@list.example", "Sales (West) Mailing List"},
      {"%Group%@list.example", "G", "Sales,Support", "", "owner@list.example", "Sales,Support Mailing List"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString(c.addressOption + " / " + c.nameOption + " / " + c.groups).toStdString());
    const TSmtpAddress s =
        GetForwardedSender(*dm, TSmtpAddress{c.memberName, "ann@example.com"}, c.groups, c.addressOption, c.nameOption);
    EXPECT_EQ(s.Email, c.email);
    EXPECT_EQ(s.Name, c.name);
  }
}

TEST_F(ForwardingTest, AMemberMessageBecomesATaskWithHeaderFooterAndTag) {
  settings.Options.ForwardGroupInSubject = 0;
  settings.Options.FooterText = {"-- Sent through the %Group% list"};
  settings.Options.ForwardAttachments = false;
  // The test writes no such file; only the path is passed, and it must not reach the task.
  const QStringList attachments = {Folder() + "/a.pdf"};
  ASSERT_TRUE(ForwardMessageToGroup(*dm, settings, "Sales", MakeTextXMessage("Price list", "Hello all", "", false),
                                    &attachments, true, TSmtpAddress{"Ann Smith", "ann@example.com"}, true, "S", "S"));
  ASSERT_EQ(Tasks().size(), 1u);
  const auto t = Tasks().back();
  EXPECT_EQ(t.TaskName, "member's message to Sales");
  EXPECT_EQ(t.MessageType, 2);
  EXPECT_EQ(t.Subject, "[Sales] Price list");
  // The header is the two lines from SetUp with the sender's name and address filled in, then an
  // empty line before the member's text.
  EXPECT_TRUE(t.Body.startsWith("*** Member's Message ****\r\nSender: Ann Smith <ann@example.com>\r\n\r\nHello all"))
      << t.Body.toStdString();
  EXPECT_TRUE(t.Body.endsWith("Hello all\r\n-- Sent through the Sales list")) << t.Body.toStdString();
  // The sender's fields were filled in while queuing, so every recipient gets the same text and
  // nothing is left to personalize.
  EXPECT_FALSE(t.IsPersonalized);
  TLORNEXTable& row = *dm->tblSendTasks;
  row.Last();
  // No recipients are listed yet: the field names the groups the send list is built from when
  // sending starts, and the total stays -1 until then.
  EXPECT_EQ(row.FieldByName("SendTableFile")->AsString(), "CREATE-FROM:Sales");
  EXPECT_EQ(row.FieldByName("RecipientTotal")->AsInteger(), -1);
  EXPECT_EQ(row.FieldByName("SendMethod")->AsInteger(), 50);
  EXPECT_TRUE(row.FieldByName("Attachments")->AsString().trimmed().isEmpty());
  EXPECT_TRUE(row.FieldByName("MessageSender")->AsString().contains("ann@example.com"));
}

TEST_F(ForwardingTest, TheForwardingProfilesSignatureFillsTheHeaderAndFooter) {
  TSendingProfile profile;
  SendingProfiles().ProfileByID(300, 0, profile);
  ASSERT_EQ(profile.ID, 300);
  profile.Signature = SendingProfiles().AddSignatureText("List", "The Chess Club team", "<I>The Chess Club team</I>");
  ASSERT_GT(profile.Signature, 0);
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(profile));
  // Dropping the cache makes the next lookup start from the saved profile, which now has the
  // signature.
  SendingProfiles().ClearCache();
  settings.Options.HeaderText = {"Sent by %Email%"};
  settings.Options.FooterText = {"-- %Signature%"};
  settings.Options.HeaderHtml = {"<P>Sent by %Email%</P>"};
  settings.Options.FooterHtml = {"<P>%Signature%</P>"};
  // Both the plain and the HTML lists are set, and a plain message must take the plain ones, with
  // the plain form of the signature.
  ASSERT_TRUE(ForwardMessageToGroup(*dm, settings, "Sales", MakeTextXMessage("Plain", "Hello", "", false), nullptr,
                                    false, TSmtpAddress{"", "ann@example.com"}, true, "D", "G"));
  EXPECT_TRUE(Tasks().back().Body.endsWith("Hello\r\n-- The Chess Club team")) << Tasks().back().Body.toStdString();
  // An HTML message takes the HTML lists and so the signature's HTML form, italics included.
  TXMessage html = MakeXMessage("Html", "<HTML><BODY><P>Hi</P></BODY></HTML>", "Hi", true, "", false);
  ASSERT_TRUE(ForwardMessageToGroup(*dm, settings, "Sales", html, nullptr, false, TSmtpAddress{"", "ann@example.com"},
                                    true, "D", "G"));
  EXPECT_TRUE(Tasks().back().Body.contains("<P><I>The Chess Club team</I></P>")) << Tasks().back().Body.toStdString();
  // Without a signature the field is empty.
  profile.Signature = 0;
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(profile));
  SendingProfiles().ClearCache();
  ASSERT_TRUE(ForwardMessageToGroup(*dm, settings, "Sales", MakeTextXMessage("Plain", "Hello", "", false), nullptr,
                                    false, TSmtpAddress{"", "ann@example.com"}, true, "D", "G"));
  // The check stops at the dashes, because the footer "-- %Signature%" may leave a trailing blank
  // once the field is empty.
  EXPECT_TRUE(Tasks().back().Body.contains("Hello\r\n--")) << Tasks().back().Body.toStdString();
  EXPECT_FALSE(Tasks().back().Body.contains("Chess Club team")) << Tasks().back().Body.toStdString();
}

TEST_F(ForwardingTest, AnHtmlMemberMessageGetsItsHeaderInsideTheBody) {
  settings.Options.HeaderHtml = {"<B>Member's message</B>"};
  // HeaderHtml is set but FooterHtml is not, so the footer comes from the plain list and its "&"
  // must arrive as "&amp;".
  settings.Options.FooterText = {"Footer & more"};
  TXMessage m = MakeXMessage("News", "<HTML><BODY><P>Hi</P></BODY></HTML>", "Hi", true, "", false);
  ASSERT_TRUE(ForwardMessageToGroup(*dm, settings, "Sales", m, nullptr, false, TSmtpAddress{"", "ann@example.com"},
                                    true, "D", "G"));
  const auto t = Tasks().back();
  // ForwardGroupInSubject is left at its default of 1, so no "[Sales]" tag is added.
  EXPECT_EQ(t.Subject, "News");
  const qsizetype body = t.Body.indexOf("<BODY>", 0, Qt::CaseInsensitive);
  const qsizetype header = t.Body.indexOf("<B>Member's message</B>");
  const qsizetype text = t.Body.indexOf("<P>Hi</P>");
  const qsizetype footer = t.Body.indexOf("Footer &amp; more");
  const qsizetype end = t.Body.indexOf("</BODY>", 0, Qt::CaseInsensitive);
  // A missing header, text, footer or end tag fails here too: indexOf gives -1 for it, which is
  // never greater than the position before it.
  EXPECT_TRUE(body < header && header < text && text < footer && footer < end) << t.Body.toStdString();
  EXPECT_TRUE(t.PlainTextBody.contains("Hi")) << t.PlainTextBody.toStdString();
}

TEST_F(ForwardingTest, AnAdministratorMessageKeepsItsAttachmentsAndIsPersonalized) {
  settings.Options.ForwardAttachments = false;
  settings.Options.ForwardGroupInSubject = 0;
  // The groups argument is ignored, so this one address counts as administrator for whatever
  // groups are asked about.
  settings.IsAdminForGroup = [](const QString& Email, const QString&) { return Email == "boss@example.com"; };
  const QStringList attachments = {Folder() + "/minutes.pdf"};
  // A member message from an administrator of the group.
  ASSERT_TRUE(ForwardMessageToGroup(*dm, settings, "Sales", MakeTextXMessage("Minutes", "Dear %FirstName%", "", false),
                                    &attachments, false, TSmtpAddress{"", "boss@example.com"}, true, "D", "G"));
  auto t = Tasks().back();
  EXPECT_EQ(t.TaskName, "Admin message to Sales");
  EXPECT_EQ(t.MessageType, 1);
  EXPECT_TRUE(t.IsPersonalized);
  TLORNEXTable& row = *dm->tblSendTasks;
  row.Last();
  EXPECT_TRUE(row.FieldByName("Attachments")->AsString().contains("minutes.pdf"));
  // The same text from a member is sent unchanged, to all groups.
  ASSERT_TRUE(ForwardMessageToGroup(*dm, settings, "", MakeTextXMessage("Minutes", "Dear %FirstName%", "", false),
                                    &attachments, false, TSmtpAddress{"", "ann@example.com"}, true, "D", "G"));
  t = Tasks().back();
  EXPECT_EQ(t.TaskName, "member's message to mailing list");
  EXPECT_FALSE(t.IsPersonalized);
  // The tag option is 0, yet with no groups named there is nothing to put in brackets.
  EXPECT_EQ(t.Subject, "Minutes");
  // The row variable refers to the table itself, so it must be moved again to reach the task just
  // added.
  row.Last();
  EXPECT_EQ(row.FieldByName("SendTableFile")->AsString(), "CREATE-FROM:");
  EXPECT_TRUE(row.FieldByName("Attachments")->AsString().trimmed().isEmpty());
}

}  // namespace
}  // namespace qvt::test
