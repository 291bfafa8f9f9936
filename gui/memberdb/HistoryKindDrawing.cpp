#include "gui/memberdb/HistoryKindDrawing.h"

#include <QComboBox>
#include <QPainter>
#include <QStringList>

#include "gui/controls/ImageList.h"
#include "gui/controls/OwnerDrawRoutines.h"

void DrawHistoryKindItem(QComboBox* Combo, int Index, const QRect& Rect, QPainter* Canvas, const TImageList* Images,
                         bool Selected) {
  if (!Combo || !Canvas || Index < 0 || Index >= Combo->count()) return;
  const QStringList Parts = Combo->itemText(Index).split(u'~');
  const QString Caption = Parts.value(1);
  if (Parts.value(2).contains(u'>')) {
    const QPalette& Palette = Combo->palette();
    Canvas->save();
    Canvas->fillRect(Rect, Palette.color(Selected ? QPalette::Highlight : QPalette::Base));
    QFont Bold = Combo->font();
    Bold.setBold(true);
    Canvas->setFont(Bold);
    Canvas->setPen(Palette.color(Selected ? QPalette::HighlightedText : QPalette::Text));
    Canvas->drawText(Rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Caption);
    Canvas->restore();
    return;
  }
  bool Number = false;
  int Icon = Parts.value(0).toInt(&Number);
  if (!Number || Caption.isEmpty()) Icon = -1;
  DrawListItem(Combo, Canvas, Rect, Caption, Icon >= 0 ? Images : nullptr, Icon, Selected);
}
