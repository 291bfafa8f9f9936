/*
 * Free functions that read, select, reorder and check items in combo boxes and list boxes. They
 * keep no state of their own: everything is read from and written back to the widget passed in.
 * Indexes meant for selection are clamped to the items present, and list box selection goes
 * through one helper that leaves a single row selected. Moving has two forms, a wrapping one for
 * the current item and a blocking one for a multiple selection, and the up and down commands
 * choose between them by the box's selection mode.
 */
#include "gui/controls/ListControlRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <vector>

#include "foundation/ControlBeep.h"
#include "foundation/NumberRoutines.h"

namespace {

// A partially checked item counts as unchecked.
bool IsChecked(const QListWidgetItem* Item) { return Item && Item->checkState() == Qt::Checked; }

void SetItemChecked(QListWidgetItem* Item, bool Checked) {
  Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
  Item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

// The explicit command drops other selected rows too, which matters in boxes that allow several.
void SelectOnly(QListWidget* Box, int Row) {
  Box->setCurrentRow(Row, QItemSelectionModel::ClearAndSelect);
}

}  // namespace

int GetItemInt(QWidget* Control, int Index) {
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(Control)) {
    if (Index < 0 || Index >= combo->count()) return -1;
    text = combo->itemText(Index);
  } else if (auto* list = qobject_cast<QListWidget*>(Control)) {
    if (Index < 0 || Index >= list->count()) return -1;
    text = list->item(Index)->text();
  } else {
    return -1;
  }
  // A text that reads "-1" gives the same result as a missing item or a non-number.
  return StrToIntDefault(text, -1);
}

QString GetComboText(const QComboBox* Combo) {
  // Reads the selected item rather than currentText, which in an editable combo would be whatever
  // the user typed.
  return Combo && Combo->currentIndex() >= 0 ? Combo->itemText(Combo->currentIndex()) : QString();
}

int GetComboInt(const QComboBox* Combo, int Default) { return StrToIntDefault(GetComboText(Combo), Default); }

void SetComboIndex(QComboBox* Combo, int Index) {
  if (!Combo || Combo->count() == 0) return;
  // With 4 items, 9 selects index 3 and -1 selects index 0, so this function cannot clear a
  // selection.
  Combo->setCurrentIndex(std::clamp(Index, 0, Combo->count() - 1));
}

void SetComboText(QComboBox* Combo, const QString& Text, int DefaultIndex) {
  if (!Combo) return;
  if (Combo->isEditable()) {
    Combo->setEditText(Text);
    return;
  }
  // Clearing with -1 is handled apart below because SetComboIndex would clamp it to the first
  // item.
  const int found = Combo->findText(Text, Qt::MatchExactly);
  if (found >= 0)
    Combo->setCurrentIndex(found);
  else if (DefaultIndex == -1)
    Combo->setCurrentIndex(-1);
  else
    SetComboIndex(Combo, DefaultIndex);
}

void SetComboInt(QComboBox* Combo, int N, int DefaultIndex) { SetComboText(Combo, QString::number(N), DefaultIndex); }

void AddComboRecentItem(QComboBox* Combo, const QString& S, int MaxCount, int Position, int SearchLimit) {
  if (!Combo || S.isEmpty()) return;
  // Removing and inserting items can change the current index and text, so signals stay blocked
  // until the function returns.
  const QSignalBlocker blocker(Combo);
  const QString text = Combo->currentText();
  const int selected = Combo->currentIndex();
  bool selectedDeleted = false;
  int found = Combo->findText(S, Qt::MatchExactly);
  // A match past the limit stays where it is, and S is inserted as a further item.
  if (SearchLimit >= 0 && found > SearchLimit) found = -1;
  // With items A, B, C, S = C and Position 0, C is removed from index 2 and inserted at 0, giving
  // C, A, B.
  if (found >= 0 && found >= Position) {
    selectedDeleted = found == selected;
    Combo->removeItem(found);
  }
  // The cut comes before the insertion, so a list cut to a MaxCount of 10 ends with 11 items.
  if (MaxCount > 0 && SearchLimit >= 0)
    while (Combo->count() > MaxCount) {
      selectedDeleted |= Combo->count() - 1 == selected;
      Combo->removeItem(Combo->count() - 1);
    }
  Combo->insertItem(std::clamp(Position, 0, Combo->count()), S);
  if (!Combo->isEditable()) {
    // When the selected item was removed, the selection goes to the item now at Position, which is
    // S.
    if (selectedDeleted) Combo->setCurrentIndex(std::clamp(Position, 0, Combo->count() - 1));
  } else if (Combo->currentText() != text) {
    // The edits above may have replaced what the user typed, so the saved text is put back with
    // the cursor at its end.
    Combo->setEditText(text);
    if (Combo->lineEdit()) Combo->lineEdit()->setCursorPosition(int(text.size()));
  }
}

void FitComboItemHeight(QComboBox* Combo) {
  if (!Combo) return;
  const int border = Combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int least = QFontMetrics(Combo->font()).height() + 2 * border;
  // Only ever raises the minimum, so a larger one set elsewhere survives.
  if (Combo->minimumHeight() < least) Combo->setMinimumHeight(least);
}

void SetListBoxIndex(QListWidget* Box, int Index) {
  if (!Box || Box->count() == 0) return;
  SelectOnly(Box, std::clamp(Index, 0, Box->count() - 1));
}

