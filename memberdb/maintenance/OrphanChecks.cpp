/*
 * Repairs disagreements between the member, link and group tables in two separate passes. Each
 * pass first copies the offending rows of a join into a vector and changes the tables only
 * afterwards, so the query is not being read while its rows are edited. Each loop then looks its
 * record up again by number, because the table may no longer match the copied row. Both passes
 * turn an exception into an error message and a false result, and neither one restores rows it
 * handled before a cancel or an error.
 */
#include "memberdb/maintenance/OrphanChecks.h"

#include <QString>

#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/ListQuery.h"
#include "memberdb/ReadQuery.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/DataSet.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// One member from the count query. GroupCount is counted from the link rows; it is not the number
// cached in the member record.
struct TCountRow {
  int MemberID = 0;
  QString Email;
  int GroupCount = 0;
};

// One link row without a member. Both numbers are kept so the row can be found, logged and
// recorded in the history once the query is done.
struct TLinkRow {
  int LinkID = 0;
  int MemberID = 0;
};

// Used only in the text of the question; the group itself is found through
// GetOrphanedMembersGroupID.
const QString kOrphanGroup = QStringLiteral("Orphaned_Members");

}  // namespace

// The order matters: links of deleted groups go first, so a member who was only in deleted groups
// counts as zero in the query below and is treated as an orphan in the same run. Members who still
// have a link only get their summary updated.
bool CheckForOrphanedMembers(TdmML& DM) {
  const QString tag = QStringLiteral("CheckForOrphanedMembers");
  SetQueryAbort(false);
  bool result = true;
  try {
    const QString links = DM.SqlTableName(*DM.tblLinks);
    const QString groups = DM.SqlTableName(*DM.tblGroups);
    const QString drop = QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %3 FROM %4 WHERE %5=TRUE)")
                             .arg(links, SqlName("GroupID"), SqlName("Index"), groups, SqlName("GroupDeleted"));
    // Only Done goes on. After an incomplete delete, the count below could still include links to
    // deleted groups.
    switch (DM.ExecuteSQLQuery(drop, DM.tblLinks.get(), 1, QString(), QString(), false)) {
      case TSqlResult::Done: break;
      case TSqlResult::Cancelled: AddToDebugLog(tag, QStringLiteral("Cancelled")); return false;
      case TSqlResult::Failed: return false;
    }
    DM.qryOtherExec->Close();

    if (!MainWindow::ShowProgress(QStringLiteral("Checking Membership"),
                                  QStringLiteral("Checking group counts of members"), 0, 100, true, true))
      return false;
    DM.tblLinks->SetFiltered(false);
    std::vector<TCountRow> rows;
    // The outer join keeps members without links, and Count skips their null GroupID, giving 0.
    // The second HAVING test is needed when the cached count is 0 as well: both numbers agree, so
    // the first test alone would miss that orphan. A cached 3 with two links is caught by the
    // first test.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT M2.\"Index\", M2.\"Email\", M2.\"GroupMembership\", Count(L2.\"GroupID\") As \"GroupCount\" "
            "FROM %1 M2 LEFT OUTER JOIN %2 L2 ON (M2.\"Index\" = L2.\"UserID\") GROUP BY M2.\"Index\", M2.\"Email\", "
            "M2.\"GroupMembership\" HAVING (Count(L2.\"GroupID\")<>M2.\"GroupMembership\") OR (Count(L2.\"GroupID\")=0)")
            .arg(DM.SqlTableName(*DM.tblMain), links);
    ReadQueryRows(DM, sql, [&rows](TDataSet& Row) {
      // Field 2, the cached count, serves the comparison inside the query and is not copied.
      rows.push_back({Row.Field(0)->AsInteger(), Row.Field(1)->AsString(), Row.Field(3)->AsInteger()});
    });
    AddToDebugLog(tag, QStringLiteral("Invalid Counts: %1").arg(rows.size()));
    if (rows.empty()) {
      MainWindow::HideProgress(false);
      return true;
    }
    int orphans = 0;
    // Rows with a count above zero are merely miscounted, so they do not add to the number that
    // triggers the question.
    for (const TCountRow& r : rows)
      if (r.GroupCount == 0) ++orphans;
    bool assign = false;
    if (orphans > 5) {
      const QString count = QString::number(orphans);
      const QString question =
          QStringLiteral("%1 members were found in your database that do not belong to any group. Do you want QVT to "
                         "add these members to the group, \"%2\"?")
              .arg(count, kOrphanGroup) +
          QStringLiteral("\r\n\r\n") + QStringLiteral("Yes: Add orphaned members to the group, \"%1\"").arg(kOrphanGroup) +
          QStringLiteral("\r\n") + QStringLiteral("No: Orphaned members will be removed from the mailing list");
      // Any answer other than Yes leaves assign false, which means removal, the same path that
      // small numbers take without a question.
      assign = ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo) == TMessageAnswer::Yes;
    }
    // The -1 is a placeholder; the group number is read only when assign is true.
    const int orphanGroup = assign ? GetOrphanedMembersGroupID(DM) : -1;
    int position = 0;
    const int total = int(rows.size());
    for (const TCountRow& r : rows) {
      AddToDebugLog(tag, QStringLiteral("Processing Orphan: %1 (%2)").arg(r.Email).arg(r.GroupCount));
      // A member gone since the query is skipped without advancing the progress. Finding the
      // member also makes it the current record, which the address check and the deletion below
      // rely on.
      if (!LocateMemberRecord(DM, r.MemberID)) continue;
      QString text;
      if (r.GroupCount >= 1) text = QStringLiteral("Updating group counts for member: %1");
      else if (assign) text = QStringLiteral("Assigning Orphaned Member: %1");
      else text = QStringLiteral("Removing orphaned member: %1");
      if (!MainWindow::ShowProgress(QStringLiteral("Checking Membership"), text.arg(r.Email), position++, total, false,
                                    true)) {
        result = false;
        break;
      }
      if (r.GroupCount >= 1) {
        UpdateMemberGroupSummary(DM, r.MemberID, 2, -1, -1, 0, 0);
        continue;
      }
      // The deletion works on the current record and takes no member number, so the address must
      // first match the one from the query, ignoring case. A mismatch throws, which ends the loop
      // before this member is changed.
      if (CurrentMemberAddress(DM).Email.compare(r.Email, Qt::CaseInsensitive) != 0)
        throw EError(QStringLiteral("Email mismatch"));
      if (assign) {
        if (AddUserToGroup(DM, true, r.MemberID, orphanGroup, 0, QStringLiteral("~117"), false, false, false,
                           QString(), true, true) == mrFailed)
          throw EError(QStringLiteral("Error adding user to group"));
      } else {
        DeleteCurrentMemberRecord(DM, 11001, -9, QStringLiteral("Checking member group counts"), CurrentDateTime(),
                                  QString(), true);
      }
    }
  } catch (const std::exception& e) {
    MainWindow::ShowProgressError();
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error detecting your orphaned members: ") + ExceptionMessage(e));
    result = false;
  }
  MainWindow::HideProgress(false);
  MainWindow::HideStatusProgress();
  return result;
}

