#include "mainwindow/DailyTaskServices.h"

#include <QPointer>

#include "foundation/DebugLogHook.h"
#include "mainwindow/AutomationServices.h"
#include "mainwindow/DailyTaskHooks.h"
#include "mainwindow/DailyTasks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanels.h"
#include "mainwindow/frmmain.h"
#include "memberdb/AutomationSettings.h"
#include "memberdb/BirthdayGreetings.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/PendingRequestServices.h"
#include "memberdb/Reminders.h"

namespace {

QPointer<Tfrmmain> gWindow;

const TSettingsRecords* Records() { return gWindow ? &gWindow->Settings().Records() : nullptr; }

// The birthday, reminder and vacation settings of the window.
class TWindowAutomationSettings : public TAutomationSettings {
public:
  bool SendBirthdayGreetings() const override { return Records() && Records()->Automated.SendBirthdayGreetings; }
  int SendReminderFrequency() const override { return Records() ? Records()->Automated.SendReminderFrequency : 12; }
  void SetSendReminderFrequency(int Value) override {
    if (gWindow) gWindow->Settings().Records().Automated.SendReminderFrequency = Value;
  }
  bool SendReminderForUnassignedGroups() const override {
    return Records() && Records()->Automated.SendReminderForUnassignedGroups;
  }
  bool SendWelcomeMessageForUnassignedGroups() const override {
    return Records() && Records()->Automated.SendWelcomeMessageForUnassignedGroups;
  }
  int MaximumVacationDays() const override { return Records() ? Records()->Flags.MaximumVacationDays : 90; }
  bool VacationAcknowledgement() const override { return Records() && Records()->Automated.VacationAcknowledgement; }
  QString AckLanguage() const override { return Records() ? Records()->Automated.AckLanguage : QString(); }
};

TWindowAutomationSettings gSettings;

void RefreshPanel(TSidePanel* Panel) {
  if (Panel && Panel->Content().Refresh) Panel->Content().Refresh();
}

class TProgramDailyTaskSteps : public TDailyTaskSteps {
public:
  TProgramDailyTaskSteps(Tfrmmain& Window, TdmML& DM) : fWindow(Window), fDM(DM) {}

  void RefreshGroupInformationCache() override { ::RefreshGroupInformationCache(GroupInformationCache()); }
  bool SendBirthdayGreetings(TDateTime FromDate, TDateTime ToDate) override {
    return ::SendBirthdayGreetings(fDM, FromDate, ToDate);
  }
  void SendReminderMessages() override { ::SendReminderMessages(fDM); }
  bool ProcessOldDoubleOptRequests() override { return ::ProcessOldDoubleOptRequests(); }
  bool ProcessExpiredVacations() override { return ::ProcessExpiredVacations(); }
  bool ConfirmAutomatedAction(const QString& Text) override { return fWindow.ConfirmAutomatedAction(Text); }
  bool RunOutlookSync(int Kind) override { return RunMailClientSync(Kind); }
  bool AutoImportBlockingFile(const QString& FileName) override { return ::AutoImportBlockingFile(FileName); }
  bool OptimizeDatabaseAutomatically() override { return ::OptimizeDatabaseAutomatically(); }
  bool BackUpMailingList() override { return RunBackUpMailingList(false, true, false); }
  void SetAutomatedMessagesQueued() override { fWindow.SetAutomatedMessagesQueued(true); }
  void RefreshGrids() override {
    RefreshPanel(fWindow.SidePanels().SendingTasksPanel());
    RefreshPanel(fWindow.SidePanels().HistoryLogsPanel());
  }

private:
  Tfrmmain& fWindow;
  TdmML& fDM;
};

void PerformDailyTasks(Tfrmmain& Window, bool Closing, bool Force) {
  TMailingListDataModule* dm = dmML();
  TdmML* db = dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
  if (!db) {
    AddToDebugLog(QStringLiteral("PerformDailyTasks"), QStringLiteral("No DB"));
    return;
  }
  TProgramDailyTaskSteps steps(Window, *db);
  TDailyTasks(Window.Settings().Records(), steps).PerformDailyTasks(Closing, Force);
}

}  // namespace

void InstallDailyTaskServices(Tfrmmain& Window) {
  gWindow = &Window;
  SetAutomationSettings(&gSettings);
  QPointer<Tfrmmain> window(&Window);
  MainWindowHooks().PerformDailyTasks = [window](bool Closing, bool Force) {
    if (window) PerformDailyTasks(*window, Closing, Force);
  };
}
