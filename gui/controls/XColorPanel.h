#pragma once

#include <QColor>
#include <QFrame>

// A panel that always paints its own colour, whatever the desktop's style.
class TXColorPanel : public QFrame {
  Q_OBJECT
public:
  explicit TXColorPanel(QWidget* Parent = nullptr);
  QColor Color() const;
  void SetColor(const QColor& Value);
};
