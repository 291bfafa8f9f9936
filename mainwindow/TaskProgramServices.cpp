#include "mainwindow/TaskProgramServices.h"

#include <QPointer>

#include "dialogs/dlgProcessingErrors.h"
#include "memberdb/AddressValidation.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "tasks/RecipientFileSource.h"
#include "tasks/SendListExclusions.h"
#include "tasks/TaskInstall.h"
#include "tasks/TaskServices.h"

namespace {

QPointer<Tfrmmain> gWindow;

const TSettingsRecords* Records() { return gWindow ? &gWindow->Settings().Records() : nullptr; }

class TWindowTaskServices : public TTaskServices {
public:
  int MaxSendAttempts() const override { return Records() ? Records()->Delivery.MaxSendAttempts : 3; }
  int MinutesDelayBetweenAutomatedResendAttempts() const override {
    return Records() ? Records()->Delivery.MinutesDelayBetweenAutomatedResendAttempts : 5;
  }
  int MessageRecipientCount() const override { return Records() ? Records()->Delivery.MessageRecipientCount : 49; }
  bool AllowDuplicateEmailAddresses() const override {
    return Records() && Records()->Database.AllowDuplicateEmailAddresses;
  }
  bool SendToDuplicateEmailAddresses() const override {
    return Records() && Records()->Database.SendToDuplicateEmailAddresses;
  }
  bool ExcludeUndeliverableWithUnsubscribers() const override {
    return !Records() || Records()->Exclusions.ExcludeUndeliverableWithUnsubscribers;
  }
  QString NeverSendDomainsList() const override {
    return Records() ? Records()->GeneralSending.NeverSendDomains_List : QString();
  }
  int ActiveSendingTaskID() const override { return gWindow ? gWindow->GetActiveSendingTaskID() : 0; }
};

TWindowTaskServices gTaskServices;

}  // namespace

void InstallTaskProgramServices(Tfrmmain& Window) {
  gWindow = &Window;
  SetTaskServices(&gTaskServices);
  SetRecipientFailureSummaryHook([](const QString& Heading, QStringList& Failures) {
    return ShowProcessingSummary(Heading, Failures, true, false);
  });
  SetOwnDomainBlockHook([](const QString& Email) {
    const TSettingsRecords* records = Records();
    return records && TAddressValidation(nullptr, AddressValidationSettingsOf(*records)).IsVantrelAddress(Email);
  });
  InstallTaskServices();
}
