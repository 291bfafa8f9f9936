#include "tasks/SendTaskAddress.h"

#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tasks/SendTaskStates.h"

bool UpdateMemberAddressInSendTasks(TdmML& DM, int MemberID, const TSmtpAddress& Address) {
  if (MemberID < 1) return true;
  const QString address = SqlText(GetSmtpAddressText(Address));
  // Built by joining, not by placeholders: the address text may hold "%" signs.
  const QString sql = "UPDATE " + DM.SqlTableName(*DM.tblSendTasks) + " SET " + SqlName("DisplayRecipients") + "=" +
                      address + "," + SqlName("SendCustomToRecip") + "=" + address + " WHERE (" +
                      SqlName("CheckUserID") + "=" + QString::number(MemberID) + ") AND (" + SqlName("Status") +
                      QStringLiteral(" NOT IN (%1,%2,%3))").arg(tsCompleted).arg(tsCancelled).arg(tsArchived);
  return DM.ExecuteSQLQuery(sql, DM.tblSendTasks.get(), 0, QString(), QString(), false) == TSqlResult::Done;
}
