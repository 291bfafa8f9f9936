/*
 * Keeps the ordered list of mailing list accounts along with two separate ones, for member sending
 * and auto-responders. Lookups by ID cover all three places, while index, count and enabled
 * queries see the list alone. A one-entry cache answers repeated queries for an account's name,
 * kind and state, so code that changes an account here must drop it. The whole set is loaded from
 * and saved to an ini file, or built once from an older settings layout.
 */
#include "incoming/RetrievalAccounts.h"

#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/UserMessages.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kMemberSection = QStringLiteral("Member_Sending_Account");
const QString kAutoSection = QStringLiteral("Auto_Responders_Account");

// Section numbers start at 1, so the account at index 0 is in "Retrieval_Account_1".
QString AccountSectionName(int Number) { return QStringLiteral("Retrieval_Account_%1").arg(Number); }

}  // namespace

TRetrievalAccounts::TRetrievalAccounts() { Clear(); }

// Leaves member sending disabled but auto-responders enabled, as the record's defaults have it.
// The connection settings, such as PopTimeOut, are not reset here.
void TRetrievalAccounts::Clear() {
  fAccounts.clear();
  MemberSendingAccount.Clear();
  MemberSendingAccount.Enabled = false;
  AutoRespondersAccount.Clear();
  ClearInfoCache();
}

int TRetrievalAccounts::Add(const TRetrievalAccount& Account) {
  fAccounts.push_back(Account);
  ClearInfoCache();
  return Count() - 1;
}

// Raises EError for an index outside 0 to Count() - 1; the accessors call it before touching the
// list.
void TRetrievalAccounts::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EError(QStringLiteral("Retrieval account index error (%1)").arg(Index));
}

void TRetrievalAccounts::Delete(int Index) {
  CheckIndex(Index);
  fAccounts.erase(fAccounts.begin() + Index);
  ClearInfoCache();
}

// Unlike the accessors, an index that cannot move gives false instead of raising. Index 0 has
// nothing above it.
bool TRetrievalAccounts::MoveUp(int Index) {
  if (Index <= 0 || Index >= Count()) return false;
  std::swap(fAccounts[Index], fAccounts[Index - 1]);
  ClearInfoCache();
  return true;
}

bool TRetrievalAccounts::MoveDown(int Index) {
  if (Index < 0 || Index >= Count() - 1) return false;
  std::swap(fAccounts[Index], fAccounts[Index + 1]);
  ClearInfoCache();
  return true;
}

TRetrievalAccount TRetrievalAccounts::GetAccount(int Index) const {
  CheckIndex(Index);
  return fAccounts[Index];
}

void TRetrievalAccounts::SetAccount(int Index, const TRetrievalAccount& Account) {
  CheckIndex(Index);
  fAccounts[Index] = Account;
  ClearInfoCache();
}

bool TRetrievalAccounts::IsEnabled(int Index) const {
  CheckIndex(Index);
  return fAccounts[Index].Enabled;
}

void TRetrievalAccounts::SetEnabled(int Index, bool Value) {
  CheckIndex(Index);
  // An unchanged value returns early and keeps the cache.
  if (fAccounts[Index].Enabled == Value) return;
  fAccounts[Index].Enabled = Value;
  ClearInfoCache();
}

int TRetrievalAccounts::EnabledCount() const {
  return int(std::count_if(fAccounts.begin(), fAccounts.end(), [](const auto& a) { return a.Enabled; }));
}

// Falls back to the first account when none is enabled, and to a cleared one when the list is
// empty, so callers always get a record. Its Enabled flag may therefore be false.
TRetrievalAccount TRetrievalAccounts::GetFirstEnabled() const {
  for (const auto& a : fAccounts)
    if (a.Enabled) return a;
  if (!fAccounts.empty()) return fAccounts.front();
  TRetrievalAccount cleared;
  cleared.Clear();
  return cleared;
}

// Replaces the account that GetFirstEnabled would return, or adds one to an empty list. The whole
// record is overwritten, including its ID and Enabled flag.
void TRetrievalAccounts::SetDefaultAccount(const TRetrievalAccount& Account) {
  for (auto& a : fAccounts) {
    if (a.Enabled) {
      a = Account;
      ClearInfoCache();
      return;
    }
  }
  if (fAccounts.empty())
    Add(Account);
  else
    SetAccount(0, Account);
}

