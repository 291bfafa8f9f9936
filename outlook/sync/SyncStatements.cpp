#include "outlook/sync/SyncStatements.h"

#include "foundation/Exceptions.h"
#include "memberdb/SqlDateText.h"
#include "outlook/sync/SyncActionCodes.h"

namespace {

QString NotYetListed(const QString& Address, const TSyncTableNames& T) {
  return QStringLiteral("UPPER(%1) NOT IN (SELECT UPPER(Email) FROM %2)").arg(Address, T.Sync);
}

QString MembersWithContacts(const TSyncTableNames& T) {
  return QStringLiteral(" FROM %1 M LEFT OUTER JOIN %2 C ON UPPER(M.Email) = UPPER(C.Email1Address)")
      .arg(T.Members, T.Contacts);
}

}  // namespace

QString ClassificationStatement(int Kind, int Status, int Action, const TSyncTableNames& T) {
  const QString insert =
      QStringLiteral("INSERT INTO %1 (Status, Action, Email, FullName, Company, QvtMemberIndex, OutlookEntryID, "
                     "ModifiedDate) SELECT %2, %3, ")
          .arg(T.Sync)
          .arg(Status)
          .arg(Action);
  switch (Kind) {
    case sqQvtOnly:
      return insert + QStringLiteral("M.Email, M.FullName, M.Company, M.\"Index\", C.EntryID, M.ModifyDate") +
             MembersWithContacts(T) + QStringLiteral(" WHERE C.\"Index\" IS NULL AND ") +
             NotYetListed(QStringLiteral("M.Email"), T);
    case sqOutlookOnly:
      return insert +
             QStringLiteral("C.Email1Address, C.FullName, C.CompanyName, M.\"Index\", C.EntryID, "
                            "C.LastModificationTime FROM %1 C LEFT OUTER JOIN %2 M ON UPPER(M.Email) = "
                            "UPPER(C.Email1Address) WHERE M.\"Index\" IS NULL AND ")
                 .arg(T.Contacts, T.Members) +
             NotYetListed(QStringLiteral("C.Email1Address"), T);
    case sqChangedInQvt:
    case sqChangedInOutlook:
    case sqChangedInBoth:
    case sqUnchanged: {
      const QString qvtChanged = QStringLiteral("M.ModifyDate > M.LastSyncDate");
      const QString outlookChanged = QStringLiteral("C.LastModificationTime > M.LastSyncDate");
      QString where = QStringLiteral(" WHERE ");
      if (Kind == sqChangedInQvt) where += qvtChanged + QStringLiteral(" AND ");
      if (Kind == sqChangedInOutlook) where += outlookChanged + QStringLiteral(" AND ");
      if (Kind == sqChangedInBoth) where += qvtChanged + QStringLiteral(" AND ") + outlookChanged + QStringLiteral(" AND ");
      return insert +
             QStringLiteral("M.Email, M.FullName, M.Company, M.\"Index\", C.EntryID, IF(M.ModifyDate > "
                            "C.LastModificationTime, M.ModifyDate, C.LastModificationTime)") +
             MembersWithContacts(T) + where + NotYetListed(QStringLiteral("M.Email"), T);
    }
    default: throw EError(QStringLiteral("Unknown Query"));
  }
}

QString LastSyncDateStatement(const TSyncTableNames& T, TDateTime When) {
  return QStringLiteral("UPDATE %1 SET LastSyncDate = %2 WHERE UPPER(Email) IN (SELECT UPPER(Email) FROM %3 WHERE "
                        "Action <> %4)")
      .arg(T.Members, DateTimeToSQLStr(true, When), T.Sync)
      .arg(int(saSkip));
}
