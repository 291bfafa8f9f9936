#pragma once

#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"
#include "memberdb/AddressValidation.h"
#include "platform/MailClient.h"

class TdmML;
class TListCommands;
class TXLogFile;

// The six actions of the contact synchronization: add, update or delete a
// contact of the mail client; add, update or delete a member. Each writes
// its first line to the synchronization log with the address's e-mail,
// records its member history and turns any failure into a logged, recorded
// error and (while Ask is set) the question whether to go on. Each answers
// True to go on with the synchronization, False to stop it.

// History codes of the actions.
constexpr int shMemberAdded = 13003;
constexpr int shMemberUpdated = 13004;
constexpr int shMemberDeleted = 13005;
constexpr int shContactAdded = 13006;
constexpr int shContactUpdated = 13007;
constexpr int shContactDeleted = 13008;
constexpr int shContactBlocked = 13009;
constexpr int shAddMemberFailed = 13010;
constexpr int shUpdateMemberFailed = 13011;
constexpr int shDeleteMemberFailed = 13012;
constexpr int shAddContactFailed = 13013;
constexpr int shUpdateContactFailed = 13014;
constexpr int shDeleteContactFailed = 13015;

// The source tag of memberships the synchronization makes.
constexpr int stContactSynchronization = 114;

// What the actions read of the settings.
struct TContactSyncSettings {
  TAddressValidationSettings Validation;     // the ignored domains
  bool AddGroupChangesToRemovedList = false;  // [Database] AddGroupChangesToRemovedList
};

class TContactSyncActions {
public:
  // Commands is the program's add-request routine over DM.
  TContactSyncActions(TdmML& DM, TListCommands& Commands, TContactSyncSettings Settings);
  TContactSyncActions(const TContactSyncActions&) = delete;
  TContactSyncActions& operator=(const TContactSyncActions&) = delete;

  bool SyncAddOutlookContact(int MemberID, const PMailFolder& ContactsFolder, TXLogFile& Log, bool& Ask,
                             bool SetCategories, const TSmtpAddress& Address);
  bool SyncUpdateOutlookContact(IMailSession& NameSpace, const QString& EntryID, int MemberID, TXLogFile& Log,
                                bool& Ask, bool SetCategories, const TSmtpAddress& Address);
  bool SyncDeleteOutlookContact(IMailSession& NameSpace, const QString& EntryID, const TSmtpAddress& Address,
                                TXLogFile& Log, bool& Ask);
  // A contact refused by the member rules is no failure: its e-mail goes
  // to BlockedAddresses, "reason|e-mail" to BlockedReasons (not for an
  // ignored domain) and the log gets "EMAIL BLOCKED BY RULE".
  bool SyncAddMember(IMailSession& NameSpace, const QString& EntryID, const TSmtpAddress& Address, TXLogFile& Log,
                     QStringList& BlockedReasons, QStringList& BlockedAddresses, bool& Ask, bool SubscribeFlag,
                     const QString& Groups, bool GroupsFromCategories);
  bool SyncUpdateMember(int MemberID, IMailSession& NameSpace, const QString& EntryID, TXLogFile& Log, bool& Ask,
                        bool GroupsFlag, const QString& DefaultGroups, bool GroupsFromCategories,
                        const TSmtpAddress& Address);
  bool SyncDeleteMember(int MemberID, const TSmtpAddress& Address, TXLogFile& Log, bool& Ask);

  // Positions tblMain on the member, whose e-mail must be Address's
  // (trimmed, ignoring case); else raises "Could not find member in QVT".
  void CheckSyncMember(int MemberID, const TSmtpAddress& Address);
  // The contact of EntryID: raises "Could not find contact in Outlook" for
  // none, and with CheckEmail and the Extended MAPI switch on "Could not
  // identify contact in Outlook" when its Email1Address is not Address's.
  PMailItem GetSyncOutlookContact(IMailSession& NameSpace, const QString& EntryID, const TSmtpAddress& Address,
                                  bool CheckEmail);
  // Logs and records the failure; with Ask the user answers Yes (go on),
  // No (stop: False) or Yes to All (go on without asking again).
  bool HandleSyncActionError(int MemberID, const TSmtpAddress& Address, int HistoryCode, TXLogFile& Log, bool& Ask,
                             const QString& ActionText, const QString& ErrorText);

private:
  TdmML& fDM;
  TListCommands& fCommands;
  TContactSyncSettings fSettings;
};
