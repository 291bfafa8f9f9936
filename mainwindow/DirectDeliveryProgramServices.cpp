#include "mainwindow/DirectDeliveryProgramServices.h"

#include <QPointer>

#include "foundation/DatabaseSecret.h"
#include "foundation/Exceptions.h"
#include "foundation/SettingsFolder.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "sending/mailsend/SmtpHeaderSet.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/utilities/HelpTopics.h"
#include "sending/SendingProfiles.h"
#include "gui/sending/direct/AddressValidation.h"
#include "sending/direct/DirectDeliveryHooks.h"
#include "gui/sending/direct/DirectDeliveryServices.h"
#include "sending/mailsend/dmMailSend.h"
#include "tableengine/sql/LORNEXTable.h"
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
  o.UseMXLookUpForDomainValidation = r.Flags.UseMXLookUpForDomainValidation;
  o.SettingsFolder = GetSettingsFolder();
  if (TdmMailSend* mail = dmMailSend()) o.CaCertificates = mail->CaCertificates;
  o.MemberIDText = [](const QString& Email, bool Fallback) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    const int id = db ? GetMemberIDOfAddress(*db, TSmtpAddress{QString(), Email}) : -1;
    if (Fallback) return MemberIDHeaderValue(db ? ConfirmationSecretOrNone(db->DatabaseFolder()) : QByteArray(), id, Email);
    return id > 0 ? QString::number(id) : QString();
  };
  return o;
}

TSendingProfile AdminProfile() {
  TSendingProfile profile;
  SendingProfiles().GetProfile(0, profile);
  return profile;
}

// The main window shows a member list (the member-list modes) that has members.
bool MemberListShown(Tfrmmain& Window) {
  const int mode = Window.GetCurrentMode();
  TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
  return mode >= 3 && mode <= 6 && Window.MemberGrid().DataSourceAttached() && db && db->tblMain &&
         db->tblMain->Active() && db->tblMain->RecordCount() > 0;
}

TAddressValidationServices ValidationServices(const QPointer<Tfrmmain>& window) {
  TAddressValidationServices v;
  v.MailSend = [window]() -> TdmMailSend* { return window ? CreatedmMailSend(*window) : nullptr; };
  v.Database = []() -> TdmML* { return dmML() ? dmML()->MemberDatabase() : nullptr; };
  v.Batch = [] { return TaskBatchServices(); };
  v.Options = [window] { return window ? OptionsOf(*window) : TDirectDeliveryOptions{}; };
  v.SkipList = [window] { return window ? window->Settings().Records().Flags.ServerNoValidateDomains : QString(); };
  v.DnsServer = [] { return AdminProfile().GetInternalServerSettings().DnsServer; };
  v.HeloName = [] { return AdminProfile().GetInternalServerSettings().HeloName; };
  v.Sender = [] { return AdminProfile().SenderAddress; };
  v.ActiveSendingTaskID = [window] { return window ? window->GetActiveSendingTaskID() : 0; };
  v.SetActiveSendingTaskID = [window](int ID) {
    if (window) window->SetActiveSendingTaskID(ID);
  };
  v.MemberListShown = [window] { return window && MemberListShown(*window); };
  v.SettingsIni = [] { return GetSettingsIniFilename(); };
  v.Owner = [window]() -> QWidget* { return window.data(); };
  v.ShowHelp = [](const QString& Topic) { ShowHelpTopic(Topic); };
  return v;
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
  SetValidateAddressesHook([window] {
    try {
      ValidateAddresses(ValidationServices(window));
    } catch (const std::exception& e) {
      ShowUserMessage(TMessageKind::Error, ExceptionMessage(e));
    }
    return true;
  });
  SetRecordUndeliverableHook([](const TSmtpAddress& Address, const QString& Diagnostic, TDateTime Date) {
    return ProcessBounceWithDetails(Address, Diagnostic, Date);
  });
}
