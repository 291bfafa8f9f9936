#include <gtest/gtest.h>

#include "incoming/remoteadmin/tests/ForgedMailFixture.h"

#include "memberdb/GroupMembership.h"
#include "memberdb/MemberLookups.h"

namespace qvt::test {
namespace {

TEST_F(ForgedMailTest, AConfirmationWithoutTheTokenChangesNobodyAndTheTokenedReplyStillWorks) {
  // The attacker's own request shows the counter; the victim's is the next number.
  ASSERT_TRUE(Deliver({Mail("mallory@outside.example", "subscribe Club"),
                       Mail("victim@members.example", "subscribe Club")}));
  const QString own = TagSentTo("mallory@outside.example");
  ASSERT_TRUE(own.startsWith("15001-")) << own.toStdString();
  ASSERT_FALSE(TagSentTo("victim@members.example").isEmpty());
  ASSERT_TRUE(Deliver({Mail("victim@members.example", "Re: Please confirm  (QVT-ID:15002)"),
                       Mail("victim@members.example", "Re: Please confirm  (QVT-ID:15002-" + own.mid(6) + ")")}));
  EXPECT_FALSE(InClub("victim@members.example"));
  EXPECT_EQ(Left(), 2);  // neither forged reply was processed
  // A removal is confirmed the same way: the member stays.
  ASSERT_TRUE(Deliver({Mail("Member <member@members.example>", "subscribe Club")}));
  ASSERT_TRUE(Deliver({Mail("member@members.example", "Re: Please confirm  (QVT-ID:" +
                                                          TagSentTo("member@members.example") + ")")}));
  ASSERT_TRUE(InClub("member@members.example"));
  ASSERT_TRUE(Deliver({Mail("member@members.example", "unsubscribe Club")}));
  const QString removal = TagSentTo("member@members.example");
  ASSERT_TRUE(Deliver({Mail("member@members.example", "Re: Please confirm  (QVT-ID:" + removal.section('-', 0, 0) + ")")}));
  EXPECT_TRUE(InClub("member@members.example"));
  // The victim's own tokened reply subscribes her in one pass.
  ASSERT_TRUE(Deliver({Mail("victim@members.example", "Re: Please confirm  (QVT-ID:" +
                                                          TagSentTo("victim@members.example") + ")")}));
  EXPECT_TRUE(InClub("victim@members.example"));
  EXPECT_FALSE(InClub("mallory@outside.example"));
}

// The member's row (every field) as text.
QString MemberSnapshot(TdmML& DM, const QString& Email) {
  if (!LocateMemberByEmail(DM, TSmtpAddress{"", Email}, 0, true)) return "none";
  QString text;
  for (int i = 0; i < DM.tblMain->FieldCount(); ++i)
    text += DM.tblMain->Field(i)->FieldName() + "=" + DM.tblMain->Field(i)->AsString() + "\n";
  return text;
}

TEST_F(ForgedMailTest, AWebFormAboutAnotherMemberOnlyAsksThatMemberAndHerTokenedReplyCarriesItOut) {
  settings.Classify.WebForms.ProcessWebForms = true;
  settings.Classify.WebForms.WebFormSubjects = {"Submission from your web site"};
  const int support = Group("Support");
  const int other = Group("Other");
  const int ann = AddMemberWith("ann@members.example", [](TLORNEXTable& m) { m.FieldByName("FullName")->SetAsString("Ann Lee"); });
  for (int g : {sales, support}) AddUserToGroup(*dm, true, ann, g, 0, QString(), false, false, false, QString(), true, true);
  const auto form = [this](const QString& action, const QStringList& more) {
    return Mail("forms@outside.example", "Submission from your web site",
                (QStringList{"Action: " + action, "E-mail: ann@members.example"} + more).join("\r\n"));
  };
  const QString before = MemberSnapshot(*dm, "ann@members.example");
  const struct {
    QString action;
    QStringList more;
  } cases[] = {
      {"UpdateUserDetails", {"Full Name: Mallory", "City: Nowhere"}},
      {"UpdateUserGroups", {"Group: Other"}},
      {"Vacation", {"Full Name: 30"}},
      {"VacationEnable", {}},
      {"VacationDisable", {}},
      {"ProcessResponse", {"Comment: yes"}},
      {"ProcessRead", {"Comment: Spring news"}},
      {"Remove", {"Group: Sales"}},
      {"UpdateUserDetailsAndGroups", {"Full Name: Mallory", "Group: Other"}},
  };
  int day = 16;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action.toStdString());
    SetNow(At(2026, 12, ++day));  // a request of its own each day
    const int queued = QueuedTo("ann@members.example");
    ASSERT_TRUE(Deliver({form(c.action, c.more)})) << lastError.toStdString();
    EXPECT_EQ(QueuedTo("ann@members.example"), queued + 1);
    EXPECT_EQ(MemberSnapshot(*dm, "ann@members.example"), before);
    EXPECT_TRUE(InGroup(sales, "ann@members.example") && InGroup(support, "ann@members.example"));
    EXPECT_EQ(Left(), 0);
  }
  // Her tokened reply to the last one: the groups are Other only, the name is the form's.
  ASSERT_TRUE(Deliver({Mail("Ann Lee <ann@members.example>", "Re: " + Tasks().back().Subject)}));
  EXPECT_EQ(Left(), 0);
  EXPECT_TRUE(InGroup(other, "ann@members.example"));
  EXPECT_FALSE(InGroup(sales, "ann@members.example"));
  EXPECT_TRUE(MemberSnapshot(*dm, "ann@members.example").contains("FullName=Mallory"));
  // A flood of different forms in one day asks her a few times only.
  SetNow(At(2026, 12, ++day));
  const int queued = QueuedTo("ann@members.example");
  QList<QByteArray> flood;
  for (int n = 0; n < 6; ++n) flood << form("UpdateUserDetails", {QStringLiteral("City: Town %1").arg(n)});
  ASSERT_TRUE(Deliver(flood));
  EXPECT_EQ(QueuedTo("ann@members.example"), queued + 3);
  EXPECT_EQ(Left(), 0);
}

