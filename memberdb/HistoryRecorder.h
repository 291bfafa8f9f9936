#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/HistoryActivity.h"

// The writers of member, group and mailing-list history. Every writer is
// silent while the history table is closed, for code 0 and while history is
// disabled, and none raises: a failed row is only logged, so history never
// breaks the operation that records it.

// One history row as it is inserted (Index is the table's, SearchHit 0).
struct THistoryRow {
  TDateTime Date = 0;
  int UserID = 0;  // member ID; 0 for rows of no member
  QString Email;
  int HistoryCode = 0;
  QString Detail;
  int DetailID = 0;
  int MessageID = 0;  // sending-history index of the message concerned
};

// The history table as the writers use it.
class THistoryTable {
public:
  virtual ~THistoryTable() = default;
  virtual bool IsOpen() const = 0;
  // Inserts one row in one step.
  virtual void AppendRow(const THistoryRow& Row) = 0;
};

// A member record whose activity and response counters history advances.
class TMemberCounterRecord {
public:
  virtual ~TMemberCounterRecord() = default;
  virtual TMemberCounters ReadCounters() = 0;
  // Writes the counters into the record, which is in edit mode.
  virtual void WriteCounters(const TMemberCounters& Counters) = 0;
  virtual void Edit() = 0;
  virtual void Post() = 0;
  virtual void Cancel() = 0;
};

// The row AddToHistoryEx inserts, dated now when Date is below 1.
THistoryRow MakeHistoryRow(int UserID, const TSmtpAddress& Address, int HistoryCode, const QString& Detail,
                           int DetailID, int MessageID, TDateTime Date);
// Inserts one row: the e-mail of Address, the date (now when below 1).
// Codes 1009 and 14012 are stored as 1009 without an e-mail, as 14012 with one.
void AddToHistoryEx(THistoryTable& Table, int UserID, const TSmtpAddress& Address, int HistoryCode,
                    const QString& Detail, int DetailID, int MessageID, TDateTime Date);
// A row of no member for the address.
void AddToHistory(THistoryTable& Table, const TSmtpAddress& Address, int HistoryCode, const QString& Detail,
                  int DetailID, int MessageID, TDateTime Date);
// A row of no member and no address.
void AddToGeneralHistory(THistoryTable& Table, int HistoryCode, const QString& Detail, int DetailID, int MessageID,
                         TDateTime Date);
// The row for a member record, advancing its counters (InEdit: the record is
// put in edit mode and posted here; else the caller holds it in edit mode).
// A first response to a newer administrator message records statistics
// event 11; a contact-log response also records an 8003 row.
void AddMemberHistoryItem(THistoryTable& Table, TMemberCounterRecord& Member, int UserID, const TSmtpAddress& Address,
                          TDateTime Date, int HistoryCode, const QString& Detail, int DetailID, int MessageID,
                          bool InEdit);
// A row with DetailID = GroupID, only for GroupID above 0.
void AddGroupHistoryItem(THistoryTable& Table, int GroupID, int HistoryCode, const QString& Detail,
                         const TSmtpAddress& Address, int MessageID, TDateTime Date);
// One row per comma-separated group name; names of no group are skipped.
void AddToGroupsHistory(THistoryTable& Table, const QString& Groups, int HistoryCode, const QString& Detail,
                        const TSmtpAddress& Address, int MessageID, TDateTime Date);
// The rows of a message (6000, 6020 per group) or campaign (6003, 6002 per
// group) sent to groups, dated now.
void AddMessageSentHistory(THistoryTable& Table, const QString& Detail, const QString& Groups, int DetailID,
                           int MessageID, bool IsCampaign);
// The rows of a member's message forwarded to groups; Count is the number
// of recipients (below 0 a failure, 0 none).
void AddMemberForwardHistory(THistoryTable& Table, int Count, const QString& Groups, const QString& Subject,
                             const TSmtpAddress& Address);
// Prefix, "~" and Text cut to 60 characters with an ellipsis.
QString MakeHistoryDetail(const QString& Prefix, const QString& Text);
