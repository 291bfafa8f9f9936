/*
 * Lets the user set a vacation state and how it ends: after some days, on a date, or not
 * automatically. ShowVacationStatusDialog turns the stored flag and expiry into a TVacationChoice,
 * shows it, and turns the accepted choice back into the two values. The conversion functions take
 * the current day as a parameter and touch no widgets, while the dialog class only moves a choice
 * in and out of its controls. UpdateStates keeps the expiry controls enabled to match the radio
 * buttons, and accept relies on that state to know whether a date needs checking.
 */
#include "mainwindow/dlgVacationStatus.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/UserMessages.h"

namespace {

// Text reaches buttons alone. The if constexpr keeps setText from being compiled for types that
// lack it, such as QSpinBox and QGroupBox, which is why the group box gets its title separately.
template <class T>
T* Named(QWidget* Parent, const char* Name, const QString& Text = QString()) {
  auto* w = new T(Parent);
  w->setObjectName(QString::fromLatin1(Name));
  if constexpr (std::is_base_of_v<QAbstractButton, T>) w->setText(Text);
  return w;
}

// A hint label that selects its radio button when clicked.
QLabel* HintFor(QWidget* Parent, QRadioButton* Button, const QString& Text) {
  // The words are wrapped in a link so that a click emits linkActivated. Text goes into the markup
  // as it is, so it must not contain tags or a bare "<".
  auto* label = new QLabel(QStringLiteral("<a href=\"#\" style=\"color: gray; text-decoration: none\">%1</a>").arg(Text),
                           Parent);
  QObject::connect(label, &QLabel::linkActivated, Button, [Button] { Button->setChecked(true); });
  return label;
}

}  // namespace

// The constructor and VacationChoiceFor both go through here, so the spin box and the "days" case
// agree on the same number.
int VacationDaysSetting(int MaximumVacationDays) { return MaximumVacationDays <= 0 ? 90 : MaximumVacationDays; }

TVacationChoice VacationChoiceFor(bool OnVacation, TDateTime ExpiryDate, int MaxDays, const QDate& Today) {
  TVacationChoice c;
  c.OnVacation = OnVacation;
  // Days and Date are filled even when another case is chosen below, so the fields not in use
  // still hold sensible values. With MaxDays 0 and Today 1 June, Days is 90 and Date 30 August.
  c.Days = VacationDaysSetting(MaxDays);
  c.Date = Today.addDays(c.Days);
  if (!OnVacation) return c;
  // The time of day is dropped for counting days, but the test for a past expiry below compares
  // the full date and time.
  const QDate day = ExpiryDate > 0 ? DateOfDateTime(ExpiryDate) : QDate();
  if (!day.isValid() || ExpiryDate < CurrentDateTime()) {
    c.Expiry = vekNone;
  } else if (Today.daysTo(day) == c.Days) {
    c.Expiry = vekDays;
  } else {
    c.Expiry = vekDate;
    c.Date = day;
  }
  return c;
}

TDateTime VacationExpiryOf(const TVacationChoice& Choice, const QDate& Today) {
  switch (Choice.Expiry) {
    case vekDays: return EncodeDateTime(Today.addDays(Choice.Days));
    case vekDate: return EncodeDateTime(Choice.Date);
    // vekNone ends here. VacationChoiceFor reads 0 back as vekNone, so the choice survives being
    // stored.
    default: return 0;
  }
}

bool IsVacationChoiceValid(const TVacationChoice& Choice, const QDate& Today) {
  // The date matters for one combination alone, on vacation with a fixed end; any other choice
  // passes, whatever its Date holds.
  return !Choice.OnVacation || Choice.Expiry != vekDate || (Choice.Date.isValid() && Choice.Date > Today);
}

