#pragma once

#include <QDialog>
#include <memory>

#include "foundation/DateRoutines.h"

namespace Ui {
class TdlgEditDate;
}

// "Edit Date": a date box and a month calendar. A valid date typed in the
// box moves the calendar to it; a click on the calendar writes the date in
// the short date format into the box.
class TdlgEditDate : public QDialog {
  Q_OBJECT
public:
  explicit TdlgEditDate(QWidget* Parent = nullptr);
  ~TdlgEditDate() override;

  void SetMessage(const QString& Message);
  void SetDateText(const QString& Text);
  QString DateText() const;

private:
  std::unique_ptr<Ui::TdlgEditDate> ui;
};

// The date of a short-date text; an invalid QDate when it is none.
QDate ParseShortDate(const QString& Text);

// Opens the dialog with DateText; on OK DateText takes the box's text.
bool EditDate(const QString& Caption, const QString& Message, QString& DateText);
// EditDate starting with Date (today when it is not positive); on OK with a
// valid date Date takes it and the result is true.
bool EditDateValue(const QString& Caption, const QString& Message, TDateTime& Date);
