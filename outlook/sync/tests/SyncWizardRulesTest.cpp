/*
 * Checks the rules behind the synchronization wizard and its confirmation window as plain
 * functions, without a window, database or mail store. The wizard tests cover the order of pages,
 * the choices in each list, the recommended settings and the first synchronization box. The
 * confirmation test covers the choices, texts and group lines of each status. Action codes are
 * often written as numbers, so a changed constant or order shows up here.
 */
#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "outlook/sync/OutlookSyncSettings.h"
#include "outlook/sync/SyncActionCodes.h"
#include "outlook/sync/SyncConfirmRules.h"
#include "outlook/sync/SyncWizardRules.h"

namespace {

// Page 2 holds the rules and is visited only when synchronizing: an import goes from 1 to 3 and
// back from 3 to 1, a synchronize run from 1 to 2. At the ends the page stays where it is, so 4
// forward gives 4 and 1 backward gives 1.
TEST(SyncWizardRules, PagesSkipTheRulesUnlessSynchronizing) {
  const struct {
    int Kind, From;
    bool Forward;
    int To;
  } cases[] = {
      {skImport, 1, true, 3},       {skImport, 3, false, 1},      {skExport, 1, true, 3},
      {skExport, 3, false, 1},      {skSynchronize, 1, true, 2},  {skSynchronize, 3, false, 2},
      {skSynchronize, 4, true, 4},  {skImport, 1, false, 1},      {skImport, 3, true, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SyncWizardTargetPage(c.From, c.Forward, c.Kind), c.To) << c.Kind << " " << c.From << " " << c.Forward;
  EXPECT_EQ(SyncWizardCaption(3), "Outlook Contacts Synchronization (Step 3 of 4)");
}

// The order of a list matters, because a position in it is what SyncChoiceIndex returns. A code
// that is not offered falls back to a position fixed for each list: 1 for store only, 2 for list
// only and 0 for changed on both. Updating a member (5) is not in {1, 10, 0}, so it gives 1, the
// same position as the code 10.
TEST(SyncWizardRules, ListsOfferTheirCodesAndFallBackToTheirFixedEntry) {
  EXPECT_EQ(kOutlookOnlyChoices, QList<int>({1, 10, 0}));
  EXPECT_EQ(kQvtOnlyChoices, QList<int>({2, 9, 0}));
  EXPECT_EQ(kChangedInBothChoices, QList<int>({5, 6, 0}));
  EXPECT_EQ(SyncChoiceIndex(kOutlookOnlyChoices, saDeleteContact), 1);
  EXPECT_EQ(SyncChoiceIndex(kOutlookOnlyChoices, saUpdateMember), 1);
  EXPECT_EQ(SyncChoiceIndex(kQvtOnlyChoices, saAddMember), 2);
  EXPECT_EQ(SyncChoiceIndex(kChangedInBothChoices, saDeleteMember), 0);
  EXPECT_EQ(SyncChoiceIndex(kChangedInBothChoices, saSkip), 2);
}

// The numbers and the question are checked together, so the text shown to the user cannot drift
// from the settings it would apply. The cases stand in the order of SyncAdviceItems and are
// matched by index.
TEST(SyncWizardRules, EachAdviceProposesItsCodesInItsQuestion) {
  const struct {
    int Both, QvtOnly, OutlookOnly;
    const char* Lines;
  } cases[] = {
      {5, 9, 1, "Changed in QVT and Outlook: Update Quorvant Member\nExists only in QVT: Delete Quorvant Member\n"
                "Exists only in Outlook: Add to Quorvant"},
      {6, 2, 10, "Changed in QVT and Outlook: Update Outlook Contact\nExists only in QVT: Add to Outlook\n"
                 "Exists only in Outlook: Delete Outlook Contact"},
      {0, 2, 1, "Changed in QVT and Outlook: Skip Contact\nExists only in QVT: Add to Outlook\n"
                "Exists only in Outlook: Add to Quorvant"},
  };
  ASSERT_EQ(SyncAdviceItems().size(), 3);
  for (int i = 0; i < 3; ++i) {
    const TSyncAdvice& a = SyncAdviceItems()[i];
    EXPECT_EQ(QList<int>({a.ChangedInBoth, a.QvtOnly, a.OutlookOnly}),
              QList<int>({cases[i].Both, cases[i].QvtOnly, cases[i].OutlookOnly}));
    EXPECT_EQ(SyncAdviceQuestion(a), QStringLiteral("The following settings are recommended: \n\n") +
                                         cases[i].Lines + "\n\nDo you want to use these settings?");
  }
}

// Small day numbers count as no synchronization at all, not just 0: 29999 still reads as "Never".
// The box is shown for a first synchronization, and otherwise only below 20, so 19 shows it and 20
// does not.
TEST(SyncWizardRules, LastSynchronizationAndTheFirstSyncBox) {
  EXPECT_EQ(LastSynchronizationText(0), "Last Synchronization: Never");
  EXPECT_EQ(LastSynchronizationText(29999), "Last Synchronization: Never");
  EXPECT_NE(LastSynchronizationText(46000), "Last Synchronization: Never");
  EXPECT_TRUE(LastSynchronizationText(46000).startsWith("Last Synchronization: "));
  EXPECT_FALSE(ShowFirstSyncBox(false, 25));
  EXPECT_FALSE(ShowFirstSyncBox(false, 20));
  EXPECT_TRUE(ShowFirstSyncBox(false, 19));
  EXPECT_TRUE(ShowFirstSyncBox(true, 25));
}

TEST(SyncConfirmRules, ChoicesAndTextsPerStatus) {
  const struct {
    int Status;
    QList<int> Choices;
    const char* Text;
  } cases[] = {
      {ssQvtOnly, {2, 9, 0}, "Only in QVT"},          {ssOutlookOnly, {1, 10, 0}, "Only in Outlook"},
      {ssBlocked, {1, 10, 0}, "Blocked Contact"},     {ssChangedInQvt, {6, 5, 0}, "Changed in QVT"},
      {ssChangedInOutlook, {6, 5, 0}, "Changed in Outlook"}, {ssChangedInBoth, {6, 5, 0}, "Changed in Both"},
      {ssUnchanged, {6, 5, 0}, "Synchronized"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SyncStatusChoices(c.Status), c.Choices) << c.Status;
    EXPECT_EQ(SyncStatusText(c.Status), c.Text);
  }
  // 6 belongs to no status and must raise an error, not return an empty list of choices.
  try {
    SyncStatusChoices(6);
    ADD_FAILURE() << "no error";
  } catch (const EError& E) {
    EXPECT_EQ(ExceptionMessage(E), "Unknown Status");
  }
  // The lines follow the status numbers, with 9 for contacts already synchronized at the end.
  // Blocked contacts have choices and a text above but no line of their own.
  QList<int> statuses;
  for (const TSyncGroupLine& l : SyncGroupLines()) statuses << l.Status;
  EXPECT_EQ(statuses, QList<int>({1, 2, 3, 4, 5, 9}));
  EXPECT_EQ(SyncGroupLines().last().Caption, "Already Synchronized:");
  EXPECT_EQ(SyncConfirmHeading(skImport), "Import Outlook Contacts");
  EXPECT_EQ(SyncConfirmHeading(skExport), "Export Members To Outlook");
  EXPECT_EQ(SyncConfirmHeading(skSynchronize), "Synchronize Outlook Contacts");
}

}  // namespace