bool CheckTblLinksForOrphans(TdmML& DM) {
  const QString tag = QStringLiteral("CheckTblLinksForOrphans");
  bool result = true;
  try {
    // A filter left on could hide rows from the lookups below and make an existing member look
    // missing.
    DM.tblLinks->SetFiltered(false);
    DM.tblMain->SetFiltered(false);
    if (!MainWindow::ShowProgress(QStringLiteral("Checking for Group Orphans"),
                                  QStringLiteral("Checking group membership of members..."), 0, 100, true, true))
      return false;
    std::vector<TLinkRow> rows;
    // A link without a member has null in the M2 columns, so testing the member's key for null
    // picks out the orphaned links.
    const QString sql = QStringLiteral(
                            "SELECT L2.\"Index\", L2.\"UserID\" FROM %1 L2 LEFT OUTER JOIN %2 M2 ON "
                            "(L2.\"UserID\"=M2.\"Index\") WHERE (M2.\"Index\" IS NULL)")
                            .arg(DM.SqlTableName(*DM.tblLinks), DM.SqlTableName(*DM.tblMain));
    ReadQueryRows(DM, sql, [&rows](TDataSet& Row) { rows.push_back({Row.Field(0)->AsInteger(), Row.Field(1)->AsInteger()}); });
    AddToDebugLog(tag, QStringLiteral("Orphans: %1").arg(rows.size()));
    const int n = int(rows.size());
    // Refusing empties the list and lets the code run to its normal end, so nothing is deleted and
    // the result is still true.
    if (n > 10 &&
        ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("%1 references were found in your database to members that no longer exist. Do "
                                       "you want QVT to remove these orphaned references?")
                            .arg(n),
                        TMessageButtons::YesNo) != TMessageAnswer::Yes)
      rows.clear();
    TLORNEXTable& links = *DM.tblLinks;
    THistoryDataTable history(*DM.tblHistory);
    // Starts the bar at about nine tenths. With 4 rows the positions run from 35 to 38 of a
    // maximum of 39.
    int position = 9 * n - 1;
    for (const TLinkRow& r : rows) {
      AddToDebugLog(tag, QStringLiteral("Processing Orphan: %1 (%2)").arg(r.LinkID).arg(r.MemberID));
      // The join said this member does not exist. If the lookup finds it after all, the two
      // disagree, and throwing keeps a valid link from being deleted.
      if (LocateMemberRecord(DM, r.MemberID)) throw EError(QStringLiteral("Reference to valid MemberID detected"));
      if (!MainWindow::ShowProgress(QStringLiteral("Checking Membership"),
                                    QStringLiteral("Removing orphaned reference (%1%2)").arg("UID").arg(r.MemberID),
                                    position++, 10 * n - 1, false, true)) {
        result = false;
        break;
      }
      links.SetFiltered(false);
      // A link that has already gone needs neither a deletion nor a history row.
      if (!links.Locate(QStringLiteral("Index"), r.LinkID, 0)) continue;
      AddToGeneralHistory(history, 4002, QString(), r.MemberID, 0, 0);
      links.Delete();
    }
  } catch (const std::exception& e) {
    MainWindow::ShowProgressError();
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error detecting group orphans: ") + ExceptionMessage(e));
    result = false;
  }
  MainWindow::HideProgress(false);
  return result;
}
