#pragma once

#include <QString>

class QComboBox;
class QListWidget;
class QWidget;

// Reading, setting and reordering the items of combo boxes, list boxes and
// check-list boxes (a QListWidget whose items are user-checkable).

// The item's text as a decimal integer (Control a QComboBox or QListWidget);
// -1 when it is not one or there is no such item.
int GetItemInt(QWidget* Control, int Index);
// The selected item's text, '' when none is selected.
QString GetComboText(const QComboBox* Combo);
int GetComboInt(const QComboBox* Combo, int Default);
// Nothing for an empty list; else selects Index limited to the items.
void SetComboIndex(QComboBox* Combo, int Index);
// An editable combo takes Text; others select the item equal to Text, else
// DefaultIndex (-1 clears the selection).
void SetComboText(QComboBox* Combo, const QString& Text, int DefaultIndex);
void SetComboInt(QComboBox* Combo, int N, int DefaultIndex);
// Keeps a most-recently-used list: S moves to (or is inserted at) Position;
// a find beyond SearchLimit (when >= 0) counts as none; with MaxCount > 0 and
// SearchLimit >= 0 the list is first cut to MaxCount items. No change
// signal fires meanwhile.
void AddComboRecentItem(QComboBox* Combo, const QString& S, int MaxCount, int Position, int SearchLimit);
// The items at least as high as the font's text plus twice the border.
void FitComboItemHeight(QComboBox* Combo);

// Nothing for an empty list; below 0 the first item, beyond the end the last.
void SetListBoxIndex(QListWidget* Box, int Index);
// Deletes the current item; the item now at its place (or the new last)
// becomes current. Without a current item: a beep, the first item selected
// and the box focused.
void DeleteSelectedListItem(QListWidget* Box);
// Selects every item without repainting per item.
void SelectAllHidden(QListWidget* Box);
void MoveListItemsDown(QListWidget* Box);
void MoveListItemsUp(QListWidget* Box);
// The current item moves Delta places, wrapping at both ends, and stays
// selected; nothing without a current item or with fewer than 2 items.
void MoveListItemIndex(QListWidget* Box, int Delta);
// Each selected item moves Delta places unless it would reach the edge or
// pass an item that could not move; selected items keep their order.
void MoveSelectedListItems(QListWidget* Box, int Delta);

void SetAllItemsChecked(QListWidget* Box, bool Checked);
void CheckAllItems(QListWidget* Box);
void UncheckAllItems(QListWidget* Box);
// The first checked item's index, -1 when none.
int FirstCheckedIndex(const QListWidget* Box);
bool HasCheckedItem(const QListWidget* Box);
int CountCheckedItems(const QListWidget* Box);
void AddCheckListItem(QListWidget* Box, const QString& S, bool Checked);
// One character per item, "1" checked, "0" not; the number checked.
int GetCheckStates(const QListWidget* Box, QString& States);
// The same states as a result.
QString GetCheckStatesOf(const QListWidget* Box);
// Item i is checked when character i of States is "1"; items beyond
// States take Default.
void SetCheckStates(QListWidget* Box, const QString& States, bool Default);
