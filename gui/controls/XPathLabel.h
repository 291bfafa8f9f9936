#pragma once

#include <QLabel>

// A label that shortens its text to its width: as a path (leading folders
// become "...") or, with TruncateOnly, by cutting the end and adding "...".
class TXPathLabel : public QLabel {
  Q_OBJECT
public:
  explicit TXPathLabel(QWidget* Parent = nullptr);
  bool TruncateOnly() const { return fTruncateOnly; }
  void SetTruncateOnly(bool Value);
  // The text as it is drawn at the present width.
  QString ShownText() const;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  bool fTruncateOnly = false;
};
