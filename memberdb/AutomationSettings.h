#pragma once

#include <QString>

// The settings the birthday, reminder and vacation routines read. The main
// window installs a descendant that answers from its loaded settings; the
// defaults here are the settings' own first-start values.
class TAutomationSettings {
public:
  virtual ~TAutomationSettings() = default;

  // [AutoProcessing] SendBirthdayGreetings.
  virtual bool SendBirthdayGreetings() const { return false; }
  // [MessageChecking] SendReminderFrequency; SetSendReminderFrequency
  // stores a repaired value.
  virtual int SendReminderFrequency() const { return 12; }
  virtual void SetSendReminderFrequency(int /*Value*/) {}
  // [MessageChecking] SendReminderForUnassignedGroups and
  // SendWelcomeMessageForUnassignedGroups.
  virtual bool SendReminderForUnassignedGroups() const { return false; }
  virtual bool SendWelcomeMessageForUnassignedGroups() const { return false; }
  // [Database] MaximumVacationDays, [AutoProcessing] VacationAcknowledgement
  // and the acknowledgement language.
  virtual int MaximumVacationDays() const { return 90; }
  virtual bool VacationAcknowledgement() const { return false; }
  virtual QString AckLanguage() const { return QString(); }
};

// Installs the settings (not owned); nullptr restores the defaults.
void SetAutomationSettings(TAutomationSettings* Settings);
TAutomationSettings& AutomationSettings();