bool TRetrievalAccounts::HasEnabledPopAccount() const {
  return std::any_of(fAccounts.begin(), fAccounts.end(),
                     [](const auto& a) { return a.Enabled && a.GetAccountType() == kPopAccount; });
}

// Skips entries with the same ID, so an edited copy does not clash with its own stored version.
// Disabled accounts count too; the two special accounts are not compared.
bool TRetrievalAccounts::HasSameSource(const TRetrievalAccount& Account) const {
  return std::any_of(fAccounts.begin(), fAccounts.end(), [&](const auto& a) {
    return a.ID != Account.ID && TRetrievalAccount::SameSource(a, Account);
  });
}

int TRetrievalAccounts::IndexOfID(int ID) const {
  // 0 stands for an ID not yet given, so it must not match accounts that still lack one.
  if (ID <= 0) return -1;
  for (int i = 0; i < Count(); ++i)
    if (fAccounts[i].ID == ID) return i;
  return -1;
}

// The two special accounts come before the list, so they win if an ID occurs twice. On a miss
// Account is not left alone: it is overwritten with a cleared record that has a new ID.
bool TRetrievalAccounts::FindByID(int ID, TRetrievalAccount& Account) {
  if (ID > 0 && MemberSendingAccount.ID == ID) {
    Account = MemberSendingAccount;
    return true;
  }
  if (ID > 0 && AutoRespondersAccount.ID == ID) {
    Account = AutoRespondersAccount;
    return true;
  }
  const int index = IndexOfID(ID);
  if (index >= 0) {
    Account = fAccounts[index];
    return true;
  }
  Account.Clear();
  return false;
}

// Searches in the same order as FindByID, so both reach the same account. The stored record takes
// over Account's own ID, which may differ from the one searched for.
bool TRetrievalAccounts::UpdateByID(int ID, const TRetrievalAccount& Account) {
  ClearInfoCache();
  if (ID > 0 && MemberSendingAccount.ID == ID) {
    MemberSendingAccount = Account;
    return true;
  }
  if (ID > 0 && AutoRespondersAccount.ID == ID) {
    AutoRespondersAccount = Account;
    return true;
  }
  const int index = IndexOfID(ID);
  if (index < 0) return false;
  fAccounts[index] = Account;
  return true;
}

bool TRetrievalAccounts::IsListAccountID(int ID) { return IndexOfID(ID) >= 0; }

// On a hit the three values come from the cache without a search. An unknown ID returns false
// before the cache or the output arguments are changed.
bool TRetrievalAccounts::GetAccountInfo(int ID, QString& Name, int& AccountType, bool& Enabled) {
  if (ID <= 0) return false;
  if (fCacheID != ID) {
    TRetrievalAccount account;
    if (!FindByID(ID, account)) return false;
    fCacheID = ID;
    fCacheName = account.GetName();
    fCacheType = account.GetAccountType();
    fCacheEnabled = account.Enabled;
  }
  Name = fCacheName;
  AccountType = fCacheType;
  Enabled = fCacheEnabled;
  return true;
}

int TRetrievalAccounts::GetPopTimeOutMS() {
  // Values under 5 seconds are replaced in the field itself, so a later save writes 30. For
  // example 4 gives 30000 and 5 gives 5000.
  if (PopTimeOut < 5) PopTimeOut = 30;
  return PopTimeOut * 1000;
}

QString TRetrievalAccounts::GetSummaryText() const {
  const int enabled = EnabledCount();
  if (enabled == 0) return QStringLiteral("None");
  if (enabled == 1) return GetFirstEnabled().GetName();
  return QStringLiteral("%1 mailing list accounts").arg(enabled);
}

