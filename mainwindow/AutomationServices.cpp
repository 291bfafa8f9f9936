#include "mainwindow/AutomationServices.h"

#include <QPointer>

#include "foundation/ServiceRegistry.h"
#include "foundation/SettingsFolder.h"
#include "mainwindow/AutomatedSending.h"
#include "mainwindow/MailingListBackup.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/SendingModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MainWindowServices.h"
#include "sending/SendingProfiles.h"

namespace {

TServiceHook<bool(bool, bool, bool)> gBackUp("SetBackUpMailingListHook", "the mailing-list backup");
QPointer<Tfrmmain> gWindow;

void SendAutomated(Tfrmmain& Window, bool Closing) {
  TMailingListDataModule* dm = dmML();
  if (!dm || !dm->DatabaseOpen() || !dm->MemberDatabase()) return;
  Window.SetAutomatedMessagesQueued(false);
  TAutomatedSender sender(*dm->MemberDatabase(), SendingModule());
  sender.ActiveTaskID = Window.GetActiveSendingTaskID();
  sender.AutomatedMethod = SendingProfiles().GetSendingMethod(kAutomatedRole);
  sender.TriggerSendReceiveAfterOLE = Window.Settings().Records().Outlook.TriggerSendReceiveAfterOLE;
  QPointer<Tfrmmain> window(&Window);
  sender.Confirm = [window](const QString& Text) { return window && window->ConfirmAutomatedAction(Text); };
  sender.Progress = [](const QString& Text, int Position, int Maximum) {
    return !MainWindow::ShowProgress(QStringLiteral("Sending Automated Messages"), Text, Position, Maximum, true, true);
  };
  sender.SendAutomatedMessages(Closing);
  MainWindow::HideProgress(false);
}

TBackupContext ContextOf(Tfrmmain& Window) {
  TBackupContext c;
  const TSettingsRecords& r = Window.Settings().Records();
  c.Settings = r.BackUp;
  if (TMailingListDataModule* dm = dmML()) {
    c.DatabaseFolder = dm->DatabaseFolder();
    c.DatabaseName = dm->DatabaseName();
  }
  c.SettingsFolder = GetSettingsFolder();
  c.RemoteAdminCcAddress = r.RemoteAdmin.RemoteAdminCommandsCcAddress;
  QPointer<Tfrmmain> window(&Window);
  c.SaveSettings = [window] {
    if (window) window->SaveEntries();
  };
  c.CommenceTimer = [window] {
    if (window) window->CommenceTimer(false, true);
  };
  c.OperationCancelled = [] { return MainWindow::OperationCancelled(); };
  return c;
}

}  // namespace

void InstallAutomationServices(Tfrmmain& Window) {
  gWindow = &Window;
  QPointer<Tfrmmain> window(&Window);
  MainWindowHooks().SendAutomatedMessages = [window](bool Closing) {
    if (window) SendAutomated(*window, Closing);
  };
  gBackUp.Set([window](bool ShowMessages, bool ShowErrors, bool AsCommandReply) {
    return window && BackUpMailingList(ContextOf(*window), ShowMessages, ShowErrors, AsCommandReply);
  });
}

bool RunBackUpMailingList(bool ShowMessages, bool ShowErrors, bool AsCommandReply) {
  return gBackUp.Provided() && gBackUp(ShowMessages, ShowErrors, AsCommandReply);
}

bool SendProgramMailingList(const QString& Address, const QString& Group, bool AsCommandReply) {
  return gWindow && SendMailingList(ContextOf(*gWindow), Address, Group, QString(), AsCommandReply, false, false);
}

int ProgramAutomaticBackUp() { return gWindow ? gWindow->Settings().Records().BackUp.AutomaticBackUp : 0; }
