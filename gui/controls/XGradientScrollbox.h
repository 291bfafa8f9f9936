#pragma once

#include <QColor>
#include <QPixmap>
#include <QScrollArea>

// A scroll box whose background is a tiled picture that scrolls with the
// content, or a top-to-bottom gradient from its colour to GradientColor.
class TXGradientScrollbox : public QScrollArea {
  Q_OBJECT
public:
  explicit TXGradientScrollbox(QWidget* Parent = nullptr);
  const QPixmap& BackBitmap() const { return fBack; }
  void SetBackBitmap(const QPixmap& Value);
  QColor Color() const { return fColor; }
  void SetColor(const QColor& Value);
  QColor GradientColor() const { return fGradient; }
  void SetGradientColor(const QColor& Value);
  // Where the first tile starts: minus the scroll positions modulo the
  // picture's size.
  QPoint TileOrigin() const;

protected:
  bool viewportEvent(QEvent* Event) override;

private:
  QPixmap fBack;
  QColor fColor;
  QColor fGradient = QColor(128, 128, 128);
};
