#pragma once

#include <QString>
#include <QStringList>

// The rules of the grid and group commands that need no widget.

// The custom filters that show the checked and the unchecked members.
constexpr int kCheckedMembersFilter = 49;
constexpr int kUncheckedMembersFilter = 50;

// What "Invert the Displayed List" does in a view: while the Other Filters
// view shows the checked (unchecked) members it only switches to the other
// filter; elsewhere the marks become exactly the members displayed, and the
// view then shows the unchecked members.
enum class TInvertStep { ShowChecked, ShowUnchecked, CheckDisplayedThenShowUnchecked };
TInvertStep InvertDisplayedListStep(int Mode, int CustomFilter);

// The row of the first group name equal to Text, or with Partial starting
// with it, without regard to case; -1 for an empty Text or no match.
int FindGroupRow(const QStringList& Names, const QString& Text, bool Partial);

// The chosen groups' names as one text, joined by "," (no blank).
QString SelectedGroupNamesText(const QStringList& Names);
