#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The choices of the vacation status dialog.
enum TVacationExpiryKind { vekDays = 0, vekDate = 1, vekNone = 2 };
struct TVacationChoice {
  bool OnVacation = false;
  TVacationExpiryKind Expiry = vekDays;
  int Days = 90;
  QDate Date;
};

// The days of [Database] MaximumVacationDays, 90 when 0 or less.
int VacationDaysSetting(int MaximumVacationDays);
// The dialog's choice for a member's state: no expiry (0 or past) "none";
// exactly MaxDays whole days after Today "days"; any other day "date".
// Members not on vacation get the days choice with the creation values.
TVacationChoice VacationChoiceFor(bool OnVacation, TDateTime ExpiryDate, int MaxDays, const QDate& Today);
// The expiry of a choice: Today + Days, the chosen day, or 0.
TDateTime VacationExpiryOf(const TVacationChoice& Choice, const QDate& Today);
// A chosen end date must lie after Today.
bool IsVacationChoiceValid(const TVacationChoice& Choice, const QDate& Today);

// "Specify Vacation Status" for one or several members.
class TdlgVacationStatus : public QDialog {
  Q_OBJECT
public:
  TdlgVacationStatus(QWidget* Parent, int MaximumVacationDays);

  void SetMessage(const TSmtpAddress& Address, int MemberCount);
  void SetChoice(const TVacationChoice& Choice);
  TVacationChoice Choice() const;
  void accept() override;

private:
  void UpdateStates();

  QLabel* lblMessage;
  QRadioButton *rdbVacationOff, *rdbVacationOn, *rdbVacationExpiryDays, *rdbVacationExpiryDate,
      *rdbVacationExpiryNone;
  QGroupBox* grpVacationExpiry;
  QSpinBox* spnExpiryDays;
  QDateEdit* dtExpiryDate;
  QPushButton *btnOK, *btnCancel;
};

// True when the user pressed OK; then OnVacation and ExpiryDate (0: no
// automatic end) hold the choice.
bool ShowVacationStatusDialog(QWidget* Parent, const TSmtpAddress& Address, int MemberCount, int MaximumVacationDays,
                              TDateTime& ExpiryDate, bool& OnVacation);
