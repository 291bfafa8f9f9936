#pragma once

#include <QLabel>

#include <functional>

// A label that opens its Link (a web or mail address) when clicked.
class TLinkLabel : public QLabel {
  Q_OBJECT
public:
  explicit TLinkLabel(QWidget* Parent = nullptr);
  QString Link() const { return fLink; }
  // Also the hint.
  void SetLink(const QString& Value);
  std::function<void(QObject* Sender)> OnClick;
  // Opens the link with the hourglass shown (nothing for an empty link),
  // then runs OnClick.
  void Click();

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  QString fLink;
};
