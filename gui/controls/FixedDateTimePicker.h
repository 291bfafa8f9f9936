#pragma once

#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

// A date-time picker with an optional check box that is kept in step: the
// box is checked whenever a date is set and cleared when none is.
class TDateTimePicker : public QWidget {
  Q_OBJECT
public:
  explicit TDateTimePicker(QWidget* Parent = nullptr);
  bool ShowCheckbox() const { return fShowCheckbox; }
  void SetShowCheckbox(bool Value);
  bool Checked() const;
  void SetChecked(bool Value);
  QDateTime DateTime() const;
  // An invalid value means no date: the box is cleared.
  void SetDateTime(const QDateTime& Value);
  QDateTimeEdit* Edit() const { return fEdit; }

private:
  QCheckBox* fBox;
  QDateTimeEdit* fEdit;
  bool fShowCheckbox = false;
};
