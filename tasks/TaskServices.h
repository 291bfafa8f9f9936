#pragma once

#include <QString>

// What the sending-task code needs of the settings and of the main window.
// The main window installs a descendant at start-up; every default here is
// the setting's own default and "no task is sending, no pause for activity".
class TTaskServices {
public:
  virtual ~TTaskServices() = default;

  // [Sending] MaxSendAttempts, MinutesDelayBetweenAutomatedResendAttempts
  // and MessageRecipientCount.
  virtual int MaxSendAttempts() const { return 3; }
  virtual int MinutesDelayBetweenAutomatedResendAttempts() const { return 5; }
  virtual int MessageRecipientCount() const { return 49; }
  // [Database] AllowDuplicateEmailAddresses and SendToDuplicateEmailAddresses.
  virtual bool AllowDuplicateEmailAddresses() const { return false; }
  virtual bool SendToDuplicateEmailAddresses() const { return false; }
  // ExcludeUndeliverableWithUnsubscribers of the sending exclusions.
  virtual bool ExcludeUndeliverableWithUnsubscribers() const { return true; }
  // NeverSendDomains_List: a comma list of addresses and "*@domain" entries.
  virtual QString NeverSendDomainsList() const { return QString(); }
  // The ID of the task being sent (0 none), which a task run sets.
  virtual int ActiveSendingTaskID() const { return 0; }
  virtual void SetActiveSendingTaskID(int /*TaskID*/) {}
  // [Sending] SendTasksFIFO, CheckStopConditionsFrequency (days),
  // DisplaySendingSummary, EmailSendingSummary, SendEmailsOrder and
  // UseOutlookTextureBackgrounds.
  virtual bool SendTasksFIFO() const { return true; }
  virtual int CheckStopConditionsFrequency() const { return 7; }
  virtual int DisplaySendingSummary() const { return 2; }
  virtual QString EmailSendingSummary() const { return QString(); }
  virtual int SendEmailsOrder() const { return 0; }
  virtual bool UseOutlookTextureBackgrounds() const { return false; }
  // The sending exclusion ExcludeMembersWithoutPostal; [Member_Sending]
  // AddMemberMessagesToMembersHistory.
  virtual bool ExcludeMembersWithoutPostal() const { return true; }
  virtual bool AddMemberMessagesToMembersHistory() const { return false; }
  // The main window's pause after user activity is running.
  virtual bool WaitingForInactivity() const { return false; }
};

// Installs the services (not owned); nullptr restores the defaults.
void SetTaskServices(TTaskServices* Services);
TTaskServices& TaskServices();
