/*
 * Switches the member table's filter to suit a recipient source and undoes the checked members'
 * narrowing afterwards.
 */
#include "tasks/RecipientSourceFilter.h"

#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientCount.h"

QString TRecipientSourceFilter::CheckedMembersFilter(const QString& ActiveFilter, bool JoinActive) {
  const QString condition = QStringLiteral("\"Tagged\" = TRUE");
  if (!JoinActive || ActiveFilter.trimmed().isEmpty()) return condition;
  // The brackets keep an OR in the active filter from escaping the AND: "A OR B" becomes (A OR B)
  // AND ("Tagged" = TRUE).
  return QStringLiteral("(%1) AND (%2)").arg(ActiveFilter, condition);
}

void TRecipientSourceFilter::Apply(TLORNEXTable& Main, int Source, bool MemberView) {
  if (Source != rsCheckedMembers) Restore(Main);
  switch (Source) {
    case rsAllMembers:
      if (Main.Filtered()) Main.SetFiltered(false);
      break;
    case rsSelectedGroups:
      if (!Main.Filtered()) Main.SetFiltered(true);
      break;
    case rsCheckedMembers: {
      // Saved on the first narrowing only; a second Apply would otherwise store the narrowed
      // filter as the one to restore.
      if (!fNarrowed) {
        fSavedFilter = Main.Filter();
        fSavedFiltered = Main.Filtered();
      }
      const bool join = MemberView && fSavedFiltered;
      Main.SetFilter(CheckedMembersFilter(fSavedFilter, join));
      fNarrowed = true;
      if (!Main.Filtered()) Main.SetFiltered(true);
      break;
    }
    default:
      break;
  }
}

void TRecipientSourceFilter::Restore(TLORNEXTable& Main) {
  if (!fNarrowed) return;
  fNarrowed = false;
  Main.SetFilter(fSavedFilter);
  if (Main.Filtered() != fSavedFiltered) Main.SetFiltered(fSavedFiltered);
}
