#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/ProgramSettings.h"
#include "foundation/SmtpAddress.h"
#include "incoming/classify/ListMailCommands.h"

class TdmML;
struct TMessageState;

// The settings remote administration reads, copied from the program's at
// each command.
struct TRemoteAdminSettings {
  TRemoteAdminCommands Commands;  // [Remote_Admin_Commands]
  QStringList Addresses;          // "RACAddresses.txt"
  bool AllowMemberSending = false;  // [Member_Sending] AllowMemberSending
  bool FixNameCasing = true;        // [Database]
  bool AddGroupChangesToRemovedList = false;  // [Database]
};

// The addresses of SubscribeList, UnsubscribeList or BounceList as the
// program's file import takes them.
struct TRemoteAdminAddressLines {
  int Action = 1;  // 1 subscribe, -1 unsubscribe, 9 undeliverable
  QString Group;
  QStringList Lines;  // one address a line, none empty
  QString ProgressCaption;
  QString SourceTag;  // the insertion information of new members
  bool Acknowledge = true;  // acknowledgements and opt-in requests are sent
};
// The file import of address lines over DM: the number of lines carried
// out, -1 when it failed. Without it the commands answer that the service
// is not available.
void SetRemoteAdminAddressImportHook(std::function<int(TdmML& DM, const TRemoteAdminAddressLines& Lines)> Hook);
// The command-script run of lines over DM on behalf of the administrator:
// the number of commands carried out, -1 when it failed.
void SetRemoteAdminScriptHook(std::function<int(TdmML& DM, const QStringList& Lines)> Hook);

// What the commands need of the running program. The services of other
// parts answer False with the reason in Error until the program provides
// them; the address lines and scripts go to the hooks above, queued
// messages are deleted over Database().
class TRemoteAdminProgram {
public:
  virtual ~TRemoteAdminProgram() = default;
  // The data module of the open database; nullptr while none is open.
  virtual TdmML* Database() = 0;
  virtual TRemoteAdminSettings Settings() = 0;
  // The permitted addresses take effect at once and are written with the settings.
  virtual bool SetPermittedAddresses(const QStringList& Addresses, QString& Error) = 0;

  // ExportMailingList: the group's members (all for '') e-mailed to Sender.
  virtual bool ExportMailingList(const QString& Group, const TSmtpAddress& Sender, QString& Error);
  // SubscribeList (Action 1), UnsubscribeList (-1), BounceList (9): the lines
  // imported; Count gets the number of addresses processed.
  virtual bool ProcessAddressLines(int Action, const QString& Group, const QStringList& Lines,
                                   const TSmtpAddress& Sender, bool Silent, int& Count, QString& Error);
  // GetQVTStatus: the status report.
  virtual bool StatusReport(QString& Report, QString& Error);
  // BackupMailingList: BackupAddress gets where an e-mailed backup went ('' for a file).
  virtual bool BackUpMailingList(QString& BackupAddress, QString& Error);
  // SendToGroup and RelayToGroup: the message forwarded with the sender options.
  virtual bool ForwardToGroup(const TMessageState& Message, const QString& Group, const QString& Subject,
                              const QString& SenderOption, QString& Error);
  // DeleteMessagesOfMember: the member's queued messages deleted.
  virtual bool DeleteMessagesOfMember(const TSmtpAddress& Member, QString& Error);
  // ProcessScript: the lines run as a command script.
  virtual bool RunScript(const QStringList& Lines, QString& Error);
};

// The outcome of one command.
struct TRemoteAdminResult {
  bool Success = false;
  QString Description;  // the command word and its arguments, without the password
  QString Reply;        // the reply text, beginning "Success: " or "ERROR: " for the replies
  bool Answered = false;  // a reply was queued
  // A command of list mail that was checked and recorded, carried out or
  // refused: its message is consumed and goes to no later try.
  bool Handled = false;
};

// Carries out one remote-administration command over Program's database:
// checks (password, permitted address, arguments), the command, history
// and the reply. Never raises.
TRemoteAdminResult RunRemoteAdminCommand(TRemoteAdminProgram& Program, const TRemoteAdminRequest& Request);

// The given password is the set one: exact, case-sensitive, compared in
// constant time over the longer length.
bool SameRemoteAdminPassword(const QString& Given, const QString& Set);

// Installs Program (not owned; nullptr uninstalls) as the remote
// administration of the list-mail commands: a line from list mail counts as
// processed once handled, one from a script when it succeeded.
void InstallRemoteAdminServices(TRemoteAdminProgram* Program);
