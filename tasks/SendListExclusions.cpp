/*
 * Decides whether an address may be put on a send list, and gives the reason as a code and a text.
 * IsMemberExcludedFromSending passes the work to ExclusionCode, which tries the reasons in a fixed
 * order and returns the first that applies, and logs any exclusion. CountReachableMembers counts
 * the members that can be reached by one kind of message, and NormalizedExclusionList prepares
 * exclusion entries for comparing.
 */
#include "tasks/SendListExclusions.h"

#include "foundation/DebugLogHook.h"
#include "foundation/MailRoutines.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/BlockedAddressList.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SmsRecipientText.h"
#include "tasks/TaskServices.h"

TServiceHook<bool(const QString& Email)> OwnDomainBlockHook("SetOwnDomainBlockHook",
                                                            "the own-domain block of the address rules");

void SetOwnDomainBlockHook(std::function<bool(const QString& Email)> Hook) { OwnDomainBlockHook.Set(std::move(Hook)); }

namespace {

// Without a hook set by SetOwnDomainBlockHook nothing counts as blocked, and the Provided test
// keeps the missing hook from being called.
bool OwnDomainBlocked(const QString& Email) { return OwnDomainBlockHook.Provided() && OwnDomainBlockHook(Email); }

// The address or its "*@domain" entry is in the blocked-address table.
bool InBlockedAddressTable(TdmML& DM, const QString& Email) {
  // A closed table blocks nobody. The empty test matters for letters, whose Address may be empty
  // when it gets here.
  if (!DM.tblBlockedAddresses->Active() || Email.isEmpty()) return false;
  return EmailInBlockedAddressesList(DM, Email) != TBlockedMatch::None;
}

bool BlockedAsUnsubscribed(TdmML& DM, const QString& Email) {
  if (!DM.tblRemoved->Active()) return false;
  TRemovedDataTable removed(*DM.tblRemoved);
  return CheckRemovedListBlocking(removed, MakeSmtpAddress(Email, QString(), false), QString(),
                                  TaskServices().ExcludeUndeliverableWithUnsubscribers()) != rbNotBlocked;
}

// The order decides which reason is reported: a member on vacation who is also in the exclusion
// list gets erInExclusionList, since vacation comes last.
int ExclusionCode(TdmML& DM, int Kind, const QString& Address, bool IsCurrentMember, const TSendExclusions& X) {
  bool vacation = false, recentlySent = false, hasPostal = true;
  // The fields come from the row tblMain stands on, so IsCurrentMember may be true only when that
  // row is the member in question. When it is false, the vacation, recently-sent and postal
  // reasons cannot apply.
  if (IsCurrentMember) {
    TLORNEXTable& m = *DM.tblMain;
    vacation = m.FieldByName("Vacation")->AsBoolean();
    // RecentDays 0 switches this off; with 7, a sent date less than seven days before now excludes
    // the member.
    recentlySent = X.RecentDays > 0 && DateTimeField(m, "AdminSentDate") > CurrentDateTime() - X.RecentDays;
    hasPostal = !m.FieldByName("Address")->AsString().isEmpty() && !m.FieldByName("City")->AsString().isEmpty();
  }
  if (Kind == rkEmail && Address.isEmpty()) return erNoEmail;
  if (Kind == rkSms && Address.isEmpty()) return erNoMobile;
  if (Kind == rkPostal && !hasPostal && X.ExcludeWithoutPostalAddress) return erNoPostalAddress;
  if (recentlySent) return erSentRecently;
  if (!X.ExclusionList.isEmpty()) {
    // A mobile number is brought to its normalized form first and must then equal a whole entry.
    // If it does not, the address comparison below still gets its turn.
    if (Kind == rkSms && X.ExclusionList.contains(NormalizeMobileNumber(Address))) return erInExclusionList;
    if (IsSmtpAddressInList(MakeSmtpAddress(Address, QString(), false), X.ExclusionList, true, true))
      return erInExclusionList;
  }
  if (X.CheckBlockingLists && Kind != rkSms) {
    if (BlockedAsUnsubscribed(DM, Address)) return erUnsubscribed;
    if (InBlockedAddressTable(DM, Address)) return erBlocked;
    // These two domain rules hold for e-mail only; letters are checked just against the two tables
    // above.
    if (Kind == rkEmail && (OwnDomainBlocked(Address) || IsEmailInList(Address, TaskServices().NeverSendDomainsList())))
      return erBlocked;
  }
  if (vacation) return erOnVacation;
  return erNotExcluded;
}

}  // namespace

