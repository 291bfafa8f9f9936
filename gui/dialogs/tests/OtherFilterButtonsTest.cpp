/*
 * Checks which hints and captions SetOtherFilterButtons gives the two buttons beside a filter,
 * selected by the filter's index. The same pair of buttons is reused throughout, so each call has
 * to overwrite what the previous one left, and the last calls depend on that leftover state.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "dialogs/CustomFilters.h"
#include "gui/dialogs/OtherFilterButtons.h"

namespace qvt::test {
namespace {

TEST(OtherFilterButtonsTest, ButtonHintsAndTheHiddenFirstButtonOfTheValidationFilters) {
  struct Case {
    int Index;
    const char* SelectedHint;
    const char* AllHint;
  } cases[] = {
      {22, "Mark the selected members as having been sent a message (has the same effect as sending them a message)",
       "Mark all members as having been sent a message (has the same effect as sending them a message)"},
      {29, "Enables message sending for the selected members (disables Vacation mode)",
       "Enable message sending for all members (disables Vacation mode)"},
      {33, "Delete the selected members from your database", "Delete all displayed members from the database"},
      {42, "Do not allow the selected members to send messages to your groups",
       "Do not allow any members to send messages to your groups"},
      {43, "Allow the selected members to send messages to your groups",
       "Allow all members to send messages to your groups"},
      {49, "Clear the checkbox of the selected members", "Clear the checkbox of all displayed members"},
      {50, "Set the checkbox of the selected members", "Set the checkbox of all displayed members"},
      {77, "Show counts of each checked field", "Clear all checkboxes"},
      {78, "Refresh the list of duplicate addresses", "Copy all duplicates to the clipboard"},
  };
  QPushButton selected("Select"), all("Select All");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Index);
    // The button has no parent, so it must be shown itself before isVisible can be true. Showing
    // it on each pass also makes the check below catch a call that hides it.
    selected.show();
    SetOtherFilterButtons(c.Index, &selected, &all);
    EXPECT_EQ(selected.toolTip(), QLatin1String(c.SelectedHint));
    EXPECT_EQ(all.toolTip(), QLatin1String(c.AllHint));
    EXPECT_TRUE(selected.isVisible());
  }
  SetOtherFilterButtons(72, &selected, &all);
  // For index 72 only the second button has a use, so the first is hidden and the second gets its
  // own caption.
  EXPECT_FALSE(selected.isVisible());
  EXPECT_EQ(all.text(), "Validate...");
  EXPECT_EQ(all.toolTip(), "Check addresses to determine if they are valid");
  // Without buttons the filter leaves them as they are.
  SetOtherFilterButtons(2, &selected, &all);
  EXPECT_EQ(all.text(), "Validate...");
  EXPECT_EQ(CustomFilterTextHint(), "Specify a custom filter, e.g. (\"Country\"='USA') and (\"State\"='CA')");
}


}  // namespace
}  // namespace qvt::test
