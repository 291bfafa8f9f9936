/*
 * Tests web form mail from the single line up to the stored member. The first group feeds lines
 * and bodies to the parser helpers and needs no database. The second submits whole forms through
 * ProcessWebFormMessage and checks members, queued requests, history and error texts. Forms come
 * from the web site's address by default, so a form that changes or removes an existing member
 * only queues a request, and the last test carries such requests out by replying with the queued
 * subject.
 */
#include <gtest/gtest.h>

#include "foundation/WebFormMapping.h"
#include "incoming/classify/WebFormParser.h"
#include "incoming/classify/tests/ListMailFixture.h"
#include "memberdb/MemberLookups.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "incoming/listreplies/ListReplyServices.h"

namespace qvt::test {
namespace {

// Returns a new mapping on each call, so a test can switch options on its copy without touching
// the others.
TWebFormMapping DefaultSchema() {
  TWebFormMapping m;
  m.Fields = WebFormDefaultFields();
  m.FormsFieldDelimiter = ":";
  return m;
}

// The ack argument is the acknowledgement choice going in, which a Verbosity line in the body can
// override. "Club Card" is the one custom field name known to the parser.
TWebFormContent Parse(const QStringList& body, const TWebFormMapping& m = DefaultSchema(), bool ack = true) {
  return ParseWebFormBody(body, m, {"Club Card"}, true, ack, true);
}

TEST(WebFormLines, FieldLinesMatchWithBulletsDashlessLabelsAndBlanksBeforeTheDelimiter) {
  // The literal with the non-breaking spaces is split after \xa0 because the "a" of "ann" would
  // otherwise be read as a further hex digit of the escape.
  struct {
    const char* line;
    bool match;
    const char* value;
  } cases[] = {{"E-mail: ann@example.com", true, "ann@example.com"},
               {"  * E-mail:\tann@example.com ", false, ""},  // the caller strips leading bullets
               {"email: ann@example.com", true, "ann@example.com"},
               {"E-MAIL : ann@example.com", true, "ann@example.com"},
               {"E-mail:\xc2\xa0" "ann@example.com\xc2\xa0", true, "ann@example.com"},
               {"E-mail", false, ""},
               {"Mail: x", false, ""}};
  for (const auto& c : cases) {
    QString value;
    EXPECT_EQ(MatchFieldLine(QString::fromUtf8(c.line), "E-mail", ":", value, true), c.match) << c.line;
    // The value is compared only after a match; nothing is required of it otherwise.
    if (c.match) {
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
  QString value;
  // The last argument is what lets "email" stand for "E-mail"; without it the same kind of line no
  // longer matches.
  EXPECT_FALSE(MatchFieldLine("email: x", "E-mail", ":", value, false));
  // With false only the front is trimmed and the trailing " -*" stays; with true both ends are.
  EXPECT_EQ(TrimBulletChars(" *- \tText -*", false), "Text -*");
  EXPECT_EQ(TrimBulletChars(" *- \tText -*", true), "Text");
  EXPECT_EQ(GetFirstSubjectRule({"SENDER: a@b.example", " Join us "}), "Join us");
  // Sender rules are passed over, and when no subject phrase remains the built-in one is returned.
  EXPECT_EQ(GetFirstSubjectRule({"sender: a@b.example"}), "Submission from your web site");
}

TEST(WebFormLines, TheBodyFillsTheFieldsAndTheirSpecialForms) {
  TWebFormMapping custom = DefaultSchema();
  custom.FormsCustomFields = true;
  // Repeated Group lines add up to "Club,Chess", and the empty third one adds neither a name nor a
  // comma. The name is turned round at its comma and capitalised, the doubled delimiter after
  // Language does not end up in the value, and the empty line does not end the form, since the new
  // address follows it.
  const TWebFormContent f = Parse({"* E-mail: ann@example.com", "Group: Club", "- Group: Chess", "Group:",
                                   "Full Name: smith, ann", "Sex: female", "Language:: German", "Club Card: 42",
                                   "Comment: hello", "", "NewE-mail: ann@new.example"},
                                  custom);
  EXPECT_EQ(f.Email, "ann@example.com");
  EXPECT_EQ(f.Groups, "Club,Chess");
  EXPECT_EQ(f.FullName, "Ann Smith");
  EXPECT_EQ(f.Details.Gender, "F");
  EXPECT_EQ(f.Language, "German");
  EXPECT_EQ(f.CustomValues, QStringList{"Club Card=42"});
  EXPECT_EQ(f.Comment, "hello");
  EXPECT_EQ(f.NewEmail, "ann@new.example");
  // A line of label and delimiter alone stores nothing and is no custom field.
  EXPECT_TRUE(Parse({"Club Card:", "Group:"}, custom).CustomValues.isEmpty());
  // A full name holding "@" is the new address.
  EXPECT_EQ(Parse({"Action: UpdateEmail", "E-mail: a@example.com", "Full Name: b@example.com"}).NewEmail,
            "b@example.com");
}

TEST(WebFormLines, ThreeBlanksSplitALineWhenTheSchemaSaysSo) {
  TWebFormMapping m = DefaultSchema();
  // The three blanks after the address divide the line into two fields once the option is on. The
  // single blank in "Ann Smith" does not divide, and the blanks at the end yield no further field.
  const QStringList body{"E-mail: ann@example.com   Full Name: Ann Smith   "};
  EXPECT_EQ(Parse(body, m).FullName, "");
  m.TreatMultipleSpacesAsDelimitersInWebForms = true;
  const TWebFormContent f = Parse(body, m);
  EXPECT_EQ(f.Email, "ann@example.com");
  EXPECT_EQ(f.FullName, "Ann Smith");
}

TEST(WebFormLines, VerbosityQuietsAcknowledgementsButNeverTheOptIn) {
  struct {
    const char* value;
    // Each row passes in the opposite of the result it expects, so a Verbosity word that had no
    // effect would fail its row.
    bool passedAck, ack;
  } cases[] = {{"Silent", true, false}, {"NoAcks", true, false}, {"NoOptIns", false, true}, {"Normal", false, true}};
  for (const auto& c : cases) {
    const TWebFormContent f = Parse({"E-mail: a@example.com", QString("Verbosity: ") + c.value}, DefaultSchema(),
                                    c.passedAck);
    EXPECT_EQ(f.SendAcknowledgement, c.ack) << c.value;
    // Holds for "NoOptIns" as well: a form cannot switch off the opt-in request.
    EXPECT_TRUE(f.SendOptIn) << c.value;
  }
}

// Where words overlap the removal wins, so "UpdateRemoval" unsubscribes. An empty action means
// Subscribe, but an unknown one such as "update my stuff" must not fall back to that and is
// reported as Unrecognized.
TEST(WebFormLines, ActionsByTheTable) {
  struct {
    const char* action;
    TWebFormAction kind;
  } cases[] = {{"", TWebFormAction::Subscribe},
               {"Remove", TWebFormAction::Unsubscribe},
               {"please unsubscribe", TWebFormAction::Unsubscribe},
               {"UpdateRemoval", TWebFormAction::Unsubscribe},
               {"updateemail", TWebFormAction::ChangeAddress},
               {"Modify", TWebFormAction::ChangeAddress},
               {"Vacation", TWebFormAction::Vacation},
               {"VacationEnable", TWebFormAction::VacationEnable},
               {"VacationDisable", TWebFormAction::VacationDisable},
               {"UpdateUserDetails", TWebFormAction::UpdateDetails},
               {"UpdateUserDetailsAndGroups", TWebFormAction::UpdateDetailsAndGroups},
               {"UpdateUserGroups", TWebFormAction::UpdateGroups},
               {"ProcessResponse", TWebFormAction::Response},
               {"ProcessRead", TWebFormAction::Read},
               {"groupinfo", TWebFormAction::GroupInfo},
               {"SubscriptionInformation", TWebFormAction::SubscriptionInfo},
               {"none", TWebFormAction::Nothing},
               {"-", TWebFormAction::Nothing},
               {"update my stuff", TWebFormAction::Unrecognized},
               {"Join", TWebFormAction::Subscribe}};
  for (const auto& c : cases) EXPECT_EQ(WebFormActionOf(c.action), c.kind) << c.action;
}

class WebFormProcessingTest : public ListMailTest {
protected:
  // The default sender is the web site and not the member, which is what makes changes wait for a
  // confirmation. Pass the member's own address to have them act at once.
  bool Submit(const QStringList& body, QString* error = nullptr, const QString& sender = "forms@web.example") {
    TWebFormSubmission s;
    s.BodyLines = body;
    s.SenderAddress = sender;
    s.MessageDate = At(2026, 12, 16);
    return ProcessWebFormMessage(s, *dm, settings, true, error);
  }
  QStringList HistoryOf(int code) {
    return HistoryWhere([code](TLORNEXTable& h) { return h.FieldByName("HistoryCode")->AsInteger() == code; });
  }
};

TEST_F(WebFormProcessingTest, ASubscribeFormMakesTheMemberAndAnUnsubscribeFormAsksForConfirmation) {
  EXPECT_TRUE(Submit({"E-mail: ann@example.com", "Group: Club", "Full Name: Ann Smith", "City: Lyon"}));
  EXPECT_TRUE(InClub("ann@example.com"));
  const size_t before = Tasks().size();
  EXPECT_TRUE(Submit({"Action: Remove", "E-mail: ann@example.com", "Group: Club"}));
  // The removal is only asked for at this point, so the membership must still stand.
  EXPECT_TRUE(InClub("ann@example.com"));
  ASSERT_EQ(Tasks().size(), before + 1);
  EXPECT_EQ(Queued().last(), "ann@example.com: Please confirm your removal");
}

TEST_F(WebFormProcessingTest, AFormAskingForSilenceStillSendsTheOptInRequest) {
  services.settings.OptIn.SubscribeDoubleOptIn = true;
  EXPECT_TRUE(Submit({"E-mail: ann@example.com", "Group: Club", "Verbosity: Silent"}));
  EXPECT_FALSE(InClub("ann@example.com"));
  // The opt-in request is the only task: silence covers the acknowledgement, not the question to
  // the address.
  EXPECT_EQ(Queued(), QStringList{"ann@example.com: Please confirm"});
}

TEST_F(WebFormProcessingTest, FailuresEndWithTheirTextAndAHistoryItem) {
  QString error;
  EXPECT_FALSE(Submit({}, &error));
  EXPECT_EQ(error, "Web Submission Message contains no body");
  EXPECT_FALSE(Submit({"Group: Club", "Full Name: Nobody"}, &error));
  EXPECT_EQ(error, "No E-mail address was found");
  EXPECT_FALSE(Submit({"Action: UPDATEsomething", "E-mail: ann@example.com"}, &error));
  EXPECT_EQ(error, "Unrecognized Action: UPDATEsomething");
  // The three failed forms above have left one item each. The count is taken here, before the
  // further forms below.
  EXPECT_EQ(HistoryOf(-105).size(), 3);
  EXPECT_TRUE(Members().isEmpty());
  EXPECT_TRUE(Tasks().empty());
  // The address change waits for the old address's confirmation.
  ASSERT_TRUE(Submit({"E-mail: old@example.com", "Group: Club"}));
  EXPECT_TRUE(Submit({"Action: UpdateEmail", "E-mail: old@example.com", "NewE-mail: new@example.com"}));
  EXPECT_TRUE(InClub("old@example.com"));
  EXPECT_FALSE(InClub("new@example.com"));
  EXPECT_EQ(Queued().last(), "old@example.com: Please confirm the change of your address");
  // The old address alone is not enough for a change; the missing new one has its own error text.
  EXPECT_FALSE(Submit({"Action: UpdateEmail", "E-mail: old@example.com"}, &error));
  EXPECT_EQ(error, "No new E-mail address was found");
}

TEST_F(WebFormProcessingTest, ChangesOfAMemberFromAnotherSenderWaitForTheMembersTokenedReply) {
  // Lets a confirmed reply reach the stored submission with this test's database and settings. The
  // hook holds this, so it is cleared at the end of the test.
  SetConfirmedWebFormHook([this](const QString& Email, const QString& Submission) {
    return ProcessConfirmedWebForm(Email, Submission, *dm, settings);
  });
  const auto member = [this](const char* field) {
    // Looks the member up again on each call, because the work in between can leave the table on
    // another row. EXPECT is used since ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(LocateMemberByEmail(*dm, TSmtpAddress{"", "ann@example.com"}, 2, true));
    return dm->tblMain->FieldByName(field)->AsString();
  };
  const auto confirm = [this] {
    // Replies to the task queued last, so it has to follow the submission directly. The reply
    // comes from an unrelated address: the token in the subject counts, not who sends it.
    return ::ProcessConfirmationReponse("Re: " + Tasks().back().Subject, QString(), TSmtpAddress{"", "x@y.example"});
  };
  ASSERT_TRUE(Submit({"E-mail: ann@example.com", "Group: Club"}));
  // The member's own form acts at once.
  EXPECT_TRUE(Submit({"Action: UpdateUserDetails", "E-mail: ann@example.com", "City: Lyon"}, nullptr, "ann@example.com"));
  EXPECT_EQ(member("City"), "Lyon");
  // The web site's forms only ask the member, and the tokened reply carries each out.
  const struct {
    QStringList body;
    const char* field;
    const char* before;
    const char* after;
  } cases[] = {
      {{"Action: UpdateUserDetails", "E-mail: ann@example.com", "City: Paris"}, "City", "Lyon", "Paris"},
      {{"Action: Vacation", "E-mail: ann@example.com", "Full Name: 10"}, "Vacation", "false", "true"},
      {{"Action: VacationDisable", "E-mail: ann@example.com"}, "Vacation", "true", "false"},
  };
  // The rows build on each other and must keep their order: Paris replaces the Lyon set by the
  // member's own form above, and the vacation ended in the third row is the one begun in the
  // second.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.first().toStdString());
    const size_t queued = Tasks().size();
    EXPECT_TRUE(Submit(c.body));
    // The submission has succeeded, yet the field must keep its old value until the reply arrives.
    EXPECT_EQ(member(c.field), c.before);
    ASSERT_EQ(Tasks().size(), queued + 1);
    EXPECT_EQ(Queued().last(), "ann@example.com: Please confirm the change of your membership");
    EXPECT_TRUE(confirm());
    EXPECT_EQ(member(c.field), c.after);
  }
  // The action "none" counts as processed, not as an error, even from a sender other than the
  // member.
  EXPECT_TRUE(Submit({"Action: none", "E-mail: ann@example.com"}));
  SetConfirmedWebFormHook({});
}

}  // namespace
}  // namespace qvt::test
