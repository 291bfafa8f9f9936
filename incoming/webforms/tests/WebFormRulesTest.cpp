/*
 * Checks the rules behind the web form dialogs without opening a window: the example message, the
 * options checks, the wizard's pages and CGI checks, and the delayed refresh. Most tests feed
 * plain values to free functions and compare the returned text or page. Where several problems can
 * occur together, the rows are built so that the answer also shows which check comes first. The
 * refresh test replaces the program clock, so it doesn't wait.
 */
#include <gtest/gtest.h>

#include "foundation/WebFormMapping.h"
#include "incoming/webforms/DelayedRefresh.h"
#include "incoming/webforms/WebFormExample.h"
#include "incoming/webforms/WebFormField.h"
#include "incoming/webforms/WebFormOptionsRules.h"
#include "incoming/webforms/WebFormWizardPages.h"
#include "testsupport/FixedClock.h"

namespace {

TEST(WebFormExample, TheExampleFollowsLabelsDelimiterAndCustomFields) {
  QStringList labels = WebFormDefaultFields();
  const QString example = BuildWebFormExample(labels, ":", {});
  const QStringList lines = example.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1 + kWebFormFieldCount);
  EXPECT_EQ(lines[0], "Submission from your Web Site:");
  EXPECT_EQ(lines[1], "Action: Subscribe");
  EXPECT_EQ(lines[19], "Language:: English");

  labels[6] = " * ";  // a label of bullets alone is left out
  const QStringList eq = BuildWebFormExample(labels, "=", {"Member No", "Club"}).split('\n', Qt::SkipEmptyParts);
  // The heading, all fields but the one blanked above, and the two custom fields.
  EXPECT_EQ(eq.size(), 1 + kWebFormFieldCount - 1 + 2);
  EXPECT_EQ(eq[2], "E-mail= " + QString::fromUtf8(WebFormFieldAt(1).Example));
  EXPECT_FALSE(eq.contains("Company= SomeCompany"));
  // Custom fields come last and their example texts are numbered from 1.
  EXPECT_EQ(eq.mid(eq.size() - 2), (QStringList{"Member No= Example Text 1", "Club= Example Text 2"}));

  // Without a usable e-mail label the whole example gives way to the message, whereas other labels
  // just lose their line. Blanks, dashes and asterisks alone count as no label.
  for (const QString& email : {QString(), QStringLiteral(" - "), QStringLiteral("*")}) {
    labels[1] = email;
    EXPECT_EQ(BuildWebFormExample(labels, ":", {}), "Invalid Formatting!") << email.toStdString();
  }
}

TEST(WebFormOptionsRules, ModesAndTheOkChecksInTheirOrder) {
  using M = TWebFormOptionsMode;
  EXPECT_TRUE(ShowsSubjectPage(M::GeneralOptions) && SubjectsEditable(M::GeneralOptions));
  EXPECT_FALSE(ShowsSubjectPage(M::SchemaOnly) || SubjectsEditable(M::SchemaOnly));
  // This mode shows the subjects without letting the user edit them, which fits the case below
  // where an empty list is no problem.
  EXPECT_TRUE(ShowsSubjectPage(M::AutoResponder) && !SubjectsEditable(M::AutoResponder));
  EXPECT_EQ(WebFormOptionsModeOf(2), M::AutoResponder);

  const QString name = "You have not specified a display name for this schema.";
  const QString subjects = "You have not specified any subjects to allow QVT to identify your web form messages.";
  const QString delimiter = "You have not specified your field delimit character.";
  // The first row lacks everything and gets the name message, the second the subjects message and
  // the third the delimiter message, which fixes the order. An empty problem means the values are
  // accepted.
  struct {
    M mode;
    const char* display;
    bool editable;
    QStringList subjects;
    const char* delimiter;
    QString problem;
  } cases[] = {
      {M::GeneralOptions, "", true, {}, "", name},             // the display name first
      {M::GeneralOptions, "", false, {}, "", subjects},         // the default schema's name is not asked
      {M::GeneralOptions, "Form", true, {"S"}, "", delimiter},  // then the delimiter
      {M::SchemaOnly, "Form", true, {}, ":", ""},               // mode 1 never asks for subjects
      {M::AutoResponder, "Form", true, {}, ":", ""},
      {M::GeneralOptions, "Form", true, {"S"}, ":", ""},
  };
  for (const auto& c : cases) {
    TWebFormOptionsValues v;
    v.DisplayName = c.display;
    v.DisplayNameEditable = c.editable;
    v.Subjects = c.subjects;
    v.Delimiter = c.delimiter;
    EXPECT_EQ(WebFormOptionsProblem(c.mode, v), c.problem) << static_cast<int>(c.mode) << c.display;
  }
}

