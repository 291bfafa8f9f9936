/*
 * Joins an optional check box to a date-time editor so that together they express a date or no
 * date. Edits check the box through the dateTimeChanged signal, SetDateTime checks or clears it
 * directly, and Checked reads true whenever the box is not in use.
 */
#include "gui/controls/FixedDateTimePicker.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>

TDateTimePicker::TDateTimePicker(QWidget* Parent)
    : QWidget(Parent), fBox(new QCheckBox(this)), fEdit(new QDateTimeEdit(QDateTime::currentDateTime(), this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(fBox);
  layout->addWidget(fEdit, 1);
  fBox->setVisible(false);
  fEdit->setCalendarPopup(true);
  connect(fEdit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& v) {
    if (fShowCheckbox) fBox->setChecked(v.isValid());
  });
}

void TDateTimePicker::SetShowCheckbox(bool Value) {
  fShowCheckbox = Value;
  fBox->setVisible(Value);
}

bool TDateTimePicker::Checked() const { return !fShowCheckbox || fBox->isChecked(); }
void TDateTimePicker::SetChecked(bool Value) { fBox->setChecked(Value); }
QDateTime TDateTimePicker::DateTime() const { return fEdit->dateTime(); }

void TDateTimePicker::SetDateTime(const QDateTime& Value) {
  if (!Value.isValid()) {
    if (fShowCheckbox) fBox->setChecked(false);
    return;
  }
  fEdit->setDateTime(Value);
  // The signal fires only for a different value, so setting the date already shown has to check
  // the box here.
  if (fShowCheckbox) fBox->setChecked(true);
}
