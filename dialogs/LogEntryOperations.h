#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/SubscribeCommand.h"
#include "memberdb/UnsubscribeCommand.h"
#include "dialogs/ReprocessEntry.h"

class TdmML;
class THistoryImportHost;
class TLORNEXTable;

// The operations of the log views on their selected rows: deleting
// entries, moving errors to the removed list, re-adding or removing again
// removed addresses, confirming or resending double opt-in requests,
// vacation records, subscription reminders and removing subscriptions.
// Every operation takes the Index keys of the selected rows of its table in
// selection order, positions the table on each in turn, shows the main
// window's progress above its threshold (a cancel stops after the current
// row), catches its errors and reports them with its own message; rows done
// before an error or a cancel keep their changes.

// The log tables, in the order of the log pages.
enum class TLogTable { Errors, Pending, Vacation, Removed, Links, SendLog, History };

// Answers of the reprocessing confirmation.
struct TReprocessChoice {
  bool Confirmed = false;
  bool SendAcknowledgement = false;  // the remembered AckManualEntries
  bool DoubleOptIn = false;          // the remembered DoubleOptInManualEntries
};

// What the operations need of the main window. An empty service is
// missing: the operation logs that and answers the safe way (Cancel, no
// change).
struct TLogOperationsHost {
  // Folders whose files the program may delete with a log row (the program's
  // temporary folder, the database folder).
  QStringList OwnFolders;
  // The reprocessing confirmation: heading, groups text and kind (1 add,
  // -1 remove).
  std::function<TReprocessChoice(const QString& Heading, const QString& Groups, int Kind)> ConfirmReprocessing;
  // The removal confirmation for Count subscriptions: -9, -1, 9 or -999 (cancelled).
  std::function<int(int Count)> ConfirmRemoval;
  // The subscribe or unsubscribe processing of the main window; with
  // IgnoreUnsubscriberBlocking former unsubscribers are not refused.
  std::function<bool(bool Subscribe, const TSubscribeRequest& Request, bool IgnoreUnsubscriberBlocking)>
      ProcessSubscribeOrUnsubscribe;
  // The administrator confirms the pending request of that number.
  std::function<bool(int RequestNumber)> ConfirmRequest;
  // Sends the confirmation request of the current pending row again.
  std::function<void(bool Reminder)> ResendCurrentRequest;
  // Deletes a sending log and its companions when it is one of the
  // database's own logs.
  std::function<bool(const QString& LogFile)> DeleteSendLogFiles;
  // The date dialog: Caption, the prompt and the proposed date; false on Cancel.
  std::function<bool(const QString& Caption, const QString& Prompt, TDateTime& Date)> AskDate;
  // The reprocessing of error rows, and the message boxes the automated
  // messages allow for an action and groups text.
  TReprocessHost Reprocess;
  std::function<void(int Action, const QString& Groups, bool& AckEnabled, bool& OptInEnabled)> BoxesEnabled;
  // The history import's help topic and its file choice ('' cancelled).
  std::function<void(const QString& Topic)> ShowHelpTopic;
  std::function<QString(const QString& Caption, const QString& Filter)> AskOpenFileName;
  // [Database] AddGroupChangesToRemovedList.
  bool AddGroupChangesToRemovedList = false;
};

// The source tag the removal batch writes on the memberships it makes.
inline constexpr int kReprocessRemovalTag = 102;

class TLogEntryOperations {
public:
  TLogEntryOperations(TdmML& DM, TLogOperationsHost Host);
  TLogEntryOperations(const TLogEntryOperations&) = delete;
  TLogEntryOperations& operator=(const TLogEntryOperations&) = delete;

  // The table of a page's rows.
  TLORNEXTable* Table(TLogTable Which) const;

  // Deletes the rows (a question for more than one); on the errors page first
  // the files saved with unknown messages, on the sending log its files. The
  // number deleted; -1 when the question was answered No. The vacation page
  // deletes nothing; the subscribes page removes the subscriptions.
  int DeleteSelectedEntries(TLogTable Which, const QList<int>& Keys);
  // The subscribes page's delete: each link's member leaves the link's group
  // for the reason the removal confirmation gives. The number removed; -1
  // when cancelled.
  int RemoveSelectedSubscriptions(const QList<int>& LinkKeys);
  // Adds the selected errors to the list ignoring the blocking rules, from
  // the last selected row to the first, unknown messages skipped; the
  // number handed on, -1 when not confirmed.
  int ReprocessSelectedErrors(const QList<int>& Keys);
  // Moves the unsubscribe errors among the rows to the removed list; the
  // number moved.
  int AddSelectedErrorsToRemovedList(const QList<int>& Keys);
  // Re-adds (AddBack) or removes again the removed addresses; false when
  // not confirmed or failed. UnsubscriberBlocking is not touched: the
  // processing is told to ignore it for this batch.
  bool ReprocessSelectedRemovals(const QList<int>& Keys, bool AddBack, bool FromAllGroups);
  // The groups text of the confirmation of ReprocessSelectedRemovals.
  QString RemovalGroupsText(const QList<int>& Keys, bool FromAllGroups);
  // Confirms the pending requests, or (Resend) sends them again as reminders.
  bool ProcessSelectedOptIns(const QList<int>& Keys, bool Resend);
  // With On each vacation row's expiry becomes the day of Date; without,
  // each row's member leaves vacation mode (history 12000).
  bool SetVacationOfSelected(const QList<int>& Keys, bool On, TDateTime Date);
  // Asks, then ends vacation mode for the rows' members.
  bool TurnOffVacationOfSelected(const QList<int>& Keys);
  // Asks for the date and sets the next reminder of each qualifying link
  // (MemberLevel: the member's own reminder); the number changed, -1 when
  // nothing qualified or the date was not given.
  int ChangeReminderDate(const QList<int>& LinkKeys, bool MemberLevel);

  // Asks about the CSV format (Cancel ends; Yes opens the help first), then
  // for the file, and imports it into the history, reporting through Host.
  // True when a file was chosen: the history view is to be refreshed, also
  // after a bad line.
  bool ImportHistory(THistoryImportHost& Host);

  // Deletes each file named by the lines of CustomFields that lies inside
  // one of the own folders; true when none failed.
  bool DeleteSavedMessageFiles(const QString& CustomFields);
  // Path lies (canonically) inside one of the own folders.
  bool IsOwnFile(const QString& Path) const;

private:
  // Positions Table on the row of Key; raises "Cannot locate node %d".
  void Locate(TLORNEXTable& Table, int Key) const;
  // Shows or advances the progress when Count is above Threshold; false
  // once cancelled.
  bool Step(int Count, int Threshold, const QString& Caption, const QString& Text, int Position) const;
  QString RecordGroupsText(TLORNEXTable& Removed);

  TdmML& fDM;
  TLogOperationsHost fHost;
};

// "1,234": a count with thousands separators.
QString CountText(int Count);
