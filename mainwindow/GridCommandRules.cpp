#include "mainwindow/GridCommandRules.h"

namespace {
constexpr int kInvertFiltersMode = 6;
}  // namespace

TInvertStep InvertDisplayedListStep(int Mode, int CustomFilter) {
  if (Mode == kInvertFiltersMode && CustomFilter == kCheckedMembersFilter) return TInvertStep::ShowUnchecked;
  if (Mode == kInvertFiltersMode && CustomFilter == kUncheckedMembersFilter) return TInvertStep::ShowChecked;
  return TInvertStep::CheckDisplayedThenShowUnchecked;
}

int FindGroupRow(const QStringList& Names, const QString& Text, bool Partial) {
  if (Text.isEmpty()) return -1;
  for (int row = 0; row < Names.size(); ++row)
    if (Partial ? Names[row].startsWith(Text, Qt::CaseInsensitive) : Names[row].compare(Text, Qt::CaseInsensitive) == 0)
      return row;
  return -1;
}

QString SelectedGroupNamesText(const QStringList& Names) { return Names.join(u','); }
