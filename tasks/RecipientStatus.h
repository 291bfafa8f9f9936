#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "tableengine/sql/DataSet.h"
#include "tasks/RecipientStatusRules.h"

class TdmML;
class TLORNEXTable;

// What a recipient's status change does to its member.
struct TRecipientMemberEffects {
  // A manual bounce of Kind (0 temporary, 1 permanent, 2 remove) as an administrator action.
  std::function<bool(quint8 Kind, const TSmtpAddress& Address)> RecordBounce;
  std::function<bool(const TSmtpAddress& Address)> RecordResponse;
  std::function<bool(const TSmtpAddress& Address)> RecordReadReceipt;
  // Removal from all groups as the administrator; false when no member has the address.
  std::function<bool(const TSmtpAddress& Address)> RemoveFromAllGroups;
};

// The settings the recipient status reads.
struct TRecipientStatusSettings {
  int CountLimit = 0;       // [Database] MaxRecipsToAutoCalcSendTaskCounts; 0 is 10000
  int ResponseMethod = 1;   // [AutoProcessing] AutoSetResponseMethod
  int View = rvOverview;    // [Defaults] SendingRecipientView
};

// The recipient status and counts of one task window: its recipient list
// (the editing copy, or with ActiveTable the sending copy), the counters,
// the list-known and change flags, and the status changes by hand. Works on
// the current task of tblSendTasks, which the caller positions.
class TRecipientStatus {
public:
  TRecipientStatus(TdmML& DM, TRecipientMemberEffects Effects, TRecipientStatusSettings Settings);
  TRecipientStatus(const TRecipientStatus&) = delete;
  TRecipientStatus& operator=(const TRecipientStatus&) = delete;

  // The window shows the sending copy (the task is being sent).
  bool ActiveTable = false;
  // The list's view, class ticks and find text.
  int View = rvOverview;
  TRecipientClassTicks Ticks{};
  QString FindText;

  // Forgets the counts and flags of the last task (a (re)load).
  void ResetForTask();
  // Opens the task's list and shows it; false when there is none.
  bool ShowRecipients(bool LoadResponsesAndBounces, bool LoadUnsubscribesAndSkips, bool Force);
  // Recounts with the one aggregate query and runs the due marking passes.
  void UpdateRecipientsTabCounts(bool LoadResponsesAndBounces, bool LoadUnsubscribesAndSkips);
  // A count can still be refreshed: the editing copy with a list not yet known.
  bool CanRefreshCounts() const;
  // Recounts with every pass when Force or CanRefreshCounts.
  void RefreshCounts(bool Force);

  // Applies the filter of the request; true when it changed.
  bool SettblSendList_EditFilter(const TRecipientFilterRequest& Request, bool Force);
  bool UpdateRecipientsListFilter(bool Force);
  // Exactly Class ticked in the Filter view (-1: none, ordered by status).
  bool UpdateRecipientsListFilterEx(int Class, bool Force);
  TRecipientFilterRequest FilterRequest() const;
  // cmbRecipientView: the find text is cleared, the view stored (StoreView,
  // the setting SendingRecipientView), and either the counts refreshed
  // (Filter while a count can still be refreshed) or the filter applied.
  void ChangeView(int NewView, const std::function<void(int View)>& StoreView);

  // Action on the list's current row; BounceKind for Undeliverable.
  void _SetSendStatusOfCurrentRecipient(int Action, quint8 BounceKind);
  // Space or double-click: delivered-like rows become unsent, others sent.
  void ToggleSendStatusOfCurrentRecipient();
  // Action on the rows of Selection (bookmarks of the list), walked from
  // the last; false when the walk was cancelled. Errors propagate.
  bool _SetSendStatusWithIteration_Grid(int Action, const QList<TBookmark>& Selection);
  // Action on the rows of the address lines; false when cancelled.
  bool _SetSendStatusWithIteration_Table(int Action, const QStringList& Addresses, quint8 BounceKind);
  // One UPDATE: Status for the addresses, or for every row of the filter.
  void _SetSendStatusWithSQL(int Status, const QStringList& AddressList);
  // Action on the selected rows (every row: EveryRow), the counts saved after.
  // False after an error, which is shown.
  bool SetSendStatusOfSelectedAddresses(int Action, const QList<TBookmark>& Selection, bool EveryRow);
  // Batch Process Addresses: Action on the addresses of Lines.
  bool SetSendStatusOfAddressList(int Action, const QStringList& Lines, quint8 BounceKind);
  // Writes the counts (and where due the task's status) to the task row.
  void SaveSendTasksCounts();

  // The labels and the check-list captions with their counts.
  QString ProgressLabel() const;
  QString SuccessLabel() const;
  QStringList ClassCaptions() const;
  // The enabling of Action for the selection.
  bool ActionEnabled(int Action, int SelectedRows, bool RecipientsPage) const;

  const TRecipientCounters& Counts() const { return fCounts; }
  bool CountsChanged() const { return fCountsChanged; }
  bool RecipientsLoaded() const { return fLoaded; }
  bool ResponsesKnown() const { return fResponsesKnown; }
  bool UndeliverableKnown() const { return fUndeliverableKnown; }
  bool UnsubscribedKnown() const { return fUnsubscribedKnown; }
  bool SkippedKnown() const { return fSkippedKnown; }
  // A recipient was marked undeliverable / responded by hand in this visit.
  bool UndeliverableMarkedByHand() const { return fUndeliverableMarked; }
  bool ResponseMarkedByHand() const { return fResponseMarked; }
  // How many times each marking pass ran in this visit.
  int PassRuns() const { return fPassRuns; }
  TLORNEXTable& List() const;
  int Which() const { return ActiveTable ? 1 : 0; }

private:
  int CountLimit() const;
  // The recount; Passes runs the marking passes that are due.
  void Recount(bool A, bool B, bool Passes);
  void RunResponsesPass();
  void RunUndeliverablePass();
  void RunUnsubscribedPass();
  void RunSkippedPass();
  void ApplyEffects(const TRecipientStatusChange& Change, const QString& Email, quint8 BounceKind);
  void EnsurePausedBase();
  bool ShowProgress(const QString& Text, int Position, int Max);

  TdmML& fDM;
  TRecipientMemberEffects fEffects;
  TRecipientStatusSettings fSettings;
  TRecipientCounters fCounts;
  bool fLoaded = false;
  bool fResponsesKnown = false, fUndeliverableKnown = false, fUnsubscribedKnown = false, fSkippedKnown = false;
  bool fCountsChanged = false, fPausedChanged = false, fSetBackToPending = false;
  bool fUndeliverableMarked = false, fResponseMarked = false;
  int fPassRuns = 0;
  int fPassesRun = 0;  // bits of the passes run in this visit
};
