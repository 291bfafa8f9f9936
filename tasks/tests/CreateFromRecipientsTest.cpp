/*
 * Checks how a stored group specification and a new group choice give the row's new specification,
 * its display text and its total.
 */
#include <gtest/gtest.h>

#include "tasks/CreateFromRecipients.h"

namespace {

TEST(CreateFromRecipientsChange, TheGroupChoiceGivesTheRowsSpecificationDescriptionAndTotal) {
  // The last argument of the call, 42, becomes the total only for ALL GROUPS; a choice of some
  // groups gives -1. An unchanged choice keeps the plain "Friends", while a changed one gets the
  // prefix "Groups: ".
  const struct {
    const char *stored, *groups;
    bool exclude, changed;
    const char *file, *display;
    int total;
  } cases[] = {
      {"CREATE-FROM:Friends", "Friends,Readers", false, true, "CREATE-FROM:Friends,Readers", "Groups: Friends,Readers", -1},
      {"CREATE-FROM:Friends", "Friends", false, false, "CREATE-FROM:Friends", "Friends", -1},
      {"CREATE-FROM:Friends", "ALL GROUPS", false, true, "CREATE-FROM:", "All Groups", 42},
      {"CREATE-FROM:", "ALL GROUPS", false, false, "CREATE-FROM:", "All Groups", 42},
      {"CREATE-FROM:Friends", "Friends", true, true, "CREATE-FROM:NOT Friends", "All Groups Except \"Friends\"", -1},
  };
  for (const auto& c : cases) {
    const TCreateFromChange change = ChangeCreateFromRecipients(c.stored, c.groups, c.exclude, 42);
    EXPECT_EQ(change.Changed, c.changed) << c.stored << " " << c.groups;
    EXPECT_EQ(change.SendTableFile, c.file) << c.groups;
    EXPECT_EQ(change.DisplayRecipients, c.display) << c.groups;
    EXPECT_EQ(change.RecipientTotal, c.total) << c.groups;
  }
}

}  // namespace