TEST_F(ForgedMailTest, SeveralGroupsInOneRequestAskForEachGroupAndAFailureLeavesTheMessage) {
  settings.Classify.WebForms.ProcessWebForms = true;
  settings.Classify.WebForms.WebFormSubjects = {"Submission from your web site"};
  const int support = Group("Support");
  const int john = AddMemberWith("john@members.example");
  for (int g : {sales, support}) AddUserToGroup(*dm, true, john, g, 0, QString(), false, false, false, QString(), true, true);
  const auto removals = [this] { return Queued().filter("john@members.example: Please confirm your removal").size(); };
  ASSERT_TRUE(Deliver({Mail("mallory@outside.example", "unsubscribe john@members.example Sales, Support")}));
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(removals(), 2);
  // The web form's Remove for the two groups, a day later.
  SetNow(At(2026, 12, 17, 11));
  ASSERT_TRUE(Deliver({Mail("forms@outside.example", "Submission from your web site",
                            "Action: Remove\r\nE-mail: john@members.example\r\nGroup: Sales,Support")}));
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(removals(), 4);
  EXPECT_TRUE(InGroup(sales, "john@members.example") && InGroup(support, "john@members.example"));
  // Each request confirms its own group.
  QStringList tags;
  for (const auto& t : Tasks())
    if (t.To.contains("john@members.example")) tags << t.Subject;
  ASSERT_TRUE(Deliver({Mail("john@members.example", "Re: " + tags.value(2))}));
  EXPECT_NE(InGroup(sales, "john@members.example"), InGroup(support, "john@members.example"));
  ASSERT_TRUE(Deliver({Mail("john@members.example", "Re: " + tags.value(3))}));
  EXPECT_FALSE(InGroup(sales, "john@members.example") || InGroup(support, "john@members.example"));
  // A list naming a group that does not exist asks for nothing usable: the message stays.
  ASSERT_TRUE(Deliver({Mail("forms@outside.example", "Submission from your web site",
                            "Action: Remove\r\nE-mail: john@members.example\r\nGroup: Sales,Nowhere")}));
  EXPECT_EQ(Left(), 1);
}

TEST_F(ForgedMailTest, TwentyFiveRequestsForOneAddressSendItOneMessageADay) {
  QList<QByteArray> flood;
  for (int n = 0; n < 25; ++n) flood << Mail("mallory@outside.example", "subscribe Club target@outside.example");
  ASSERT_TRUE(Deliver(flood));
  EXPECT_EQ(QueuedTo("target@outside.example"), 1);
  // The request stands: her tokened reply still confirms it.
  const QString tag = TagSentTo("target@outside.example");
  // Another day, another single message with the same request.
  SetNow(At(2026, 12, 17, 11));
  ASSERT_TRUE(Deliver(flood.mid(0, 5)));
  EXPECT_EQ(QueuedTo("target@outside.example"), 2);
  EXPECT_EQ(TagSentTo("target@outside.example"), tag);
  ASSERT_TRUE(Deliver({Mail("target@outside.example", "Re: Please confirm  (QVT-ID:" + tag + ")")}));
  EXPECT_TRUE(InClub("target@outside.example"));
}

}  // namespace
}  // namespace qvt::test
