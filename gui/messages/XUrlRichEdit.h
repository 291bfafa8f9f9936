#pragma once

#include <QTextEdit>

#include <functional>

class TUrlHighlighter;

// The plain-text editor of messages: marks web and mail addresses as links
// while the user types, reports a press of the left button on one, opens
// it when nobody handles the click and the control is read-only (http,
// https and mailto only), and shows its text zoomed.
class TXUrlRichEdit : public QTextEdit {
  Q_OBJECT
public:
  using TRichEditUrlClickEvent = std::function<void(QObject* Sender, const QString& sUrlText)>;

  explicit TXUrlRichEdit(QWidget* Parent = nullptr);
  ~TXUrlRichEdit() override;

  bool UrlDetect() const { return fUrlDetect; }
  // Marks the addresses again, or takes the marks away.
  void SetUrlDetect(bool Value);
  int Zoom() const { return fZoom; }
  // Applies Value percent of the base font size at once; the same value again does nothing.
  void SetZoom(int Value);
  // How often a zoom reached the display (for its callers' checks).
  int ZoomChanges() const { return fZoomChanges; }

  TRichEditUrlClickEvent OnUrlClick;
  // The handler when one is set; else, read-only, the address is opened.
  void UrlClick(const QString& Url);
  // The address at viewport point At, or "".
  QString UrlAt(const QPoint& At) const;

signals:
  // A clicked address that is not opened, and why.
  void StatusMessage(const QString& Text);

protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;

private:
  void ShowStatus(const QString& Text);

  bool fUrlDetect = true;
  int fZoom = 100;
  int fZoomChanges = 0;
  qreal fBasePointSize;  // the font size at 100 percent
  TUrlHighlighter* fHighlighter;
};