int IsMemberExcludedFromSending(TdmML& DM, int Kind, const QString& Address, bool IsCurrentMember,
                                const TSendExclusions& Exclusions) {
  const int code = ExclusionCode(DM, Kind, Address, IsCurrentMember, Exclusions);
  if (code != erNotExcluded)
    AddToDebugLog(QStringLiteral("IsMemberExcludedFromSending"),
                  "Excluded: " + GetExclusionReasonText(code, Address, Exclusions.RecentDays));
  return code;
}

QString GetExclusionReasonText(int Reason, const QString& Address, int RecentDays) {
  const QString who = Address.isEmpty() ? QStringLiteral("Contact") : Address;
  switch (Reason) {
    case erNotExcluded: return QStringLiteral("%1 is not excluded").arg(who);
    case erInExclusionList: return QStringLiteral("%1 is listed in your excluded recipients list").arg(who);
    case erOnVacation: return QStringLiteral("%1 has enabled vacation mode").arg(who);
    // Both values go in with one arg call, so a "%2" inside the address is not mistaken for the
    // place of the days.
    case erSentRecently: return QStringLiteral("%1 has been sent an email in the last %2 days").arg(who, QString::number(RecentDays));
    case erUnsubscribed: return QStringLiteral("%1 was found in your Unsubscribed Addresses list").arg(who);
    case erNoEmail: return QStringLiteral("%1 does not have an email address").arg(who);
    case erNoMobile: return QStringLiteral("%1 does not have a mobile phone number").arg(who);
    case erNoPostalAddress: return QStringLiteral("%1 does not have a postal address").arg(who);
    case erBlocked: return QStringLiteral("%1 is a blocked email address").arg(who);
    default: return QStringLiteral("Unknown Status");
  }
}

int CountReachableMembers(TdmML& DM, int Kind, bool RequireCity) {
  TLORNEXTable& m = *DM.tblMain;
  try {
    // Without a filter the database can count by itself. An SQL count would not know the table's
    // filter, so a filtered table is walked row by row instead.
    if (!m.Filtered()) {
      const QString table = DM.SqlTableName(m);
      const QString empty = QStringLiteral("''");
      QString where;
      if (Kind == rkPostal)
        where = QStringLiteral("(%1<>%2) and (%3<>%2)").arg(SqlName("Address"), empty, SqlName("City"));
      else
        where = QStringLiteral("%1<>%2").arg(SqlName(Kind == rkSms ? "MobileRaw" : "Email"), empty);
      // When the postal address is not required, the condition built above is replaced by one that
      // is true for every row.
      if (Kind == rkPostal && !RequireCity) where = QStringLiteral("1=1");
      return DM.PerformSQLCount(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(SqlName("Index"), table, where));
    }
    // The loop moves the table's current row, so its Index is kept for the way back; -1 stands for
    // an empty table with no row to return to.
    const int position = m.IsEmpty() ? -1 : m.FieldByName("Index")->AsInteger();
    // The earlier state is kept so that data sources which were already off are not switched on
    // afterwards.
    const bool enabled = DM.DataSourcesEnabled();
    DM.EnableDataSources(false);
    int count = 0;
    for (m.First(); !m.Eof(); m.Next()) {
      const QString email = m.FieldByName("Email")->AsString(), mobile = m.FieldByName("MobileRaw")->AsString();
      const bool postal = !m.FieldByName("Address")->AsString().isEmpty() &&
                          !m.FieldByName("City")->AsString().isEmpty();
      if ((Kind == rkEmail && !email.isEmpty()) || (Kind == rkSms && !mobile.isEmpty()) ||
          (Kind == rkPostal && (!RequireCity || postal)))
        ++count;
    }
    if (position >= 0) m.Locate(QStringLiteral("Index"), position, 0);
    DM.EnableDataSources(enabled);
    return count;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("CountReachableMembers"), "Error: " + QString::fromUtf8(e.what()));
    // -1 tells the caller that counting failed, as opposed to 0 members found.
    return -1;
  }
}

QStringList NormalizedExclusionList(const QStringList& List) {
  QStringList result;
  for (const QString& entry : List)
    if (!entry.trimmed().isEmpty()) result << entry.trimmed().toLower();
  return result;
}
