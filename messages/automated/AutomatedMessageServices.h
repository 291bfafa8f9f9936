#pragma once

#include <QString>

#include "foundation/ProgramSettings.h"
#include "memberdb/AddressValidation.h"

class TdmML;

// The settings the automated-message templates and senders read, copied from
// the program's settings at each call.
struct TAutomatedMessageSettings {
  TAutomatedMessages Automated;
  TDoubleOptInSettings OptIn;
  QString NeverSendDomains_Automated;  // [Sending]: addresses and "*@domain" items
  bool ReminderLogging = false;        // [Sending] ReminderLogging
  bool AlwaysReadPersonalizationFieldsFromDB = false;
  QString PersonalizationCustomDateFormat;
  QString PersonalizationCustomDateCurrentYearText;
  TAddressValidationSettings AddressRules;
};

// What the templates and senders need of the running program. The main
// window installs a descendant; the defaults answer as if nothing were set
// up: no database, the settings' defaults, nothing switched off.
class TAutomatedMessageServices {
public:
  virtual ~TAutomatedMessageServices() = default;

  // The data module of the open database; nullptr while none is open.
  virtual TdmML* Database() { return nullptr; }
  virtual TAutomatedMessageSettings Settings() { return {}; }
  // Switches SubAcknowledgement and UnsubAcknowledgement off in the program's
  // settings (written with their next save).
  virtual void SwitchAcknowledgementsOff() {}
  // The folder of the program's own files ("Localize.txt", "Template.html"),
  // with trailing "/".
  virtual QString ProgramFolder();
  // The character set after the sending module's rule, the module made
  // first when missing (default: as given).
  virtual QString CheckCharSetValid(const QString& CharSet) { return CharSet; }
  // The recipient is a remote-administration address for Groups.
  virtual bool IsRemoteAdminAddress(const QString& /*Email*/, const QString& /*Groups*/) { return false; }
  // The subscription record text of the member with the address for Groups.
  virtual QString SubscriptionInformationText(const QString& /*Email*/, const QString& /*Groups*/) { return {}; }
};

// Installs the services (not owned); nullptr restores the defaults.
void SetAutomatedMessageServices(TAutomatedMessageServices* Services);
TAutomatedMessageServices& AutomatedMessageServices();
