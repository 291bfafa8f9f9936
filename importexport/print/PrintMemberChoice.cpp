/*
 * Works out which members a print starts with and which fields it includes.
 */
#include "importexport/print/PrintMemberChoice.h"

namespace {
constexpr int kMaxMaskBit = 31;
}

// Two selected rows are needed for Selected, which then comes before Displayed; a single row
// counts as no selection.
TPrintMemberState PrintMemberChoice(int SelectedRows, bool MemberViewShown, bool DefaultExportDisplayed) {
  TPrintMemberState s;
  s.SelectedEnabled = SelectedRows >= 2;
  s.DisplayedEnabled = MemberViewShown;
  if (s.SelectedEnabled) s.Choice = TPrintMembers::Selected;
  else if (DefaultExportDisplayed && s.DisplayedEnabled) s.Choice = TPrintMembers::Displayed;
  else s.Choice = TPrintMembers::All;
  return s;
}

bool IsPrintMemberView(int ViewNumber) { return ViewNumber >= 4 && ViewNumber <= 6; }

QSet<int> PrintFieldMask(const QList<bool>& Checks) {
  QSet<int> mask;
  // Fields from index 32 on are left out, even if checked.
  for (int i = 0; i < Checks.size() && i <= kMaxMaskBit; ++i)
    if (Checks[i]) mask.insert(i);
  return mask;
}
