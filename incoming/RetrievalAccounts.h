#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "incoming/RetrievalAccount.h"

// The ordered ordinary retrieval accounts, the member-sending and
// auto-responders accounts and the program-wide POP options, kept in the
// accounts file beside the sending profiles.
class TRetrievalAccounts {
public:
  TRetrievalAccounts();

  TRetrievalAccount MemberSendingAccount;
  TRetrievalAccount AutoRespondersAccount;
  bool OutlookShowConnectionErrors = true;
  // KB; 0 no limit. Larger POP messages stay on the server, so that one
  // message cannot take the memory a parse of it would need.
  static constexpr int kDefaultPopMaxMessageSize = 64 * 1024;
  int PopMaxMessageSize = kDefaultPopMaxMessageSize;
  bool POPShowConnectionErrors = true;
  int PopTimeOut = 30;  // seconds
  bool POPDontForwardBounces = false;

  // Deletes every ordinary account and clears both special ones (the
  // member-sending account left disabled).
  void Clear();
  int Add(const TRetrievalAccount& Account);
  void Delete(int Index);
  bool MoveUp(int Index);
  bool MoveDown(int Index);
  // Raise EError for an index out of range.
  TRetrievalAccount GetAccount(int Index) const;
  void SetAccount(int Index, const TRetrievalAccount& Account);
  bool IsEnabled(int Index) const;
  void SetEnabled(int Index, bool Value);
  int Count() const { return int(fAccounts.size()); }
  int EnabledCount() const;
  // The first enabled account, else the first, else a cleared one.
  TRetrievalAccount GetFirstEnabled() const;
  // Replaces the first enabled account (else the first; adds to an empty list).
  void SetDefaultAccount(const TRetrievalAccount& Account);
  bool HasEnabledPopAccount() const;
  // Another ordinary account reads the same source.
  bool HasSameSource(const TRetrievalAccount& Account) const;
  // -1 for IDs of 0 or below and unknown IDs.
  int IndexOfID(int ID) const;
  // The special or ordinary account with that ID; False (and a cleared
  // Account) when none has it.
  bool FindByID(int ID, TRetrievalAccount& Account);
  bool UpdateByID(int ID, const TRetrievalAccount& Account);
  bool IsListAccountID(int ID);
  // Name, effective kind and enabled state of an ID; False when unknown.
  bool GetAccountInfo(int ID, QString& Name, int& AccountType, bool& Enabled);
  bool GetMemberSendingEnabled() const { return MemberSendingAccount.Enabled; }
  void SetMemberSendingEnabled(bool Value) { MemberSendingAccount.Enabled = Value; }
  // A POP message of Bytes is skipped (left on the server) under PopMaxMessageSize.
  bool IsPopMessageTooLarge(qint64 Bytes) const { return PopMaxMessageSize > 0 && Bytes > qint64(PopMaxMessageSize) * 1024; }
  // PopTimeOut in milliseconds, a stored value below 5 first reset to 30.
  int GetPopTimeOutMS();
  QString GetSummaryText() const;

  // False when the file holds no account count (the migration then runs).
  bool LoadFromFile(const QString& FileName);
  bool SaveToFile(const QString& FileName);
  // Builds accounts from the mail-check settings of an older main settings
  // file; False when there was nothing to migrate.
  bool LoadFromLegacySettings(const QString& SettingsIniFile);

private:
  void CheckIndex(int Index) const;
  void ClearInfoCache() { fCacheID = 0; }

  std::vector<TRetrievalAccount> fAccounts;
  int fCacheID = 0;  // the last ID looked up for drawing; 0 none
  QString fCacheName;
  int fCacheType = -1;
  bool fCacheEnabled = false;
};
