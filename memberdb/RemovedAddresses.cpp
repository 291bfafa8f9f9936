/*
 * Records when and how an address left, and uses those records to decide whether it may come back.
 * AddToRemovedList writes them, the lookup tests and CheckRemovedListBlocking search them, and
 * GetRemovalRecordsText words them as history lines or picks out the newest date. Storage lies
 * behind TRemovedTable, while options, group names and the window come from HistoryServices.
 * Writer and view share one memo layout: the first line of AddressFields is the postal line, the
 * first line of Notes the groups text.
 */
#include "memberdb/RemovedAddresses.h"

#include <QRegularExpression>

#include <exception>

#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/ListOptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupNames.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryServices.h"

namespace {

constexpr int MaxHistoryLines = 30;

QString DomainEntry(const QString& Email) { return "*@" + GetEmailDomain(Email, true, false); }

QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

void LogError(const char* Tag, const std::exception& e) { AddToDebugLog(Tag, "ERROR: " + ErrorText(e)); }

bool AdminDeletionsCount() { return HistoryServices().BlockingOptions().BlockAdminDeletionsFromResubscribing; }

// The unsubscription test for one group (-1: the records for all groups).
bool UnsubscribedFromGroup(TRemovedTable& Table, const QString& Email, int Group) {
  // The group is matched exactly, so a search for group 4 does not find a record for all groups;
  // EmailInUnsubscribedTable asks again with -1 for those.
  return Table.LocateRecord(Email, Group, TWasBounce::False) ||
         (AdminDeletionsCount() && Table.LocateRecord(Email, Group, TWasBounce::Null)) ||
         Table.LocateRecord(DomainEntry(Email), Group, TWasBounce::False);
}

bool UnsubscribedFromAnyGroup(TRemovedTable& Table, const QString& Email) {
  return Table.LocateRecord(Email, std::nullopt, TWasBounce::False) ||
         (AdminDeletionsCount() && Table.LocateRecord(Email, std::nullopt, TWasBounce::Null)) ||
         Table.LocateRecord(DomainEntry(Email), std::nullopt, TWasBounce::False);
}

// The trailing comma belongs to the sentence KindLine builds: "Unsubscribed from the group, News,
// on ...". An ID that yields no name is called obsolete.
QString GroupPart(int GroupID) {
  if (GroupID == -1) return "from ALL groups";
  const QString name = HistoryServices().GroupName(GroupID);
  if (name.isEmpty()) return "from an obsolete group";
  return "from the group, " + name + ",";
}

QString KindLine(TWasBounce Value, int GroupID, TDateTime Date) {
  const char* format = Value == TWasBounce::False  ? "Unsubscribed %1 on %2"
                       : Value == TWasBounce::True ? "Removed %1 on %2 after too many undeliverable messages"
                                                   : "Deleted %1 on %2 by the Administrator";
  // Both values go in with one call of arg, so a group name containing "%2" is not mistaken for
  // the place of the date.
  return QString::fromUtf8(format).arg(GroupPart(GroupID), DateTimeToText(Date));
}

}  // namespace

// No value and TWasBounce::Null are different answers: Null is the coding of -9, no value means
// the kind cannot be coded. AddToRemovedList depends on the difference.
std::optional<TWasBounce> WasBounceOfKind(int Kind) {
  switch (Kind) {
    case rkUnsubscribed: return TWasBounce::False;
    case rkUndeliverable: return TWasBounce::True;
    case rkDeletedByAdmin: return TWasBounce::Null;
  }
  return std::nullopt;
}

int KindOfWasBounce(TWasBounce Value) {
  switch (Value) {
    case TWasBounce::False: return rkUnsubscribed;
    case TWasBounce::True: return rkUndeliverable;
    case TWasBounce::Null: break;
  }
  return rkDeletedByAdmin;
}

