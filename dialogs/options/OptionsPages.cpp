/*
 * Holds the fixed table of option pages and looks pages up in it, by enum value or by a caller's
 * index. Both ways use the position in the table as the key.
 */
#include "dialogs/options/OptionsPages.h"

namespace {

// Rows must stand in the order of TOptionsPage, because the enum value is the row number:
// MemberSending is 6 and reads the seventh row.
const TOptionsPageInfo kPages[kOptionsPageCount] = {
    {TOptionsPage::Groups, "tabGroups", "Groups", "index17.htm"},
    {TOptionsPage::EmailProcessing, "tabEmailProcessing", "Email Processing", "index18.htm"},
    {TOptionsPage::OptIn, "tabOptIn", "Double Opt-In", "index76.htm"},
    {TOptionsPage::AutoEmails, "tabAutoEmails", "Automatic Emails ", "index20.htm"},
    {TOptionsPage::Sending, "tabSending", "Sending Email", "index21.htm"},
    {TOptionsPage::ISPLimits, "tabISPLimits", "ISP Limits", "ISP_Limits.htm"},
    {TOptionsPage::MemberSending, "tabMemberSending", "Member Sending", "index23.htm"},
    {TOptionsPage::Synonym, "tabSynonym", "Commands", "index26.htm"},
    {TOptionsPage::Exception, "tabException", "Blocking", "index25.htm"},
    {TOptionsPage::Undeliverable, "tabUndeliverable", "Delivery Failure", "index27.htm"},
    {TOptionsPage::Database, "tabDatabase", "Database", "Database_Options.htm"},
    {TOptionsPage::OtherOptions, "tabOtherOptions", "Other", "index28.htm"},
};

}  // namespace

const TOptionsPageInfo& OptionsPageInfo(TOptionsPage Page) { return kPages[OptionsPageIndex(Page)]; }

// The index comes from a caller, so it is range-checked; on false, Page keeps its old value.
bool OptionsPageOfIndex(int Index, TOptionsPage& Page) {
  if (Index < 0 || Index >= kOptionsPageCount) return false;
  Page = kPages[Index].Page;
  return true;
}
