#include "mainwindow/TaskProgramServices.h"

#include "mainwindow/MailClientOutbox.h"

#include <QPointer>

#include "gui/dialogs/dlgProcessingErrors.h"
#include "gui/tasks/TaskWindowInstall.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/SendWindowsProgramServices.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "memberdb/AddressValidation.h"
#include "sending/ses/SendDelayHook.h"
#include "tasks/BatchRunServices.h"
#include "tasks/RecipientFileSource.h"
#include "tasks/SendListExclusions.h"
#include "tasks/SendTaskRun.h"
#include "tasks/SendTaskStart.h"
#include "tasks/StaggerWait.h"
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
  void SetActiveSendingTaskID(int TaskID) override {
    if (gWindow) gWindow->SetActiveSendingTaskID(TaskID);
  }
  bool SendTasksFIFO() const override { return !Records() || Records()->Delivery.SendTasksFIFO; }
  int CheckStopConditionsFrequency() const override {
    return Records() ? Records()->Delivery.CheckStopConditionsFrequency : 7;
  }
  int DisplaySendingSummary() const override { return Records() ? Records()->Delivery.DisplaySendingSummary : 2; }
  QString EmailSendingSummary() const override {
    return Records() ? Records()->Delivery.EmailSendingSummary : QString();
  }
  int SendEmailsOrder() const override { return Records() ? Records()->Delivery.SendEmailsOrder : 0; }
  bool UseOutlookTextureBackgrounds() const override {
    return Records() && Records()->Delivery.UseOutlookTextureBackgrounds;
  }
  bool ExcludeMembersWithoutPostal() const override {
    return !Records() || Records()->Exclusions.ExcludeMembersWithoutPostal;
  }
  bool AddMemberMessagesToMembersHistory() const override {
    return Records() && Records()->MemberSending.AddMemberMessagesToMembersHistory;
  }
};

// One batch of a task through the program's sending module, with the
// window's part of the batch services.
bool RunTaskBatch(int TaskIndex, bool ShowMessages) {
  TMailingListDataModule* dm = dmML();
  if (!gWindow || !dm || !dm->DatabaseOpen() || !dm->MemberDatabase()) return false;
  TdmMailSend* mail = CreatedmMailSend(*gWindow);
  if (!mail) return false;
  TBatchServices services = TaskBatchServices();
  QPointer<Tfrmmain> window = gWindow;
  services.IsMinimizedOrInTray = [window] { return window && window->IsMinimizedOrInTray(); };
  services.OutlookDeliverNow = [] { MailClientSendAndReceive(); };
  TSendTaskRun run(*dm->MemberDatabase(), *mail, std::move(services));
  return run.SendBatchMessageTask(TaskIndex, ShowMessages);
}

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
  SetSendBatchMessageTaskHook(RunTaskBatch);
  // The window's Start Sending Task stands on the task's row when it asks.
  MainWindowHooks().StartSendingTask = [](int) {
    TMailingListDataModule* dm = dmML();
    TdmML* db = dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
    return db && StartCurrentSendingTask(*db, false, false, true);
  };
  InstallTaskServices();
  InstallTaskWindowServices();
  SetDelaySendingOfNextMessageHook(StaggerDelaySendingOfNextMessage);
  InstallSendWindowsProgramServices(Window);
}
