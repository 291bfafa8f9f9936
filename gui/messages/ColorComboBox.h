#pragma once

#include <QColor>
#include <QComboBox>

#include <functional>

#include "messages/ColorComboColors.h"

class QColorDialog;

// A colour drop-down of sixteen named colours and a custom entry
// ("Custom...", or "..." without texts) that opens the colour dialog. Each
// item's text is the colour's identifier ("clRed"); the drawing shows a
// swatch and, with ShowText, the colour's name.
class TColorComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TColorComboBox(QWidget* Parent = nullptr);

  QColor ColorValue() const { return fState.ColorValue; }
  QString HTMLcolor() const { return fState.HTMLcolor; }
  void SetColorValue(const QColor& Color);
  void SetHTMLcolor(const QString& Value);
  bool ShowText() const { return fShowText; }
  void SetShowText(bool Value);
  // The file of the colour dialog's custom colours ('' for the defaults, not saved).
  QString ColorFile;
  // The colour dialog while it is open (else null).
  QColorDialog* ColorDlg = nullptr;
  // Runs on the dialog before it opens, for tests; the dialog runs modally.
  std::function<int(QColorDialog& Dialog)> RunColorDialog;

signals:
  // The user chose a colour (the change event).
  void ColorChanged(const QColor& Color);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  // An entry was chosen: the custom entry asks the colour dialog.
  void Change(int Index);
  void ShowState();
  TColorComboState fState;
  bool fShowText = true;
};
