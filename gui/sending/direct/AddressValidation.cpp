#include "gui/sending/direct/AddressValidation.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/VersionRoutines.h"
#include "foundation/XMessage.h"
#include "memberdb/dmML.h"
#include "platform/Clock.h"
#include "gui/sending/direct/DirectDeliveryServices.h"
#include "gui/sending/direct/dlgEmailServer.h"
#include "gui/sending/direct/dlgValidate.h"
#include "sending/mailsend/dmMailSend.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"

namespace {

const QString kTag = QStringLiteral("ValidateAddresses");

// A sender for MAIL FROM when the profile has none.
TSmtpAddress PlaceholderSender() {
  return MakeSmtpAddress(QStringLiteral("address-check%1@example.com").arg(QRandomGenerator::global()->bounded(100)),
                         QString(), false);
}

// tblMain's filter as the main window left it, put back when the command ends.
struct TMainFilterKeeper {
  explicit TMainFilterKeeper(TdmML& DM) : fDM(DM), fText(DM.tblMain->Filter()), fOn(DM.tblMain->Filtered()) {}
  ~TMainFilterKeeper() {
    try {
      if (fDM.tblMain->Filter() != fText) {
        fDM.tblMain->SetFiltered(false);
        fDM.tblMain->SetFilter(fText);
      }
      if (fDM.tblMain->Filtered() != fOn) fDM.tblMain->SetFiltered(fOn);
    } catch (const std::exception& e) {
      AddToDebugLog(kTag, "Error restoring the member filter: " + ExceptionMessage(e));
    }
  }
  TMainFilterKeeper(const TMainFilterKeeper&) = delete;
  TMainFilterKeeper& operator=(const TMainFilterKeeper&) = delete;
  TdmML& fDM;
  QString fText;
  bool fOn;
};

}  // namespace

void FilterUnvalidatedMembers(TdmML& DM) {
  // A test for the empty value: a comparison with NULL would match no member.
  DM.tblMain->SetFiltered(false);
  DM.tblMain->SetFilter(QStringLiteral("\"Validated\" IS NULL"));
  DM.tblMain->SetFiltered(true);
}

