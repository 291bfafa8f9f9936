#pragma once

#include <QLineEdit>

#include <functional>

class QToolButton;

// A single-line integer edit with up and down arrows: a clamped Value, a
// step, and an optional text shown for 0 (ZeroText) with an event that
// supplies the value to step to from it.
class TXSpinEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TXSpinEdit(QWidget* Parent = nullptr);

  // 0 for the zero text (case ignored); else the text as a number, MinValue
  // when it is not one.
  int Value() const;
  // Clamped to MinValue..MaxValue unless the two are equal.
  void SetValue(int Value);
  int MinValue = 0;
  int MaxValue = 0;
  int Increment = 1;
  QString ZeroText() const { return fZeroText; }
  void SetZeroText(const QString& Value);
  bool EditorEnabled = true;
  bool AutoSelect = true;
  // May replace the value proposed when stepping from the zero text.
  std::function<void(QObject* Sender, int& Value)> OnGetDefaultValue;

  virtual bool IsValidChar(QChar Key) const;
  virtual void UpClick();
  virtual void DownClick();
  QToolButton* UpButton() const { return fUp; }
  QToolButton* DownButton() const { return fDown; }

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  void ArrowStep(bool Up);
  int Clamped(int Value) const;

  QString fZeroText;
  QToolButton* fUp;
  QToolButton* fDown;
};