void DeleteSelectedListItem(QListWidget* Box) {
  if (!Box || Box->count() == 0) return;
  const int row = Box->currentRow();
  if (row < 0) {
    ControlBeep();
    SelectOnly(Box, 0);
    Box->setFocus();
    return;
  }
  // takeItem hands ownership to the caller, hence the delete. Deleting row 2 of 3 leaves 2 items,
  // and min(2, 1) selects row 1.
  delete Box->takeItem(row);
  if (Box->count() > 0) SelectOnly(Box, std::min(row, Box->count() - 1));
}

void SelectAllHidden(QListWidget* Box) {
  if (!Box) return;
  Box->setUpdatesEnabled(false);
  Box->selectAll();
  Box->setUpdatesEnabled(true);
}

void MoveListItemsDown(QListWidget* Box) {
  if (!Box) return;
  // Multiple selections stop at the edge, while in the other modes the current item wraps round.
  if (Box->selectionMode() == QAbstractItemView::MultiSelection ||
      Box->selectionMode() == QAbstractItemView::ExtendedSelection)
    MoveSelectedListItems(Box, 1);
  else
    MoveListItemIndex(Box, 1);
}

void MoveListItemsUp(QListWidget* Box) {
  if (!Box) return;
  if (Box->selectionMode() == QAbstractItemView::MultiSelection ||
      Box->selectionMode() == QAbstractItemView::ExtendedSelection)
    MoveSelectedListItems(Box, -1);
  else
    MoveListItemIndex(Box, -1);
}

void MoveListItemIndex(QListWidget* Box, int Delta) {
  if (!Box || Box->currentRow() < 0 || Box->count() < 2) return;
  const int n = Box->count();
  const int from = Box->currentRow();
  // The second "+ n" is needed because % keeps the sign: with n = 5, from = 0 and Delta = -1, -1 +
  // 5 gives 4. Moving down from 4 gives 0.
  const int to = ((from + Delta) % n + n) % n;
  QListWidgetItem* item = Box->takeItem(from);
  Box->insertItem(to, item);
  SelectOnly(Box, to);
}

void MoveSelectedListItems(QListWidget* Box, int Delta) {
  if (!Box || Box->selectedItems().isEmpty()) return;
  const int n = Box->count();
  // Rows are collected up front because taking items out disturbs the selection.
  std::vector<int> rows;
  for (int i = 0; i < n; ++i)
    if (Box->item(i)->isSelected()) rows.push_back(i);
  const bool up = Delta < 1;
  // The item leading in the direction of travel must move first, so that moving it does not shift
  // the rows still to be handled.
  if (!up) std::reverse(rows.begin(), rows.end());
  int barrier = up ? -1 : n;  // the edge, then the last item that could not move
  std::vector<int> placed;
  for (int row : rows) {
    const int target = row + Delta;
    // With rows 0 and 2 selected and Delta -1, row 0 is blocked by the edge (-1) and becomes the
    // barrier; row 2 may then go to 1, since 1 is beyond 0.
    const bool blocked = up ? target <= barrier : target >= barrier;
    if (blocked) {
      barrier = row;
      placed.push_back(row);
      continue;
    }
    QListWidgetItem* item = Box->takeItem(row);
    Box->insertItem(target, item);
    placed.push_back(target);
    barrier = target;
  }
  Box->clearSelection();
  // Later moves stay on the near side of the barrier, so the recorded rows are still right here.
  for (int row : placed) Box->item(row)->setSelected(true);
}

void SetAllItemsChecked(QListWidget* Box, bool Checked) {
  if (!Box) return;
  for (int i = 0; i < Box->count(); ++i) SetItemChecked(Box->item(i), Checked);
}

void CheckAllItems(QListWidget* Box) { SetAllItemsChecked(Box, true); }
void UncheckAllItems(QListWidget* Box) { SetAllItemsChecked(Box, false); }

int FirstCheckedIndex(const QListWidget* Box) {
  if (!Box) return -1;
  for (int i = 0; i < Box->count(); ++i)
    if (IsChecked(Box->item(i))) return i;
  return -1;
}

bool HasCheckedItem(const QListWidget* Box) { return FirstCheckedIndex(Box) != -1; }

int CountCheckedItems(const QListWidget* Box) {
  int n = 0;
  // The null test sits in the loop condition, so a null box counts as 0.
  for (int i = 0; Box && i < Box->count(); ++i) n += IsChecked(Box->item(i)) ? 1 : 0;
  return n;
}

void AddCheckListItem(QListWidget* Box, const QString& S, bool Checked) {
  if (!Box) return;
  // Constructing the item with Box as parent already appends it and gives the box ownership.
  auto* item = new QListWidgetItem(S, Box);
  SetItemChecked(item, Checked);
}

// For three items with the first and last checked, States becomes "101" and the result is 2.
int GetCheckStates(const QListWidget* Box, QString& States) {
  States.clear();
  for (int i = 0; Box && i < Box->count(); ++i) States += IsChecked(Box->item(i)) ? '1' : '0';
  return int(States.count('1'));
}

QString GetCheckStatesOf(const QListWidget* Box) {
  QString states;
  GetCheckStates(Box, states);
  return states;
}

void SetCheckStates(QListWidget* Box, const QString& States, bool Default) {
  for (int i = 0; Box && i < Box->count(); ++i)
    SetItemChecked(Box->item(i), i < States.size() ? States[i] == '1' : Default);
}