TEST(WebFormWizardPages, PagesStepsAndCaptionsFollowTheType) {
  using P = TWebFormWizardPage;
  // This type skips both field pages, while a full subscription uses all six.
  EXPECT_EQ(UsedWizardPages(TWebFormType::UpdateEmail), (QList<P>{P::FormType, P::Styling, P::CgiDetails, P::Finish}));
  EXPECT_EQ(UsedWizardPages(TWebFormType::FullSubscribe).size(), 6);
  EXPECT_EQ(UsedWizardPages(TWebFormType::QuickSubscribe),
            (QList<P>{P::FormType, P::KeyFields, P::Styling, P::CgiDetails, P::Finish}));
  EXPECT_EQ(UsedWizardPages(TWebFormType::SubscriptionInfo).size(), 4);
  QStringList captions;
  // The loop has no condition of its own. It has to break at Finish, because the page after Finish
  // is Finish again.
  for (P p = P::FormType;; p = NextWizardPage(TWebFormType::UpdateEmail, p)) {
    // Steps count the pages in use, so Styling is step 2 here although two skipped pages lie
    // before it.
    captions << WizardCaption(TWebFormType::UpdateEmail, p);
    if (p == P::Finish) break;
  }
  EXPECT_EQ(captions, (QStringList{"Web Form Creation Wizard (Step 1 of 4)", "Web Form Creation Wizard (Step 2 of 4)",
                                   "Web Form Creation Wizard (Step 3 of 4)", "Web Form Creation Wizard (Step 4 of 4)"}));
  EXPECT_EQ(NextWizardPage(TWebFormType::UpdateEmail, P::Finish), P::Finish);
  EXPECT_EQ(PreviousWizardPage(TWebFormType::UpdateEmail, P::Styling), P::FormType);
  EXPECT_EQ(PreviousWizardPage(TWebFormType::UpdateDetails, P::Styling), P::OtherFields);
  EXPECT_EQ(WizardPageHeading(P::CgiDetails), "Technical Details");
}

TEST(WebFormWizardPages, TheCgiChecksInOrder) {
  // The first row lacks both texts and is refused for the subject, where a lone blank counts as
  // nothing. The last two rows differ only in the final value: empty asks the user, "a=b" passes.
  struct {
    TWizardCgiValues values;
    TWizardCgiCheck check;
    const char* text;
  } cases[] = {
      {{true, " ", true, "", "x", "a=b"}, TWizardCgiCheck::Refuse,
       "You have not specified a subject for your web form message"},
      {{true, "S", true, "", "x", "a=b"}, TWizardCgiCheck::Refuse,
       "You have not specified a destination email address for your web form message"},
      {{false, "", false, "", "", ""}, TWizardCgiCheck::AskToContinue,
       "You have not specified all your CGI FormMail details. Are you sure you want to continue?"},
      {{false, "", false, "", "", "a=b"}, TWizardCgiCheck::Pass, ""},
  };
  for (const auto& c : cases) {
    const TWizardCgiResult r = CheckWizardCgiDetails(c.values);
    EXPECT_EQ(r.Check, c.check) << c.text;
    EXPECT_EQ(r.Text, c.text);
  }
  EXPECT_TRUE(HiddenFieldsUseDestination("recipient=%EMAIL%"));
  EXPECT_FALSE(HiddenFieldsUseSubject("recipient=%EMAIL%"));
}

TEST(DelayedRefresh, ComesDueOnceAfterItsDelayOnTheProgramClock) {
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
  TDelayedRefresh r;
  // A refresh that was never started is not due.
  EXPECT_FALSE(r.Due());
  r.Restart(750);
  clock.Set(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0, 749)));
  EXPECT_FALSE(r.Due());
  r.Restart(750);  // a change restarts it
  // 1400 ms is past the first due time of 750 but before the new one, 749 + 750 = 1499.
  clock.Set(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 1, 400)));
  EXPECT_FALSE(r.Due());
  clock.Set(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 1, 499)));
  // Due exactly at the end of the delay, not just after it.
  EXPECT_TRUE(r.Due());
  // The call that returned true used up the refresh, so a caller has to act on that answer.
  EXPECT_FALSE(r.Due());
}

}  // namespace