bool RunAddressValidation(TdmMailSend& MailSend, TdmML& DM, const TValidationRun& Run,
                          const TAddressValidationServices& Services) {
  const TSmtpAddress sender = IsSmtpAddressValid(Run.Sender) ? Run.Sender : PlaceholderSender();
  const QString logFile = QDir(DM.DatabaseFolder()).filePath(QStringLiteral("SendLogs/Validate.txt"));
  QFile::remove(logFile);
  MailSend.SetSendLogFile(logFile);
  const QDateTime now = GetClock().Now();
  MailSend.AddToSendLog(QStringLiteral("Commencing Validation at %1").arg(now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
                        true);
  MailSend.AddToSendLog(
      QStringLiteral("%1 Release: %2 (%3)").arg(QStringLiteral("Quorvant"), GetAppProductVersion(), GetAppVersionStr()));
  MailSend.AddToSendLog(QStringLiteral("Validation Count: %1").arg(Run.Count));
  MailSend.AddToSendLog(QStringLiteral("Sender: %1").arg(GetSmtpAddressText(sender)));
  MailSend.AddToSendLog(QString());
  bool success = false;
  try {
    TDirectDeliveryOptions options = Services.Options ? Services.Options() : TDirectDeliveryOptions{};
    const QString dns = Services.DnsServer ? Services.DnsServer() : QString();
    TdlgEmailServer window(MailSend, &DM, Services.Batch ? Services.Batch() : TBatchServices{},
                           Services.Owner ? Services.Owner() : nullptr);
    TDirectDelivery& d = window.Delivery();
    d.SetOptions(options);
    window.SetValidationMode(true);
    d.SetValidateMethod(Run.Method);
    const int connections = Run.Method == 2 ? std::clamp(Run.ThreadCount, 1, 100) : 1;
    MailSend.AddToSendLog(QStringLiteral("Commencing validation of e-mail Addresses"));
    MailSend.AddToSendLog(QStringLiteral("DNS Server: ") + dns);
    MailSend.AddToSendLog((connections > 10 ? QStringLiteral("WARNING: ") : QString()) +
                          QStringLiteral("Thread Count: %1").arg(connections));
    MailSend.AddToSendLog((Run.ConnectTimeOut < 20 ? QStringLiteral("WARNING: ") : QString()) +
                          QStringLiteral("Connect Time Out: %1").arg(Run.ConnectTimeOut));
    d.InitializeSettings(true, dns, QString(), Services.HeloName ? Services.HeloName() : QString(), sender, {},
                         connections, Run.ConnectTimeOut, 0, false, false, Run.ShowErrors);
    d.SetRecipients(true, {}, Services.SkipList ? Services.SkipList() : QString(), {}, {}, {}, 0, Run.Count, 0, 1);
    TXMessage message = MakeTextXMessage(QStringLiteral("Validating E-mail Address"),
                                         QStringLiteral("This message is to check the validity of this e-mail address."),
                                         QString(), false);
    d.SetMessage(message, {}, false);
    const int rows = std::min(std::max(Run.Count, 1), connections);
    window.SetVisibleRows(rows <= 3 ? 3 : rows <= 5 ? 5 : 10);
    if (Services.ExecWindow)
      Services.ExecWindow(window, options.DisableBackgroundSending);
    else
      RunDeliveryWindow(window, options.DisableBackgroundSending);
    success = !window.Failed();
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    MailSend.AddToSendLog(QStringLiteral("Build Body Error: ") + text);
    MailSend.SetLastError(text);
  }
  MailSend.SetSendLogFile(QString());
  return success;
}

bool ValidateAddresses(const TAddressValidationServices& Services) {
  const int active = Services.ActiveSendingTaskID ? Services.ActiveSendingTaskID() : 0;
  if (active > 0) throw EError(QStringLiteral("Sending in progress"));
  TdmMailSend* mail = Services.MailSend ? Services.MailSend() : nullptr;
  TdmML* db = Services.Database ? Services.Database() : nullptr;
  if (!mail || !db) {
    AddToDebugLog(kTag, QStringLiteral("No sending module or member database"));
    return false;
  }
  const QString settings = Services.SettingsIni ? Services.SettingsIni() : QString();
  TdlgValidate dialog(settings, Services.MemberListShown && Services.MemberListShown(),
                      Services.Owner ? Services.Owner() : nullptr);
  dialog.ShowHelp = Services.ShowHelp;
  const auto setActive = [&](int ID) {
    if (Services.SetActiveSendingTaskID) Services.SetActiveSendingTaskID(ID);
  };
  AddToDebugLog(kTag, QStringLiteral("Setting active task: VALIDATION_TASK_ID"));
  setActive(kValidationTaskID);
  bool result = false;
  bool listOpen = false;
  try {
    TMainFilterKeeper keeper(*db);
    listOpen = !CreateOrLoadSendMailTable(*db, 1, QString(), true).isEmpty();
    if (listOpen) {
      const bool ok = Services.ExecDialog ? Services.ExecDialog(dialog) : dialog.exec() == QDialog::Accepted;
      if (ok) {
        switch (dialog.Members()) {
          case TValidateMembers::Unvalidated: FilterUnvalidatedMembers(*db); break;
          case TValidateMembers::All: db->tblMain->SetFiltered(false); break;
          case TValidateMembers::Current: break;  // tblMain as the main window shows it
        }
        TSendListFillOptions fill;
        fill.ValidationList = true;
        if (AddToSendListFromMainTable(*db, 1, fill)) {
          const TValidateDefaults o = dialog.Options();
          TValidationRun run;
          run.Method = o.ValidateMethod;
          run.ConnectTimeOut = o.TimeOut;
          run.ThreadCount = o.ThreadCount;
          run.Sender = Services.Sender ? Services.Sender() : TSmtpAddress{};
          run.Count = db->tblSendList_Send->RecordCount();
          run.ShowErrors = 1;  // major errors in the sending-error window
          result = RunAddressValidation(*mail, *db, run, Services);
        }
      }
    }
  } catch (...) {
    if (listOpen) CloseSendListTable(*db, 1, true);
    AddToDebugLog(kTag, QStringLiteral("RESETTING active task"));
    setActive(0);
    throw;
  }
  if (listOpen) CloseSendListTable(*db, 1, true);
  AddToDebugLog(kTag, QStringLiteral("RESETTING active task"));
  setActive(0);
  return result;
}
