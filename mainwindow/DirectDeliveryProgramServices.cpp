#include "mainwindow/DirectDeliveryProgramServices.h"

#include <QPointer>

#include "foundation/SettingsRoutines.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "memberdb/MemberLookups.h"
#include "sending/mailsend/SmtpHeaderSet.h"
#include "mainwindow/frmmain.h"
#include "sending/direct/DirectDeliveryHooks.h"
#include "sending/direct/DirectDeliveryServices.h"
#include "sending/mailsend/dmMailSend.h"
#include "tasks/BatchRunServices.h"

namespace {

TDirectDeliveryOptions OptionsOf(Tfrmmain& Window) {
  const TSettingsRecords& r = Window.Settings().Records();
  TDirectDeliveryOptions o;
  o.ConnectRetry = r.Debug.SMTPServerConnectRetry;
  o.MXRetry = r.Debug.SMTPServerMXRetry;
  o.AddUserIDToHeader = r.Delivery.AddUserIDToHeader;
  o.CustomHeaderField = r.Delivery.CustomHeaderField;
  o.CustomHeaderValue = r.Delivery.CustomHeaderValue;
  o.UndeliverableMessagesAddress = r.Flags.UndeliverableMessagesAddress;
  o.OverrideReplyToAddress = r.Flags.OverrideReplyToAddress;
  o.StaggerDelay = r.Delivery.StaggerDelay;
  o.PersistentMultiSMTPSend = r.Delivery.PersistentMultiSMTPSend;
  o.XMailer = GetXMailerText(r.Delivery);
  o.OverrideContentTransferEncoding = r.Debug.OverrideContentTransferEncoding;
  o.AmazonMessageTags = r.GeneralSending.AmazonHeaderMessageTags;
  o.AmazonConfigurationSet = r.GeneralSending.AmazonHeaderConfigurationSet;
  o.ActiveTaskID = Window.GetActiveSendingTaskID();
  o.ServerNoSendDomains = r.Flags.ServerNoSendDomains;
  o.DisableBackgroundSending = r.Debug.DisableBackgroundSending;
  if (TdmMailSend* mail = dmMailSend()) o.CaCertificates = mail->CaCertificates;
  o.MemberIDText = [](const QString& Email, bool Fallback) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    const int id = db ? GetMemberIDOfAddress(*db, TSmtpAddress{QString(), Email}) : -1;
    if (id > 0) return QString::number(id);
    return Fallback ? MemberIDHeaderForm(Email) : QString();
  };
  return o;
}

}  // namespace

void InstallDirectDeliveryProgramServices(Tfrmmain& Window) {
  QPointer<Tfrmmain> window(&Window);
  TDirectDeliveryServices services;
  services.MailSend = [window]() -> TdmMailSend* { return window ? CreatedmMailSend(*window) : nullptr; };
  services.Database = []() -> TdmML* { return dmML() ? dmML()->MemberDatabase() : nullptr; };
  services.Batch = [] { return TaskBatchServices(); };
  services.Options = [window] { return window ? OptionsOf(*window) : TDirectDeliveryOptions{}; };
  services.Owner = [window]() -> QWidget* { return window.data(); };
  InstallDirectDeliveryServices(std::move(services));
  SetRecordUndeliverableHook([](const TSmtpAddress& Address, const QString& Diagnostic, TDateTime Date) {
    return ProcessBounceWithDetails(Address, Diagnostic, Date);
  });
}