bool AddToRemovedList(TRemovedTable& Table, const TSmtpAddress& Address, const QString& AddressText,
                      const QString& Language, int Kind, TDateTime Date, const QString& GroupsText, int GroupID,
                      const QString& Notes, const QStringList* CustomFields) {
  const QString email = GetSmtpAddressEmail(Address);
  if (email.isEmpty()) return true;
  try {
    const std::optional<TWasBounce> bounce = WasBounceOfKind(Kind);
    // A kind without a WasBounce value, such as 5, skips the duplicate check, so each such call
    // appends a record, which KindOfWasBounce later reads as -9.
    if (bounce && Table.LocateEmail(email, false)) {
      if (Table.LocateRecord(email, GroupID, bounce)) return true;
      // A record for all groups makes one for a single group superfluous, but not the other way
      // round: with records for groups 2 and 4 present, a call for -1 still appends.
      if (GroupID != -1 && Table.LocateRecord(email, -1, bounce)) return true;
    }
    TRemovedRecord record;
    record.Date = DateOrNow(Date, 0);
    record.Email = email;
    record.FullName = Address.Name;
    // The address line goes in even when empty, since readers take line one as the address and the
    // rest as custom fields. AddressText must therefore hold no line break of its own.
    QStringList details{AddressText};
    if (CustomFields) details += *CustomFields;
    record.AddressFields = details.join("\r\n");
    record.WasInGroup = GroupID;
    // A kind other than the three known ones is stored like an
    // administrator deletion (WasBounce empty), as the field cannot say more.
    record.WasBounce = bounce.value_or(TWasBounce::Null);
    // Group 4 with an empty GroupsText and the notes "moved" is stored as "4", CR LF, "moved". For
    // all groups the first line stays empty, which keeps a note from being read as the groups
    // text.
    QString groups = GroupsText;
    if (groups.isEmpty() && GroupID >= 0) groups = QString::number(GroupID);
    record.Notes = Notes.isEmpty() ? groups : groups + "\r\n" + Notes;
    record.Language = Language;
    Table.AppendRecord(record);
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog("AddToRemovedList", "ERROR: " + ErrorText(e));
    return false;
  }
}

bool EmailInRemovedTable(TRemovedTable& Table, const TSmtpAddress& Address, bool Partial) {
  const QString email = GetSmtpAddressEmail(Address);
  // An empty address is answered before the search, as with Partial every e-mail begins with the
  // empty text.
  if (email.isEmpty()) return false;
  try {
    return Table.LocateEmail(email, Partial);
  } catch (const std::exception& e) {
    LogError("EmailInUndeliverableTable", e);
    return false;
  }
}

bool EmailInUndeliverableTable(TRemovedTable& Table, const TSmtpAddress& Address) {
  const QString email = GetSmtpAddressEmail(Address);
  if (email.isEmpty()) return false;
  try {
    return Table.LocateRecord(email, std::nullopt, TWasBounce::True);
  } catch (const std::exception& e) {
    LogError("EmailInUndeliverableTable", e);
    return false;
  }
}

bool EmailInUnsubscribedTable(TRemovedTable& Table, const TSmtpAddress& Address, const QString& GroupName) {
  const QString email = GetSmtpAddressEmail(Address);
  if (email.isEmpty()) return false;
  try {
    // Without a record for the address or its domain entry, the narrower searches below, up to six
    // of them, could not hit and are spared.
    if (!Table.LocateEmail(email, false) && !Table.LocateEmail(DomainEntry(email), false)) return false;
    if (GroupName.isEmpty()) return UnsubscribedFromAnyGroup(Table, email);
    const int group = HistoryServices().GroupID(GroupName);
    // A name without a group (negative ID) skips this search; records for all groups can still
    // count.
    if (group >= 0 && UnsubscribedFromGroup(Table, email, group)) return true;
    return UnsubscribedFromGroup(Table, email, -1);
  } catch (const std::exception& e) {
    LogError("EmailInUnsubscribedTable", e);
    return false;
  }
}

int CheckRemovedListBlocking(TRemovedTable& Table, const TSmtpAddress& Address, const QString& GroupName,
                             bool CheckBounced) {
  const QString email = GetSmtpAddressEmail(Address);
  const TBlockingOptions& options = HistoryServices().BlockingOptions();
  const bool checkBounces = CheckBounced && options.BlockUndeliverables;
  if (email.isEmpty() || (options.UnsubscriberBlocking == 0 && !checkBounces)) return rbNotBlocked;
  if (!Table.LocateEmail(email, false) && !Table.LocateEmail(DomainEntry(email), false)) return rbNotBlocked;
  bool unsubscribed = false;
  // Mode 1 asks about the wanted group, mode 2 passes an empty name so that having left any group
  // is enough. An address that left group 2 and now asks for group 4 passes in mode 1 and is
  // refused in mode 2.
  if (options.UnsubscriberBlocking == 1) unsubscribed = EmailInUnsubscribedTable(Table, Address, GroupName);
  else if (options.UnsubscriberBlocking == 2) unsubscribed = EmailInUnsubscribedTable(Table, Address, QString());
  if (unsubscribed) return rkUnsubscribed;
  if (checkBounces && EmailInUndeliverableTable(Table, Address)) return rkUndeliverable;
  return rbNotBlocked;
}

