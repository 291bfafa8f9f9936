#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TdlgEditText;
}

// "Edit Text": a message and a text box, with load and paste, and an
// optional "Override the default plain text body" box that, while clear,
// disables the text and its buttons.
class TdlgEditText : public QDialog {
  Q_OBJECT
public:
  explicit TdlgEditText(QWidget* Parent = nullptr);
  ~TdlgEditText() override;

  void SetMessage(const QString& Message);
  void SetText(const QString& Text, bool SelectAll);
  QString Text() const;
  // Shows the override box with State.
  void ShowOverride(bool State);
  bool Override() const;
  // Six button widths wide and three high.
  void MakeCompact();

private:
  void UpdateEnabled();

  std::unique_ptr<Ui::TdlgEditText> ui;
};

// Opens the dialog; on OK Text (and, with ShowOverride, Override) take the
// dialog's values and the result is true; Cancel changes nothing.
bool EditText(const QString& Caption, const QString& Message, QString& Text, bool ShowOverride, bool& Override,
              bool SelectAll, bool Compact);
// Without the override box, the caret at the start, full size.
bool EditText(const QString& Caption, const QString& Message, QString& Text);
// Without the override box, the text selected, compact.
bool EditTextCompact(const QString& Caption, const QString& Message, QString& Text);
