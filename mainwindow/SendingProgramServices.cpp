/*
 * Creates the program's mail module on demand and connects it to the window. Both the automated
 * sending and the merge's log reach it through functions that make it on first use, so neither has
 * to care which comes first. The module in turn asks the window for settings, the active task and
 * the admin sender through callbacks. Two guarded pointers, to the module and to the window, are
 * the shared state.
 */
#include "mainwindow/SendingProgramServices.h"

#include <QPointer>

#include "foundation/DatabaseSecret.h"
#include "foundation/SettingsFolder.h"
#include "incoming/RetrievalAccounts.h"
#include "mainwindow/MailSendSendingModule.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SendingModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "messages/MergeServices.h"
#include "sending/SendingProfiles.h"
#include "sending/mailsend/SmtpHeaderSet.h"
#include "sending/mailsend/dmMailSend.h"
#include "sending/SendingGuards.h"

namespace {

QPointer<TdmMailSend> gMailSend;
QPointer<Tfrmmain> gWindow;

// Builds a copy of the current values, so later changes in the settings show up at the next call
// and not in a struct already handed out.
TMailSendSettings SettingsOf(Tfrmmain& Window) {
  const TSettingsRecords& r = Window.Settings().Records();
  TMailSendSettings s;
  s.Delivery = r.Delivery;
  s.General = r.GeneralSending;
  s.AlwaysSpecifyCharSet = r.Editor.AlwaysSpecifyCharSet;
  s.ReadReceipt = r.Tracking.ReadReceipt;
  s.OverrideCharSet = r.UserDefaults.OverrideCharSet;
  s.SendLogDlgHeight = r.UserDefaults.SendLogDlgHeight;
  s.OverrideContentTransferEncoding = r.Debug.OverrideContentTransferEncoding;
  s.CheckForInternetConnection = r.Debug.CheckForInternetConnection;
  s.OverrideReplyToAddress = r.Flags.OverrideReplyToAddress;
  s.UndeliverableMessagesAddress = r.Flags.UndeliverableMessagesAddress;
  // Connection errors are shown unless retrieval accounts exist and switch them off; without
  // accounts the first test gives true and the accounts are not asked for.
  s.POPShowConnectionErrors = !Window.HasRetrievalAccounts() || Window.RetrievalAccounts().POPShowConnectionErrors;
  s.SettingsFolder = GetSettingsFolder();
  return s;
}

TdmML* OpenMemberDatabase() { return dmML() ? dmML()->MemberDatabase() : nullptr; }

// The window's module, made on first use; null once the window is gone.
TdmMailSend* WindowModule() {
  if (gMailSend) return gMailSend;
  return gWindow ? CreatedmMailSend(*gWindow) : nullptr;
}

// Takes the function and not a module, so nothing is created when this object is constructed.
TMailSendSendingModule gSendingModule(&WindowModule);

}  // namespace

TdmMailSend* CreatedmMailSend(Tfrmmain& Window) {
  // Makes repeated calls cheap and keeps the module single: after the first call the existing one
  // is returned.
  if (gMailSend) return gMailSend;
  TMailSendServices services;
  // A plain pointer is enough for the callbacks, since the module that holds them is a child of
  // this window and is deleted with it.
  Tfrmmain* window = &Window;
  services.Settings = [window] { return SettingsOf(*window); };
  services.StoreSendLogHeight = [window](int Height) {
    window->Settings().Records().UserDefaults.SendLogDlgHeight = Height;
  };
  services.StoreNeverShowSendingErrors = [window] {
    window->Settings().Records().Delivery.NeverShowSendingErrors = true;
  };
  services.IsRestrictedAddress = [window](const QString& Email) {
    return TAddressValidation(nullptr, AddressValidationSettingsOf(window->Settings().Records())).IsVantrelAddress(Email);
  };
  services.MemberIDText = [](const QString& Email, bool Fallback) {
    // The id is -1 without a database. Without Fallback, id 42 gives "42" and -1 gives an empty
    // text. With Fallback the header value is built in every case, from the id even if it is -1,
    // the address, and the database's secret or an empty one.
    TdmML* db = OpenMemberDatabase();
    const int id = db ? GetMemberIDOfAddress(*db, TSmtpAddress{QString(), Email}) : -1;
    if (Fallback) return MemberIDHeaderValue(db ? ConfirmationSecretOrNone(db->DatabaseFolder()) : QByteArray(), id, Email);
    return id > 0 ? QString::number(id) : QString();
  };
  services.ActiveTaskID = [window] { return window->GetActiveSendingTaskID(); };
  services.AdminSender = [window] { return window->SendingProfiles().GetSenderAddress(kAdminRole); };
  services.SetSendCancel = [](int Value) { SetSendCancelFlag(Value); };
  services.HideProgress = [window] { window->Progress().HideProgress(false); };
  gMailSend = new TdmMailSend(std::move(services), &Window);
  return gMailSend;
}

TdmMailSend* dmMailSend() { return gMailSend; }

void InstallSendingProgramServices(Tfrmmain& Window) {
  gWindow = &Window;
  // The first log line may itself create the module. Once both the module and the window are gone,
  // the line is dropped.
  SetSendLogHook([](const QString& Line) {
    if (gMailSend)
      gMailSend->AddToSendLog(Line);
    else if (gWindow)
      CreatedmMailSend(*gWindow)->AddToSendLog(Line);
  });
  SetSendingModule(&gSendingModule);
}