bool GetRemovalRecordsText(TRemovedTable& Table, const QString& Email, bool Partial, QString& Text,
                           bool FirstDateOnly, int GroupID, bool ShowError, TDateTime& Date) {
  Text.clear();
  Date = 0;
  if (Email.isEmpty() || HistoryServices().MembershipTableExclusive()) return false;
  try {
    const std::vector<TRemovalRow> rows = Table.RemovalRows(Email, Partial);
    int lines = 0;
    bool first = true;
    for (const TRemovalRow& row : rows) {
      // With GroupID 4 the rows of group 4 and those for all groups (-1) pass, while a row of
      // group 7 is skipped.
      if (GroupID >= 0 && row.WasInGroup != -1 && row.WasInGroup != GroupID) continue;
      if (lines == MaxHistoryLines) {
        Text += "\r\n\r\n" + QString("And %1 more records").arg(IntToStrSep(qint64(rows.size()) - MaxHistoryLines));
        break;
      }
      // Rows come newest first. With FirstDateOnly the first row that passes is therefore the
      // newest and ends the loop; in the full history Date moves on with each row and ends at the
      // oldest one listed.
      Date = row.Date;
      if (first && FirstDateOnly) {
        Text = DateTimeToText(row.Date);
        break;
      }
      first = false;
      Text += "\r\n";
      if (Partial && row.Email != Email) Text += row.Email + ": ";
      Text += KindLine(row.WasBounce, row.WasInGroup, row.Date);
      ++lines;
    }
    return !Text.isEmpty();
  } catch (const std::exception& e) {
    if (ShowError)
      ShowUserMessage(TMessageKind::Error, "Error encountered returning your removal record: " + ErrorText(e));
    return false;
  }
}

bool GetRemovalHistoryText(TRemovedTable& Table, const QString& Email, bool Partial, QString& Text, bool ShowError) {
  TDateTime date = 0;
  return GetRemovalRecordsText(Table, Email, Partial, Text, false, -1, ShowError, date);
}

TDateTime GetLastRemovalDate(TRemovedTable& Table, const TSmtpAddress& Address, const QString& GroupName) {
  const QString email = GetSmtpAddressEmail(Address);
  if (email.isEmpty()) return 0;
  int group = -1;
  if (!GroupName.isEmpty() && !IsAllGroupsName(GroupName.trimmed(), false)) {
    group = HistoryServices().GroupID(GroupName);
    // An unknown group has to leave here, as its negative ID would otherwise pass for all groups
    // below.
    if (group < 0) return 0;
  }
  QString text;
  TDateTime date = 0;
  if (group >= 0 && Table.LocateRecord(email, group, std::nullopt))
    GetRemovalRecordsText(Table, email, false, text, true, group, false, date);
  if (date == 0 && Table.LocateEmail(email, false))
    GetRemovalRecordsText(Table, email, false, text, true, -1, false, date);
  return date;
}

TRemovalRecordView MakeRemovalRecordView(const TRemovedRecord& Record, const QString& HistoryText) {
  // CR LF stands first in the pattern so that the pair counts as one break, not as two with an
  // empty line between them.
  static const QRegularExpression LineBreak("\r\n|\r|\n");
  TRemovalRecordView view;
  const char* kind = Record.WasBounce == TWasBounce::False  ? "Unsubscribed: "
                     : Record.WasBounce == TWasBounce::True ? "Undeliverable: "
                                                            : "Deleted: ";
  view.Title = kind + GetSmtpAddressText(TSmtpAddress{Record.FullName, Record.Email});
  view.Body = "*History\r\n" + HistoryText.trimmed();
  const qsizetype notesBreak = Record.Notes.indexOf(LineBreak);
  const QString groups = notesBreak < 0 ? Record.Notes : Record.Notes.left(notesBreak);
  const QString names = HistoryServices().GroupIDListToNames(groups.trimmed());
  if (!names.isEmpty()) view.Body += "\r\nSubscribed Groups: " + names;
  // split returns at least one element even for an empty memo, so takeFirst has a line to take;
  // what then remains in details is the custom fields.
  QStringList details = Record.AddressFields.split(LineBreak);
  const QString card = FormatQVTAddressCard(StrToQVTAddress(details.takeFirst()), false, true);
  if (!card.isEmpty()) view.Body += "\r\n\r\n*Address\r\n" + card;
  const QString notes = notesBreak < 0 ? QString() : Record.Notes.mid(notesBreak).trimmed();
  if (!notes.isEmpty()) view.Body += "\r\n\r\n*Notes\r\n" + notes;
  details.removeAll(QString());
  if (!details.isEmpty()) view.Body += "\r\n\r\n*Custom Fields\r\n" + details.join("\r\n").replace('=', ": ");
  return view;
}

void ShowRemovalRecord(TRemovedTable& Table) {
  // The record is copied before the history is read, because that search may move the table's
  // cursor off the record to be shown.
  const TRemovedRecord record = Table.CurrentRecord();
  QString history;
  if (!GetRemovalHistoryText(Table, record.Email, false, history, true)) return;
  const TRemovalRecordView view = MakeRemovalRecordView(record, history);
  HistoryServices().ShowRemovalRecordWindow(view.Title, view.Body.split("\r\n"));
}
