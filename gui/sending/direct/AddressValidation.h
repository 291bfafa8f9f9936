#pragma once

#include <QString>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "sending/batch/BatchServices.h"
#include "sending/direct/DirectDelivery.h"

class QWidget;
class TdlgEmailServer;
class TdlgValidate;
class TdmMailSend;
class TdmML;

// The active-task marker of a validation: no sending task starts while it stands.
inline constexpr int kValidationTaskID = 123456;

// What address validation needs of the program.
struct TAddressValidationServices {
  std::function<TdmMailSend*()> MailSend;
  std::function<TdmML*()> Database;
  std::function<TBatchServices()> Batch;
  std::function<TDirectDeliveryOptions()> Options;  // the run's settings
  std::function<QString()> SkipList;                // [Servers] ServerNoValidateDomains
  std::function<QString()> DnsServer;               // '' : the machine's
  std::function<QString()> HeloName;
  std::function<TSmtpAddress()> Sender;             // the admin profile's sender
  std::function<int()> ActiveSendingTaskID;
  std::function<void(int TaskID)> SetActiveSendingTaskID;
  // The main window shows a member list that has members (tblMain as shown).
  std::function<bool()> MemberListShown;
  std::function<QString()> SettingsIni;             // "Settings.ini"
  std::function<QWidget*()> Owner;
  std::function<void(const QString& Topic)> ShowHelp;
  // Shows the dialog; default: modal. True for OK.
  std::function<bool(TdlgValidate& Dialog)> ExecDialog;
  // Runs the window (default: RunDeliveryWindow).
  std::function<void(TdlgEmailServer& Window, bool Modal)> ExecWindow;
};

// One validation run of the send list's sending copy through the
// direct-delivery window in validation mode ("Validate.txt" is its sending
// log). Method 0 quick, 1 domain, 2 e-mail (ThreadCount connections). True
// when the user chose to view the validated addresses.
struct TValidationRun {
  int Method = 1;
  int ConnectTimeOut = 60;
  int ThreadCount = 5;
  TSmtpAddress Sender;  // a placeholder when not valid
  int Count = 0;
  int ShowErrors = 0;
};
bool RunAddressValidation(TdmMailSend& MailSend, TdmML& DM, const TValidationRun& Run,
                          const TAddressValidationServices& Services);

// The command: refuses with EError "Sending in progress" while a task is
// active; else stands the validation marker as the active task, opens a
// fresh send list, asks for the options, fills the list with the chosen
// members and runs the validation. The marker and the list are gone
// afterwards whatever happened. False when nothing was validated.
bool ValidateAddresses(const TAddressValidationServices& Services);

// Filters tblMain to the members never validated (Validated empty).
void FilterUnvalidatedMembers(TdmML& DM);
