#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

// The removed-address list: one record per address, group and kind of
// removal, kept when a member unsubscribes, bounces too often or is deleted
// by the administrator. The records tell when an address left and let the
// subscribe, validation and sending paths refuse former members by the
// blocking options.

// Kinds of removal, as passed around.
constexpr int rkUnsubscribed = -1;
constexpr int rkUndeliverable = 9;
constexpr int rkDeletedByAdmin = -9;
// CheckRemovedListBlocking's answer for an address that is not blocked.
constexpr int rbNotBlocked = -999;

// How a record's WasBounce field codes its kind: False unsubscribed, True
// undeliverable, null (empty) deleted by the administrator.
enum class TWasBounce { False, True, Null };

// The WasBounce value of a kind; none for a kind other than -1, 9 and -9.
std::optional<TWasBounce> WasBounceOfKind(int Kind);
// The kind a WasBounce value stands for.
int KindOfWasBounce(TWasBounce Value);

// One record as it is appended.
struct TRemovedRecord {
  TDateTime Date = 0;
  QString Email;
  QString FullName;
  QString AddressFields;  // the details line, then the custom-field lines
  int WasInGroup = -1;  // the group left; -1 all groups
  TWasBounce WasBounce = TWasBounce::Null;
  QString Notes;  // the groups text, then CR LF and the member's notes
  QString Language;
};

// One row of the removal-history query.
struct TRemovalRow {
  QString Email;
  int WasInGroup = -1;
  TWasBounce WasBounce = TWasBounce::Null;
  TDateTime Date = 0;
};

// The removed-members table as these routines use it. E-mails compare
// ignoring case; the table's filter is off for every search.
class TRemovedTable {
public:
  virtual ~TRemovedTable() = default;

  // Some record's Email equals Email (begins with it when Partial).
  virtual bool LocateEmail(const QString& Email, bool Partial) = 0;
  // Some record has this Email and, where given, this WasInGroup and WasBounce.
  virtual bool LocateRecord(const QString& Email, std::optional<int> WasInGroup,
                            std::optional<TWasBounce> WasBounce) = 0;
  // The current record (the one the removed-members view shows).
  virtual TRemovedRecord CurrentRecord() = 0;
  // Appends and posts one record.
  virtual void AppendRecord(const TRemovedRecord& Record) = 0;
  // The records whose Email equals Email (contains it when Partial), newest
  // first. Raises "Unexpected SQL Error" when the query fails.
  virtual std::vector<TRemovalRow> RemovalRows(const QString& Email, bool Partial) = 0;
};

// Adds a record unless the address is empty or an equal one exists (same
// address, group and kind; a record for all groups covers every group).
// True when added, already there or empty; False when the append failed.
// CustomFields are "name=value" lines; Notes follow the groups text, which
// defaults to the group ID (an empty line for all groups).
bool AddToRemovedList(TRemovedTable& Table, const TSmtpAddress& Address, const QString& AddressText,
                      const QString& Language, int Kind, TDateTime Date, const QString& GroupsText, int GroupID,
                      const QString& Notes, const QStringList* CustomFields);

// Some record's Email equals the address (begins with it when Partial);
// False on any error (logged).
bool EmailInRemovedTable(TRemovedTable& Table, const TSmtpAddress& Address, bool Partial);
// A record of kind 9 exists for the address; False on any error (logged).
bool EmailInUndeliverableTable(TRemovedTable& Table, const TSmtpAddress& Address);
// The address (or its "*@domain" entry) counts as unsubscribed from the
// group, or from any group for an empty GroupName. Administrator deletions
// count only with BlockAdminDeletionsFromResubscribing, and never for domain
// entries. False on any error (logged).
bool EmailInUnsubscribedTable(TRemovedTable& Table, const TSmtpAddress& Address, const QString& GroupName);
// -1 blocked as a former unsubscriber, 9 as a former undeliverable address
// (only with CheckBounced and BlockUndeliverables), else rbNotBlocked. A
// failure of the first search reaches the caller.
int CheckRemovedListBlocking(TRemovedTable& Table, const TSmtpAddress& Address, const QString& GroupName,
                             bool CheckBounced);

// The history of an address's removal records, newest first, each line
// after CR LF (so Text begins with a line break); with GroupID 0 or more
// only records of that group or of all groups. With FirstDateOnly Text is
// only the date of the newest one. Date is the date of the last record
// listed. After 30 lines the rest are summed up in one line. False when Text
// is empty; an error is shown only with ShowError.
bool GetRemovalRecordsText(TRemovedTable& Table, const QString& Email, bool Partial, QString& Text,
                           bool FirstDateOnly, int GroupID, bool ShowError, TDateTime& Date);
// GetRemovalRecordsText for all groups with the full history.
bool GetRemovalHistoryText(TRemovedTable& Table, const QString& Email, bool Partial, QString& Text, bool ShowError);
// The date of the newest record concerning the group (any group for an
// empty or all-groups name); 0 when none or the group is unknown.
TDateTime GetLastRemovalDate(TRemovedTable& Table, const TSmtpAddress& Address, const QString& GroupName);

// What the removal-record window shows for a record and its history text.
struct TRemovalRecordView {
  QString Title;  // the kind and the address
  QString Body;  // "*"-headed sections: history, groups, address, notes, custom fields
};
TRemovalRecordView MakeRemovalRecordView(const TRemovedRecord& Record, const QString& HistoryText);
// Shows the current record in the removal-record window, when the address
// has a removal history.
void ShowRemovalRecord(TRemovedTable& Table);
