#pragma once

#include <QDialog>

#include <memory>

#include "messages/HorizontalLine.h"

namespace Ui {
class TdlgInsertHorzLine;
}

// "Insert Line": thickness 1-100 pixels, width 1-100 %, colour and style of
// the editor's horizontal line. Escape closes as Cancel.
class TdlgInsertHorzLine : public QDialog {
  Q_OBJECT
public:
  explicit TdlgInsertHorzLine(QWidget* Parent = nullptr);
  ~TdlgInsertHorzLine() override;

  // Shows the four values of Line (each brought into its control's range).
  void SetLine(const THorizontalLine& Line);
  THorizontalLine Line() const;
  // Opens the window over Parent (the active window when null); on OK Line
  // takes the four values and the result is true, otherwise Line is unchanged.
  static bool Execute(THorizontalLine& Line, QWidget* Parent = nullptr);

private:
  std::unique_ptr<Ui::TdlgInsertHorzLine> ui;
};
