#pragma once

#include <QColor>
#include <QFrame>

// A white group frame with rounded corners outlined in BorderColor.
class TXFixedGroupBox : public QFrame {
  Q_OBJECT
public:
  explicit TXFixedGroupBox(QWidget* Parent = nullptr);
  QColor BorderColor() const { return fBorder; }
  void SetBorderColor(const QColor& Value);
  QColor Color() const { return fColor; }
  void SetColor(const QColor& Value);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  QColor fBorder;
  QColor fColor = Qt::white;
};
