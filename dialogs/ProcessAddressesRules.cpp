/*
 * Maps the chosen action to its import code, to the state of the window's controls and to the text
 * of the group combo. Actions are passed as plain integers matching TProcessAddressAction, so the
 * item lists must keep the order of that enum.
 */
#include "dialogs/ProcessAddressesRules.h"

#include "foundation/NumberRoutines.h"

namespace {

const QString kOutlookCategories = QStringLiteral("OUTLOOK CATEGORIES");
const QString kEudoraGroupNames = QStringLiteral("EUDORA GROUP NAMES");
constexpr int kEudoraSoftware = 4;

}  // namespace

int ProcessActionCode(int Action) {
  switch (Action) {
    case paAdd: return 1;
    case paRemove: return -1;
    case paUndeliverable: return 9;
    // Any value outside the first three actions ends here too.
    default: return kShowAsSelectionCode;
  }
}

QStringList ProcessActionItems() {
  return {QStringLiteral("Add to mailing list"), QStringLiteral("Remove from mailing list"),
          QStringLiteral("Process as undeliverable recipient"), QStringLiteral("Show as Selection")};
}

QStringList UndeliverableKindItems() {
  return {QStringLiteral("Temporary failure"), QStringLiteral("Permanent failure"),
          QStringLiteral("Remove from mailing list")};
}

QString CategoryEntryName(int EmailSoftware) {
  return EmailSoftware == kEudoraSoftware ? kEudoraGroupNames : kOutlookCategories;
}

TProcessActionView ProcessActionViewFor(int Action, int CurrentTypeIndex, bool CategoriesMode,
                                        const QString& CategoryEntry,
                                        const std::function<QString(bool)>& CurrentGroups) {
  TProcessActionView view;
  // Returns early, so GroupText stays empty and IncludeAllGroups stays false. A type must be
  // chosen for this action, so -1 becomes item 0, while an earlier choice such as 2 is kept.
  if (Action == paUndeliverable) {
    view.GroupsVisible = false;
    view.GroupsEnabled = false;
    view.TypeVisible = true;
    view.TypeIndex = CurrentTypeIndex < 0 ? 0 : CurrentTypeIndex;
    return view;
  }
  view.TypeIndex = CurrentTypeIndex;
  view.GroupsEnabled = Action == paAdd || Action == paRemove;
  view.CategoryEntry = CategoriesMode;
  if (Action == paAdd) {
    // CurrentGroups may be an empty function, and calling one would throw, hence the test. In
    // categories mode the special entry is used and the callback is not asked.
    view.GroupText = CategoriesMode ? CategoryEntry : (CurrentGroups ? CurrentGroups(true) : QString());
  } else if (Action == paRemove) {
    view.IncludeAllGroups = true;
    view.GroupText = CurrentGroups ? CurrentGroups(false) : QString();
  }
  return view;
}

QString NormaliseCategoryGroupText(const QString& Text) {
  // The entry alone is returned as typed, whatever its case; "Friends, outlook categories" becomes
  // "OUTLOOK CATEGORIES". The Outlook entry is tested first and wins when both are present.
  for (const QString& entry : {kOutlookCategories, kEudoraGroupNames})
    if (Text.compare(entry, Qt::CaseInsensitive) != 0 && Text.contains(entry, Qt::CaseInsensitive)) return entry;
  return Text;
}

QString ProcessAddressesCountLabel(int Lines) {
  if (Lines == 1) return QStringLiteral("How should this address be processed?");
  // Zero has a wording without a number, and only counts other than 0 and 1 reach the numbered
  // text.
  if (Lines == 0) return QStringLiteral("How should these addresses be processed?");
  return QStringLiteral("How should these %1 addresses be processed?").arg(IntToStrSep(Lines));
}

int& RememberedProcessAction() {
  static int action = paAdd;
  return action;
}
