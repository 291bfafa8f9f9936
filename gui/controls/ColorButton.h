#pragma once

#include <QColor>
#include <QToolButton>

#include <functional>

class QMenu;

// A colour button: its face shows the chosen colour, its menu offers a grid
// of swatches, "None" and "Other Colors..." (the colour dialog), and no
// "Automatic" entry. No colour is an invalid QColor.
class TColorButton : public QToolButton {
  Q_OBJECT
public:
  explicit TColorButton(QWidget* Parent = nullptr);

  QColor Color() const { return fColor; }
  // Sets the colour without signalling.
  void SetColor(const QColor& Value);
  // The swatches of the menu, row by row.
  static const QList<QColor>& Swatches();
  // The "Other Colors..." dialog: given the current colour, the chosen one
  // (invalid when cancelled). Tests replace it; the default is the colour dialog.
  std::function<QColor(const QColor& Current)> OtherColorsDialog;

signals:
  // The user chose Color (invalid for "None").
  void ColorChanged(const QColor& Color);

private:
  void Choose(const QColor& Value);
  void UpdateFace();
  QMenu* fMenu;
  QColor fColor;
};
