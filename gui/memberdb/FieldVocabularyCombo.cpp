/*
 * Rebuilds a combo's entries from the field list while keeping the user's selection where
 * possible.
 */
#include "gui/memberdb/FieldVocabularyCombo.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>

#include "memberdb/FieldVocabulary.h"

void FillComboWithFieldList(TdmML& DM, QComboBox& Combo, unsigned Options, const QString& Category,
                            const QSet<int>& Excluded, bool TitleIsCommon) {
  const int oldIndex = Combo.currentIndex();
  const QString oldText = Combo.currentText();
  QStringList items;
  // A category appends to the entries the combo holds.
  if (!Category.isEmpty())
    for (int i = 0; i < Combo.count(); ++i) items << Combo.itemText(i);
  FillFieldList(DM, items, Options, Category, Excluded, TitleIsCommon);
  {
    // Clearing and refilling would otherwise signal selection changes for passing states; the
    // block ends before the selection is restored, so that change is signalled.
    const QSignalBlocker blocker(&Combo);
    Combo.clear();
    Combo.addItems(items);
  }
  if (items.isEmpty() || oldIndex < 1) return;
  const int found = int(items.indexOf(oldText));
  // With old index 5, a vanished text and 4 entries left, index 3 is selected.
  Combo.setCurrentIndex(found >= 0 ? found : std::min(oldIndex, int(items.size()) - 1));
}
