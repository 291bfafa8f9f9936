/*
 * Fills the alphabet bar with its buttons and searches a grid for a clicked character, which
 * travels as the button's integer tag.
 */
#include "mainwindow/AlphabetBar.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "gui/controls/DataGrid.h"
#include "gui/controls/GridRoutines.h"
#include "mainwindow/CustomFilterRules.h"

void BuildAlphabetButtons(QWidget* Bar, double Scale, const std::function<void(int Tag)>& OnClick) {
  // The button btnAlpha123 marks a bar already built, so a repeated call adds nothing, not even
  // for a new Scale.
  if (!Bar || Bar->findChild<QToolButton*>(QStringLiteral("btnAlpha123"))) return;
  Bar->setUpdatesEnabled(false);
  auto* layout = qobject_cast<QVBoxLayout*>(Bar->layout());
  if (!layout) {
    // A widget holds one layout at a time, so one of another kind must go before the new one is
    // installed.
    delete Bar->layout();
    layout = new QVBoxLayout(Bar);
  }
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const TAlphabetBarItem& item : AlphabetBarItems(Scale)) {
    if (item.Separator) {
      auto* gap = new QWidget(Bar);
      gap->setObjectName(item.Name);
      gap->setFixedSize(item.Size);
      layout->addWidget(gap, 0, Qt::AlignHCenter);
      continue;
    }
    auto* button = new QToolButton(Bar);
    button->setObjectName(item.Name);
    button->setText(item.Text);
    button->setToolTip(item.Hint);
    button->setProperty("Tag", item.Tag);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setFixedSize(item.Size);
    const int tag = item.Tag;
    QObject::connect(button, &QToolButton::clicked, Bar, [OnClick, tag] {
      if (OnClick) OnClick(tag);
    });
    layout->addWidget(button, 0, Qt::AlignHCenter);
  }
  layout->addStretch(1);
  Bar->setFixedWidth(AlphabetBarWidth(Scale));
  Bar->setUpdatesEnabled(true);
}

bool AlphabetSearch(TXDataGrid* Grid, int Tag, const QString& Field) {
  if (!Grid) return false;
  // Each click searches its own character, however soon after the last.
  ResetGridIncrementalSearch();
  const bool found = GridIncrementalSearch(Grid, Tag, 0, Field, Field);
  // Clears the search text again so that later typing in the grid does not continue from this
  // character.
  ResetGridIncrementalSearch();
  return found;
}