// Returns false when the file holds no usable account count, leaving the cleared state. Once the
// count is read, a failure further on is shown to the user, but the accounts read up to then stay
// and the result is true.
bool TRetrievalAccounts::LoadFromFile(const QString& FileName) {
  Clear();
  try {
    TMemIniFile ini(FileName);
    bool ok = false;
    // The empty default makes a missing count fail the conversion, which tells it apart from a
    // saved count of 0, a valid empty list.
    const int count = ini.ReadString(kSettings, QStringLiteral("RetrievalAccountCount"), QString()).trimmed().toInt(&ok);
    if (!ok) return false;
    try {
      OutlookShowConnectionErrors = ReadIniBool(ini, kSettings, QStringLiteral("OutlookShowConnectionErrors"), true);
      PopMaxMessageSize = ReadIniInteger(ini, kSettings, QStringLiteral("PopMaxMessageSize"), kDefaultPopMaxMessageSize);
      POPShowConnectionErrors = ReadIniBool(ini, kSettings, QStringLiteral("POPShowConnectionErrors"), true);
      POPDontForwardBounces = ReadIniBool(ini, kSettings, QStringLiteral("POPDontForwardBounces"), false);
      PopTimeOut = ReadIniInteger(ini, kSettings, QStringLiteral("PopTimeOut"), 30);
      if (PopTimeOut < 5) PopTimeOut = 30;
      for (int i = 1; i <= count; ++i) {
        TRetrievalAccount account;
        account.LoadFromIni(ini, AccountSectionName(i), QString());
        fAccounts.push_back(account);
      }
      MemberSendingAccount.LoadFromIni(ini, kMemberSection, QString());
      // List accounts without an ID keep 0 until GetID is called, but the special ones are given
      // theirs here because FindByID compares the field directly.
      if (MemberSendingAccount.ID == 0) MemberSendingAccount.NewID(kMemberSendingIDOffset);
      AutoRespondersAccount.LoadFromIni(ini, kAutoSection, QString());
      if (AutoRespondersAccount.ID == 0) AutoRespondersAccount.NewID(kAutoRespondersIDOffset);
      // An older plain password read above is now held protected; keep it so.
      if (ini.Modified()) ini.UpdateFile();
    } catch (const std::exception& e) {
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("An error was encountered loading your retrieval account settings:") +
                          ExceptionMessage(e));
    }
    // The loop above fills the list without Add, so the cache is dropped here.
    ClearInfoCache();
    return true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered loading your retrieval account settings:") +
                        ExceptionMessage(e));
    return false;
  }
}

bool TRetrievalAccounts::SaveToFile(const QString& FileName) {
  try {
    TMemIniFile ini(FileName);
    ini.WriteString(kSettings, QStringLiteral("Note"),
                    QStringLiteral("When manually editing this file, ensure every account has a unique ID"));
    // Loading reads exactly this many numbered sections, so any with higher numbers in the file
    // are ignored.
    WriteIniInteger(ini, kSettings, QStringLiteral("RetrievalAccountCount"), Count());
    WriteIniBool(ini, kSettings, QStringLiteral("OutlookShowConnectionErrors"), OutlookShowConnectionErrors);
    WriteIniInteger(ini, kSettings, QStringLiteral("PopMaxMessageSize"), PopMaxMessageSize);
    WriteIniBool(ini, kSettings, QStringLiteral("POPShowConnectionErrors"), POPShowConnectionErrors);
    WriteIniBool(ini, kSettings, QStringLiteral("POPDontForwardBounces"), POPDontForwardBounces);
    WriteIniInteger(ini, kSettings, QStringLiteral("PopTimeOut"), PopTimeOut);
    for (int i = 0; i < Count(); ++i) fAccounts[i].SaveToIni(ini, AccountSectionName(i + 1), QString());
    MemberSendingAccount.SaveToIni(ini, kMemberSection, QString());
    AutoRespondersAccount.SaveToIni(ini, kAutoSection, QString());
    // Comes after every section is written; an error before it skips the update and returns false.
    ini.UpdateFile();
    return true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered saving your retrieval account settings:") +
                        ExceptionMessage(e));
    return false;
  }
}

