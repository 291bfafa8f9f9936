#pragma once

#include <QWidget>

class QTextEdit;

// Paints the fold mark on each page of a letter over the editor's text;
// clicks pass through to the editor.
class TFoldMarkOverlay : public QWidget {
  Q_OBJECT
public:
  explicit TFoldMarkOverlay(QTextEdit* Editor);

protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QTextEdit* fEditor;
};
