#pragma once

#include <QString>

#include "foundation/ServerSettings.h"
#include "incoming/OutlookFolder.h"

class TCustomIniFile;

// Account kinds.
constexpr int kOutlookAccount = 1;
constexpr int kPopAccount = 2;
constexpr int kEmailSoftwareAccount = 3;

// A new account's mailbox: TLS from the first byte ("SSL", mode 3) on port 995.
constexpr int kNewPopAccountSSLMethod = 3;
constexpr int kNewPopAccountPort = 995;

// ID offsets of the two special accounts.
constexpr int kMemberSendingIDOffset = 1234;
constexpr int kAutoRespondersIDOffset = 321;

// One source of incoming list mail and what becomes of each message. A plain
// record, always copied whole.
struct TRetrievalAccount {
  QString Name;  // '' while the default name is shown
  int ID = 0;    // 0: not yet given (GetID draws one)
  int AccountType = kEmailSoftwareAccount;  // stored kind; -1 fetches nothing
  bool Enabled = true;
  TOutlookFolder OutlookFolder;
  TPopSettings Pop;
  int AfterProcessingAction = 1;  // 0 leave, 1 delete, 2 move, 3 forward, 4 mark read
  TOutlookFolder AfterProcessingFolder;
  QString AfterProcessingForwardEmail;
  int UnknownMessageAction = 0;  // 0 leave, 1 remove and log, 2 move, 3 forward
  TOutlookFolder UnknownMessageMoveFolder;
  QString UnknownMessageForwardEmail;

  // Defaults, a new ID, Outlook's Inbox when the e-mail software is Outlook.
  void Clear();
  int GetID();
  void NewID(int Offset);
  // The stored kind adjusted to the configured e-mail software.
  int GetAccountType() const;
  QString GetName() const;
  // Stores Name, or '' when it equals the current default name.
  void SetName(const QString& NewName);
  QString GetDefaultName() const;
  // A kind-2 account needs a POP host and a port above 0.
  bool IsComplete() const;
  static bool SameSource(const TRetrievalAccount& A, const TRetrievalAccount& B);

  // The account keys of Section, each after Prefix; the POP keys after
  // Prefix + "Pop". A plain older password is read and stored protected.
  void LoadFromIni(TCustomIniFile& Ini, const QString& Section, const QString& Prefix);
  void SaveToIni(TCustomIniFile& Ini, const QString& Section, const QString& Prefix);

  // Cleared, enabled accounts of one kind, as the migration builds them.
  void InitOutlook(const QString& NewName, int IDOffset, const TOutlookFolder& Folder, int AfterAction,
                   const TOutlookFolder& MoveFolder, int UnknownAction);
  void InitPop(const QString& NewName, int IDOffset, const TPopSettings& Settings, int AfterAction,
               int UnknownAction, const QString& ForwardEmail);
  void InitEmailSoftware(const QString& NewName, int IDOffset, int AfterAction, int UnknownAction);
};
