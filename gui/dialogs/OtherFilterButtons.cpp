/*
 * Looks up the texts of a filter index and writes them to the two buttons, either of which may be
 * null when a window has only the other.
 */
#include "gui/dialogs/OtherFilterButtons.h"

#include <QAbstractButton>

#include "dialogs/CustomFilters.h"

void SetOtherFilterButtons(int Index, QAbstractButton* SelectedButton, QAbstractButton* AllButton) {
  TOtherFilterButtonTexts texts;
  if (!GetOtherFilterButtonTexts(Index, texts)) return;
  if (SelectedButton) {
    if (texts.SelectedShown) {
      SelectedButton->setText(texts.SelectedCaption);
      SelectedButton->setToolTip(texts.SelectedHint);
    } else {
      SelectedButton->hide();
    }
  }
  if (AllButton) {
    AllButton->setText(texts.AllCaption);
    AllButton->setToolTip(texts.AllHint);
  }
}