// Builds the accounts from the older settings, where one retrieval method applied to everything.
// RetrieveMethod picks the branch: 0 for Outlook folders, 1 for the e-mail software, 2 for POP
// servers.
bool TRetrievalAccounts::LoadFromLegacySettings(const QString& SettingsIniFile) {
  try {
    TMemIniFile ini(SettingsIniFile);
    const QString afterText = ini.ReadString(kSettings, QStringLiteral("AfterMessageProcessing"), QString());
    // Without this key there is nothing to convert, and returning before Clear keeps the accounts
    // already held.
    if (afterText.trimmed().isEmpty()) return false;
    Clear();
    OutlookShowConnectionErrors =
        ReadIniBool(ini, QStringLiteral("MessageChecking"), QStringLiteral("ShowOutlookConnectionErrors"), true);
    PopMaxMessageSize =
        ReadIniInteger(ini, QStringLiteral("Servers"), QStringLiteral("POPMaxMessageSize"), kDefaultPopMaxMessageSize);
    POPShowConnectionErrors =
        ReadIniBool(ini, QStringLiteral("Servers"), QStringLiteral("POPShowConnectionErrors"), true);
    PopTimeOut = 30;
    POPDontForwardBounces = false;

    const int method = ReadIniInteger(ini, kSettings, QStringLiteral("RetrieveMethod"), 3);
    int after = ReadIniInteger(ini, kSettings, QStringLiteral("AfterMessageProcessing"), 3);
    // Translates the old action codes: 0 stays leave, 1 becomes 4 (mark read), 2 stays move, and
    // anything else, including the default 3, becomes 1 (delete).
    after = after == 0 ? 0 : after == 1 ? 4 : after == 2 ? 2 : 1;
    const int memberUnknown =
        ReadIniBool(ini, QStringLiteral("Member_Sending"), QStringLiteral("DeleteUnforwardable"), false) ? 1 : 0;

    TRetrievalAccount main, member, responders;
    if (method == 0) {
      QString a = ini.ReadString(kSettings, QStringLiteral("MailingListFolder"), QString());
      if (a.isEmpty()) a = ini.ReadString(kSettings, QStringLiteral("UserSendingFolder"), QString());
      QString m = ini.ReadString(QStringLiteral("Member_Sending"), QStringLiteral("MemberSendingFolder"), QString());
      // Member sending without its own folder shares the main one. The comparison below then finds
      // both equal and disables the account, so the same folder is not read twice.
      if (m.isEmpty()) m = a;
      const QString r = ini.ReadString(QStringLiteral("AutoProcessing"), QStringLiteral("RespondingRulesFolder"), QString());
      const TOutlookFolder move = StrToOutlookFolder(ini.ReadString(kSettings, QStringLiteral("MoveFolder"), QString()));
      main.InitOutlook(QString(), 0, StrToOutlookFolder(a), after, move, 0);
      member.InitOutlook(QString(), kMemberSendingIDOffset, StrToOutlookFolder(m), after, move, memberUnknown);
      member.Enabled = a.compare(m, Qt::CaseInsensitive) != 0;
      responders.InitOutlook(QString(), kAutoRespondersIDOffset, StrToOutlookFolder(r), after, move, 0);
    } else if (method == 2) {
      TPopSettings mainPop, alternatePop;
      ReadPopSettings(mainPop, ini, QStringLiteral("Servers"), QStringLiteral("PopServer"), SettingsIniFile);
      ReadPopSettings(alternatePop, ini, QStringLiteral("Servers"), QStringLiteral("AlternatePopServer"),
                      SettingsIniFile);
      const int bad = ReadIniInteger(ini, QStringLiteral("Servers"), QStringLiteral("POPBadMessageAction"), 0);
      // Old code 1 stays remove and log, 2 becomes 3 (forward), and the rest leave the message.
      const int unknown = bad == 1 ? 1 : bad == 2 ? 3 : 0;
      const QString forward = ini.ReadString(QStringLiteral("Servers"), QStringLiteral("POPBadMessageForwardEmail"), QString());
      // POP accounts get action 1 (delete) whatever the old setting said; the translated value is
      // used by the other two methods.
      main.InitPop(QString(), 0, mainPop, 1, unknown, forward);
      member.InitPop(QString(), kMemberSendingIDOffset, alternatePop, 1, unknown, forward);
      // Enabled only if the alternate server differs from the main one, the POP counterpart of the
      // folder comparison above.
      member.Enabled = !SamePopSettings(mainPop, alternatePop);
      responders.InitPop(QString(), kAutoRespondersIDOffset, mainPop, 1, unknown, forward);
    } else if (method == 1) {
      main.InitEmailSoftware(QString(), 0, after, 0);
      member.InitEmailSoftware(QString(), kMemberSendingIDOffset, after, memberUnknown);
      member.Enabled = false;
      responders.InitEmailSoftware(QString(), kAutoRespondersIDOffset, after, 0);
    } else {
      // Any other method, including the default 3, ends here with the list already cleared.
      return false;
    }
    // Nothing is stored until all three records are built. Add also drops the cache, and no lookup
    // runs before the special accounts are assigned.
    Add(main);
    MemberSendingAccount = member;
    AutoRespondersAccount = responders;
    // A plain older POP password read above is held protected from now on.
    if (ini.Modified()) ini.UpdateFile();
  } catch (const std::exception&) {
    // What was built so far stays.
  }
  // A failure while the records are built leaves the cleared list empty and gives false. One in
  // UpdateFile comes after Add, so the conversion still counts as done.
  return Count() > 0;
}