TdlgVacationStatus::TdlgVacationStatus(QWidget* Parent, int MaximumVacationDays) : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgVacationStatus"));
  setWindowTitle(QStringLiteral("Specify Vacation Status"));
  auto* layout = new QVBoxLayout(this);
  lblMessage = Named<QLabel>(this, "lblMessage");
  layout->addWidget(lblMessage);
  rdbVacationOff = Named<QRadioButton>(this, "rdbVacationOff", QStringLiteral("Available"));
  rdbVacationOn = Named<QRadioButton>(this, "rdbVacationOn", QStringLiteral("On Vacation"));
  auto* state = new QGridLayout;
  state->addWidget(rdbVacationOff, 0, 0);
  state->addWidget(HintFor(this, rdbVacationOff, QStringLiteral("(delivery is enabled)")), 0, 1);
  state->addWidget(rdbVacationOn, 1, 0);
  state->addWidget(HintFor(this, rdbVacationOn, QStringLiteral("(delivery is disabled)")), 1, 1);
  layout->addLayout(state);
  grpVacationExpiry = Named<QGroupBox>(this, "grpVacationExpiry");
  grpVacationExpiry->setTitle(QStringLiteral("Vacation Expiry"));
  auto* expiry = new QGridLayout(grpVacationExpiry);
  // Qt makes radio buttons exclusive among those with the same parent. These three belong to the
  // group box and the Available and On Vacation pair to the dialog, so the two sets switch
  // independently; moving one to another parent would break that.
  rdbVacationExpiryDays = Named<QRadioButton>(grpVacationExpiry, "rdbVacationExpiryDays", QStringLiteral("End vacation after"));
  spnExpiryDays = Named<QSpinBox>(grpVacationExpiry, "spnExpiryDays");
  // The spin box clamps what setValue gives it to 1 to 9999.
  spnExpiryDays->setRange(1, 9999);
  rdbVacationExpiryDate = Named<QRadioButton>(grpVacationExpiry, "rdbVacationExpiryDate", QStringLiteral("End vacation on"));
  dtExpiryDate = Named<QDateEdit>(grpVacationExpiry, "dtExpiryDate");
  dtExpiryDate->setCalendarPopup(true);
  dtExpiryDate->setDisplayFormat(ShortDateFormat());
  rdbVacationExpiryNone =
      Named<QRadioButton>(grpVacationExpiry, "rdbVacationExpiryNone", QStringLiteral("Do not automatically end vacation"));
  expiry->addWidget(rdbVacationExpiryDays, 0, 0);
  expiry->addWidget(spnExpiryDays, 0, 1);
  expiry->addWidget(new QLabel(QStringLiteral("days"), grpVacationExpiry), 0, 2);
  expiry->addWidget(rdbVacationExpiryDate, 1, 0);
  expiry->addWidget(dtExpiryDate, 1, 1, 1, 2);
  expiry->addWidget(rdbVacationExpiryNone, 2, 0, 1, 3);
  layout->addWidget(grpVacationExpiry);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = Named<QPushButton>(this, "btnOK", QStringLiteral("OK"));
  btnOK->setDefault(true);
  btnCancel = Named<QPushButton>(this, "btnCancel", QStringLiteral("Cancel"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Switching a pair fires toggled twice, once for each button; UpdateStates just recomputes from
  // the current state, so the repeat does no harm.
  for (QRadioButton* b : {rdbVacationOff, rdbVacationOn, rdbVacationExpiryDays, rdbVacationExpiryDate, rdbVacationExpiryNone})
    connect(b, &QRadioButton::toggled, this, [this] { UpdateStates(); });
  // Creation values: the longest vacation, as days and as a date.
  const int days = VacationDaysSetting(MaximumVacationDays);
  spnExpiryDays->setValue(days);
  dtExpiryDate->setDate(QDate::currentDate().addDays(days));
  rdbVacationOff->setChecked(true);
  rdbVacationExpiryDays->setChecked(true);
  UpdateStates();
}

void TdlgVacationStatus::SetMessage(const TSmtpAddress& Address, int MemberCount) {
  // The address is shown for exactly one member with an e-mail; otherwise the count appears with
  // the locale's digit grouping, 1200 as "1,200" in US English.
  if (MemberCount == 1 && !Address.Email.isEmpty())
    lblMessage->setText(QStringLiteral("Specify the vacation status for: ") + Address.Email);
  else
    lblMessage->setText(QStringLiteral("Specify the vacation status for the %1 selected members")
                            .arg(QLocale().toString(MemberCount)));
}

void TdlgVacationStatus::SetChoice(const TVacationChoice& Choice) {
  (Choice.OnVacation ? rdbVacationOn : rdbVacationOff)->setChecked(true);
  // For a member who is available the expiry controls keep the values from the constructor, ready
  // in case the user switches to On Vacation.
  if (Choice.OnVacation) {
    switch (Choice.Expiry) {
      case vekDays:
        rdbVacationExpiryDays->setChecked(true);
        spnExpiryDays->setValue(Choice.Days);
        break;
      case vekDate:
        rdbVacationExpiryDate->setChecked(true);
        dtExpiryDate->setDate(Choice.Date);
        break;
      default: rdbVacationExpiryNone->setChecked(true); break;
    }
  }
  UpdateStates();
}

TVacationChoice TdlgVacationStatus::Choice() const {
  TVacationChoice c;
  c.OnVacation = rdbVacationOn->isChecked();
  // Read without regard to OnVacation: the expiry fields are always filled, and the caller has to
  // check OnVacation before using them.
  c.Expiry = rdbVacationExpiryDays->isChecked() ? vekDays : rdbVacationExpiryDate->isChecked() ? vekDate : vekNone;
  c.Days = spnExpiryDays->value();
  c.Date = dtExpiryDate->date();
  return c;
}

void TdlgVacationStatus::UpdateStates() {
  const bool on = rdbVacationOn->isChecked();
  grpVacationExpiry->setEnabled(on);
  spnExpiryDays->setEnabled(on && rdbVacationExpiryDays->isChecked());
  dtExpiryDate->setEnabled(on && rdbVacationExpiryDate->isChecked());
}

void TdlgVacationStatus::accept() {
  // The date box is enabled only while On Vacation and "End vacation on" are both chosen, so an
  // unused date never blocks OK. The return keeps the dialog open for a correction.
  if (dtExpiryDate->isEnabled() && !IsVacationChoiceValid(Choice(), QDate::currentDate())) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("You have not specified a valid expiry date."),
                    TMessageButtons::OK, this);
    return;
  }
  QDialog::accept();
}

bool ShowVacationStatusDialog(QWidget* Parent, const TSmtpAddress& Address, int MemberCount, int MaximumVacationDays,
                              TDateTime& ExpiryDate, bool& OnVacation) {
  TdlgVacationStatus dialog(Parent, MaximumVacationDays);
  dialog.SetMessage(Address, MemberCount);
  // The same day is used to read the expiry and to write it back, so a dialog left open past
  // midnight and accepted unchanged still gives the day it was opened with.
  const QDate today = QDate::currentDate();
  dialog.SetChoice(VacationChoiceFor(OnVacation, ExpiryDate, MaximumVacationDays, today));
  if (dialog.exec() != QDialog::Accepted) return false;
  const TVacationChoice choice = dialog.Choice();
  OnVacation = choice.OnVacation;
  // VacationExpiryOf does not look at OnVacation, so the expiry of an available member is set to 0
  // here. After Cancel neither reference has been written.
  ExpiryDate = OnVacation ? VacationExpiryOf(choice, today) : 0;
  return true;
}
