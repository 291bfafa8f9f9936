#pragma once

#include <QString>
#include <QStringList>

class TdmML;

// The permitted addresses of remote administration ("RACAddresses.txt"):
// each entry an address, a domain wildcard "*@domain" or "*@*", optionally
// followed by "~" and a group ID (none, or -1, for all groups).
class TRemoteAdminAddresses {
public:
  // Entries as loaded; AdminGroup: members of these groups count as
  // permitted. Wildcard entries count only with WildcardsAllowed (a password
  // is set): a sender's address is easily forged.
  TRemoteAdminAddresses(TdmML& DM, QStringList Entries, QString AdminGroup, bool WildcardsAllowed);

  // The address may send commands for Group ('' or an all-groups name: for
  // all groups).
  bool IsPermitted(const QString& Address, const QString& Group) const;
  // For at least one group.
  bool IsPermittedForAnyGroup(const QString& Address) const;
  bool IsPermittedForAllGroups(const QString& Address) const { return IsPermitted(Address, QString()); }
  // Every group of a comma list passes; an all-groups name counts as no group.
  bool IsAdminForGroup(const QString& Address, const QString& Groups) const;

private:
  bool Matches(const QString& Address, const QString& Group, bool AnyGroup) const;
  bool InAdminGroup(const QString& Address) const;

  TdmML& fDM;
  QStringList fEntries;
  QString fAdminGroup;
  bool fWildcardsAllowed;
};

// The example wildcard of the settings window's prompt.
inline constexpr const char* kExampleAdminDomain = "*@example.com";

// Enters Address (cleaned) once per group of the comma list Groups as
// address + "~" + group ID, or alone for an all-groups name; ReplaceIndex
// 0 or more: the first entry replaces that one. False with Error "Invalid
// Group" for an unknown group or "Invalid address" (List unchanged then).
bool AddRemoteAdminAddress(TdmML& DM, QStringList& List, const QString& Address, const QString& Groups,
                           int ReplaceIndex, QString& Error);
// Removes the entries of Address (ignoring case) for each group of Groups:
// for an all-groups name every entry of the address. False when a group
// failed; Error then holds one "ERROR: " line per failed group.
bool RemoveRemoteAdminAddress(TdmML& DM, QStringList& List, const QString& Address, const QString& Groups,
                              QString& Error);

// The address part of an entry and its group ID (-1 when none).
QString RemoteAdminEntryAddress(const QString& Entry);
int RemoteAdminEntryGroupID(const QString& Entry);
// The entry is a wildcard ("*@domain" or "*@*").
bool IsWildcardAdminEntry(const QString& Entry);
