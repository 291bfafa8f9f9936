#pragma once

#include <QColor>
#include <QToolButton>

// A button that shows a colour and offers a drop-down palette and the full
// colour dialog ("More Colors...").
class TColorChoiceButton : public QToolButton {
  Q_OBJECT
public:
  explicit TColorChoiceButton(QWidget* Parent = nullptr);
  QColor Color() const { return fColor; }
  void SetColor(const QColor& Value);

signals:
  void ColorChanged(const QColor& Color);

private:
  void ShowSwatch();
  QColor fColor = Qt::black;
};
