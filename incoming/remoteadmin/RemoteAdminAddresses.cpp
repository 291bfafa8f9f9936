#include "incoming/remoteadmin/RemoteAdminAddresses.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupNames.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

int GroupIDOf(TdmML& DM, const QString& Group) {
  const QString g = Group.trimmed();
  if (IsAllGroupsName(g, true)) return -1;
  return GetGroupID(*DM.tblGroups, g, false, true, false);
}

QString DomainWildcard(const QString& Upper) {
  const qsizetype at = Upper.lastIndexOf(u'@');
  return at < 0 ? QString() : QStringLiteral("*@") + Upper.mid(at + 1);
}

}  // namespace

QString RemoteAdminEntryAddress(const QString& Entry) { return Entry.section(u'~', 0, 0).trimmed(); }

int RemoteAdminEntryGroupID(const QString& Entry) {
  if (!Entry.contains(u'~')) return -1;
  bool ok = false;
  const int id = Entry.section(u'~', 1).trimmed().toInt(&ok);
  return ok ? id : -2;
}

bool IsWildcardAdminEntry(const QString& Entry) { return RemoteAdminEntryAddress(Entry).startsWith(u'*'); }

TRemoteAdminAddresses::TRemoteAdminAddresses(TdmML& DM, QStringList Entries, QString AdminGroup, bool WildcardsAllowed)
    : fDM(DM), fEntries(std::move(Entries)), fAdminGroup(std::move(AdminGroup)), fWildcardsAllowed(WildcardsAllowed) {}

bool TRemoteAdminAddresses::Matches(const QString& Address, const QString& Group, bool AnyGroup) const {
  const QString address = CleanEmailAddress(Address).toUpper();
  if (address.isEmpty()) return false;
  const QString id = QString::number(AnyGroup ? -1 : GroupIDOf(fDM, Group));
  const QString wildcard = DomainWildcard(address);
  for (const QString& e : fEntries) {
    QString entry = e.trimmed().toUpper();
    if (entry.isEmpty()) continue;
    if (!fWildcardsAllowed && IsWildcardAdminEntry(entry)) continue;
    if (AnyGroup) entry = RemoteAdminEntryAddress(entry);
    // "~-1" binds an entry to all groups, which permits it for any one of them.
    const QStringList forms = {address,          wildcard,          QStringLiteral("*@*"),
                               address + u'~' + id, wildcard + u'~' + id, QStringLiteral("*@*~") + id,
                               address + QStringLiteral("~-1"), wildcard + QStringLiteral("~-1"),    QStringLiteral("*@*~-1")};
    if (forms.contains(entry)) return true;
  }
  return InAdminGroup(address);
}

bool TRemoteAdminAddresses::InAdminGroup(const QString& Address) const {
  if (fAdminGroup.trimmed().isEmpty()) return false;
  const int member = GetMemberIDOfAddress(fDM, MakeSmtpAddressFromEmail(Address, false));
  return member >= 0 && IsMemberInGroups(fDM, member, fAdminGroup.trimmed());
}

bool TRemoteAdminAddresses::IsPermitted(const QString& Address, const QString& Group) const {
  return Matches(Address, Group, false);
}

bool TRemoteAdminAddresses::IsPermittedForAnyGroup(const QString& Address) const {
  return Matches(Address, QString(), true);
}

bool TRemoteAdminAddresses::IsAdminForGroup(const QString& Address, const QString& Groups) const {
  try {
    if (Address.trimmed().isEmpty()) return false;
    const QString groups = Groups.trimmed();
    if (IsAllGroupsName(groups, true)) return IsPermitted(Address, QString());
    if (groups.contains(u',')) {
      for (const QString& g : SplitGroupList(groups))
        if (!g.trimmed().isEmpty() && !IsPermitted(Address, g)) return false;
      return true;
    }
    return IsPermitted(Address, groups);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("IsAdminForGroup"), QStringLiteral("Error: ") + ExceptionMessage(e));
    return false;
  }
}

bool AddRemoteAdminAddress(TdmML& DM, QStringList& List, const QString& Address, const QString& Groups,
                           int ReplaceIndex, QString& Error) {
  const QString address = CleanEmailAddress(Address);
  if (address.isEmpty() || !address.contains(u'@') || address.contains(u'~') || address.contains(u' ')) {
    Error = QStringLiteral("Invalid address");
    return false;
  }
  QStringList entries;
  if (IsAllGroupsName(Groups.trimmed(), true)) {
    entries << address;
  } else {
    for (const QString& g : SplitGroupList(Groups)) {
      if (g.trimmed().isEmpty()) continue;
      const int id = GroupIDOf(DM, g);
      if (id < 0) {
        Error = QStringLiteral("Invalid Group");
        return false;
      }
      entries << address + u'~' + QString::number(id);
    }
  }
  QStringList list = List;
  bool replaced = ReplaceIndex < 0 || ReplaceIndex >= list.size();
  for (const QString& e : entries) {
    const bool present = list.contains(e, Qt::CaseInsensitive);
    if (!replaced) {
      replaced = true;
      if (present) list.removeAt(ReplaceIndex);
      else list[ReplaceIndex] = e;
    } else if (!present) {
      list << e;
    }
  }
  List = list;
  return true;
}

bool RemoveRemoteAdminAddress(TdmML& DM, QStringList& List, const QString& Address, const QString& Groups,
                              QString& Error) {
  const QString address = CleanEmailAddress(Address);
  QStringList errors;
  const bool all = IsAllGroupsName(Groups.trimmed(), true);
  const QStringList groups = all ? QStringList{QString()} : SplitGroupList(Groups);
  for (const QString& g : groups) {
    if (!all && g.trimmed().isEmpty()) continue;
    const int id = all ? -1 : GroupIDOf(DM, g);
    if (!all && id < 0) {
      errors << QStringLiteral("ERROR: Unknown Group: ") + g.trimmed();
      continue;
    }
    const qsizetype before = List.size();
    for (qsizetype i = List.size() - 1; i >= 0; --i) {
      const QString& e = List[i];
      if (RemoteAdminEntryAddress(e).compare(address, Qt::CaseInsensitive) != 0) continue;
      if (all || RemoteAdminEntryGroupID(e) == id) List.removeAt(i);
    }
    if (List.size() == before)
      errors << (all ? QStringLiteral("ERROR: %1 was not found in the list of Remote Admin addresses").arg(address)
                     : QStringLiteral("ERROR: %1 was not found in the list of Remote Admin addresses for the group, %2")
                           .arg(address, g.trimmed()));
  }
  Error = errors.join(QStringLiteral("\r\n"));
  return errors.isEmpty();
}
