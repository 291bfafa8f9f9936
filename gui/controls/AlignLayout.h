#pragma once

#include <QLayout>
#include <QList>

class QWidget;

// Alignment of a control to a side of its parent, as forms lay out panes.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The alignment of a widget (alNone when it has none).
TAlign ControlAlign(const QWidget* Control);
void SetControlAlign(QWidget* Control, TAlign Align);

// Lays its widgets out by their alignment, in the order added: each top,
// bottom, left or right widget keeps its height or width against that side
// of the space left, and client widgets fill what remains. Hidden widgets
// take no room.
class TAlignLayout : public QLayout {
public:
  explicit TAlignLayout(QWidget* Parent = nullptr);
  ~TAlignLayout() override;

  // Adds Control with Align.
  void AddControl(QWidget* Control, TAlign Align);

  void addItem(QLayoutItem* Item) override;
  QLayoutItem* itemAt(int Index) const override;
  QLayoutItem* takeAt(int Index) override;
  int count() const override { return int(fItems.size()); }
  QSize sizeHint() const override;
  void setGeometry(const QRect& Rect) override;

private:
  QList<QLayoutItem*> fItems;
};
