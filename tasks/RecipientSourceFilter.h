#pragma once

#include <QString>

class TLORNEXTable;

// The member-table filter that a recipient source sets: all members switch
// filtering off, the selected groups on, the checked members narrow the
// current filter to the check field. The filter the checked members found
// is kept once and always comes back when that source is left or the
// dialog goes, so the main window never keeps a filter it did not set.
class TRecipientSourceFilter {
public:
  // The check-field condition, alone or joined to an active filter.
  static QString CheckedMembersFilter(const QString& ActiveFilter, bool JoinActive);

  // Sets Source's filter on Main. MemberView: the main window shows a
  // member view, whose active filter the checked members join.
  void Apply(TLORNEXTable& Main, int Source, bool MemberView);
  // Puts back the filter the checked members found; nothing when that
  // source did not narrow it.
  void Restore(TLORNEXTable& Main);
  // The checked members' filter is in force.
  bool Narrowed() const { return fNarrowed; }
  const QString& SavedFilter() const { return fSavedFilter; }

private:
  bool fNarrowed = false;
  QString fSavedFilter;   // the filter text before the checked members
  bool fSavedFiltered = false;
};
