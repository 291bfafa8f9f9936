/*
 * Supplies the automated messages with settings, database access and address rules taken from the
 * running window. One service object reads the window's records anew at each call, so changed
 * settings count from the next call on, and once the window is gone it answers with defaults, null
 * or false. Installing sets the window pointer before it registers the services that depend on it.
 * The default templates are not written during installation but when the SettingsLoaded hook is
 * called.
 */
#include "mainwindow/AutomatedMessageProgramServices.h"

#include <QPointer>

#include "incoming/remoteadmin/RemoteAdminAddresses.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "foundation/DebugLogHook.h"
#include "mainwindow/MainWindowHooks.h"
#include "tasks/automated/AckTemplateContent.h"
#include "messages/automated/AckTemplateFiles.h"
#include "tasks/automated/AutomatedMessageInstall.h"
#include "tasks/automated/AutomatedMessageQueue.h"
#include "messages/automated/AutomatedMessageServices.h"
#include "sending/mailsend/dmMailSend.h"

namespace {

QPointer<Tfrmmain> gWindow;

class TWindowAutomatedMessageServices final : public TAutomatedMessageServices {
public:
  TdmML* Database() override {
    // Null while there is no data module or its database is closed, so callers have to test the
    // result.
    TMailingListDataModule* dm = dmML();
    return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
  }
  TAutomatedMessageSettings Settings() override {
    TAutomatedMessageSettings s;
    if (!gWindow) return s;
    const TSettingsRecords& r = gWindow->Settings().Records();
    s.Automated = r.Automated;
    s.OptIn = r.OptIn;
    s.NeverSendDomains_Automated = r.GeneralSending.NeverSendDomains_Automated;
    s.ReminderLogging = r.GeneralSending.ReminderLogging;
    s.AlwaysReadPersonalizationFieldsFromDB = r.Flags.AlwaysReadPersonalizationFieldsFromDB;
    s.PersonalizationCustomDateFormat = r.Personalization.PersonalizationCustomDateFormat;
    s.PersonalizationCustomDateCurrentYearText = r.Personalization.PersonalizationCustomDateCurrentYearText;
    s.AddressRules = AddressValidationSettingsOf(r);
    return s;
  }
  void SwitchAcknowledgementsOff() override {
    if (!gWindow) return;
    // Switches both off in the records in memory; nothing here saves them.
    TAutomatedMessages& a = gWindow->Settings().Records().Automated;
    a.SubAcknowledgement = false;
    a.UnsubAcknowledgement = false;
  }
  QString CheckCharSetValid(const QString& CharSet) override {
    TdmMailSend* module = gWindow ? CreatedmMailSend(*gWindow) : nullptr;
    // Without a sending module the name goes back unchecked and unchanged.
    return module ? module->CheckCharSetValid(CharSet) : CharSet;
  }
  bool IsRemoteAdminAddress(const QString& Email, const QString& Groups) override {
    TdmML* db = Database();
    if (!db || !gWindow) return false;
    const TSettingsRecords& r = gWindow->Settings().Records();
    if (!r.RemoteAdmin.AllowRemoteAdminCommands) return false;
    // A password of blanks alone counts as not set.
    const bool passwordSet = !r.RemoteAdmin.RemoteAdminCommandsPassword.trimmed().isEmpty();
    return TRemoteAdminAddresses(*db, r.RemoteAdminAddresses, r.RemoteAdmin.RemoteAdminCommandsAdminGroup, passwordSet)
        .IsAdminForGroup(Email, Groups);
  }
};

// Lives until the program ends, so the pointer registered below stays valid without anyone owning
// it.
TWindowAutomatedMessageServices gServices;

}  // namespace

void WriteDefaultAckTemplates() {
  const std::pair<QString, TAckTemplateKind> templates[] = {
      {GetDefaultSubscribeMessageFile(), TAckTemplateKind::SubscribeAck},
      {GetDefaultUnsubscribeMessageFile(), TAckTemplateKind::UnsubscribeAck},
      {GetDefaultSubDoubleOptMessageFile(), TAckTemplateKind::SubscribeConfirmation},
      {GetDefaultUnsubDoubleOptMessageFile(), TAckTemplateKind::UnsubscribeConfirmation}};
  // One failure does not end the loop; the remaining templates are still tried.
  for (const auto& [file, kind] : templates)
    if (!CreateDefaultAckTemplate(file, kind))
      AddToDebugLog(QStringLiteral("WriteDefaultAckTemplates"), QStringLiteral("Not written: ") + file);
}

void InstallAutomatedMessageProgramServices(Tfrmmain& Window) {
  gWindow = &Window;
  MainWindowHooks().SettingsLoaded = [] { WriteDefaultAckTemplates(); };
  SetAutomatedMessageServices(&gServices);
  InstallAutomatedMessageSenders();
  // The backup by e-mail: a plain-text message with the file attached, the
  // further addresses as copies.
  SetSendMessageFromFileHook([](const TFileMessage& M) {
    TQueuedMessage a;
    a.TaskName = M.TaskName;
    a.Recipient = MakeSmtpAddressFromEmail(M.Recipient, false);
    // One address per line: the addresses a and b become "a\nb", and an empty list gives an empty
    // string.
    a.CcList = M.Others.join(QLatin1Char('\n'));
    a.AttachmentFile = M.Attachment;
    return SendMessageNoFile(MakeTextXMessage(M.Subject, M.Body, QString(), false), a);
  });
}
