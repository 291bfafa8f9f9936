#pragma once

#include <functional>

#include "mainwindow/MemberPropertyAccess.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;
class TDateTimePicker;

// The controls of the window layout that hold member properties.
struct TMemberEditControls {
  QLineEdit *edtEmail = nullptr, *edtFullName = nullptr, *edtFirstName = nullptr, *edtLastName = nullptr,
            *edtCompany = nullptr, *edtCity = nullptr, *edtState = nullptr, *edtZIP = nullptr, *edtPhone = nullptr,
            *edtMobile = nullptr, *edtFax = nullptr, *edtUserID = nullptr, *edtGroups = nullptr;
  QComboBox *cmbTitle = nullptr, *cmbCountry = nullptr, *cmbSex = nullptr, *cmbLanguage = nullptr;
  QPlainTextEdit *edtAddress = nullptr, *memComments = nullptr;
  TDateTimePicker* dtsBirthday = nullptr;
  QLabel *lblJoinDate = nullptr, *lblActivity = nullptr, *lblAdminSent = nullptr, *lblUserRead = nullptr,
         *lblResponses = nullptr, *lblUserSent = nullptr, *lblUserSentCap = nullptr, *lblLastBounce = nullptr;
  QCheckBox *chkVacation = nullptr, *chkSendingRights = nullptr, *chkSendAcknowledgement = nullptr,
            *chkSendWelcomeMessage = nullptr;
  QSpinBox* spnBounceCount = nullptr;
  QLabel *imgStar1 = nullptr, *imgStar2 = nullptr, *imgStar3 = nullptr, *imgAdmin = nullptr;
  // Restacks the status icons after one was shown or hidden.
  std::function<void()> ArrangeStatusIcons;
};

// The properties in the window layout: each in its control, the computed
// ones from the record.
class TWindowPropertyAccess : public TMemberPropertyAccess {
public:
  // Both must outlive the access layer; every control is set.
  TWindowPropertyAccess(const TMemberEditControls& Controls, const TMemberPropertyContext& Context)
      : c(Controls), fContext(Context) {}

  QString GetTextProperty(int N) override;
  void SetTextProperty(int N, const QString& Text) override;
  bool GetBoolProperty(int N) override;
  void SetBoolProperty(int N, bool Value) override;
  TDateTime GetDateProperty(int N) override;
  void SetDateProperty(int N, TDateTime Value) override;
  int GetIntProperty(int N) override;
  void SetIntProperty(int N, int Value) override;

private:
  // The text control of a plain text property; null for the others.
  QWidget* TextControl(int N) const;
  bool VacationShown() const;
  void Arrange() const;

  const TMemberEditControls& c;
  const TMemberPropertyContext& fContext;
};
