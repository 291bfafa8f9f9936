#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The plain rules of a task's recipient list as the task window shows and
// changes it: the counters, the change of one recipient's status by an
// action, the list filter, the WHERE of a bulk update, the task-status rule
// of saving the counts and the enabling of the recipient actions.

// The actions on recipients.
enum TRecipientAction : int {
  raUnsent = 0,
  raSent = 1,
  raUndeliverable = 2,
  raReadMessage = 3,
  raResponse = 4,
  raUnsubscribe = 5,
  raPaused = 6,
};

// The status classes of the filter check-list, by index.
enum TRecipientClass : int {
  rcPending = 0,
  rcDelivered = 1,
  rcSendFailures = 2,
  rcResponded = 3,
  rcUndeliverable = 4,
  rcUnsubscribed = 5,
  rcSkipped = 6,
  rcPaused = 7,
};
inline constexpr int kRecipientClassCount = 8;
using TRecipientClassTicks = std::array<bool, kRecipientClassCount>;
// The captions of the classes, in index order.
QStringList RecipientClassCaptions();

// The recipient views of cmbRecipientView.
enum TRecipientView : int { rvOverview = 0, rvAllRecipients = 1, rvFilter = 2 };

// The counters of one task window; -1 is "not counted".
struct TRecipientCounters {
  int Total = 0, Sent = 0, Delivered = 0, Failed = 0;
  int Undeliverable = -1, Responded = -1, Unsubscribed = -1;
  int Skipped = 0, Paused = 0;
  void Reset() { *this = TRecipientCounters(); }
};

// The counter changes and effects of one action on one recipient.
struct TRecipientStatusChange {
  bool Changes = false;        // something happens: the counts are marked changed
  int NewStatus = -1;          // -1: SendStatus stays
  int Delivered = 0, Sent = 0, Failed = 0, Undeliverable = 0, Responded = 0, Unsubscribed = 0, Paused = 0;
  bool RecordBounce = false;   // a manual bounce for the address
  bool BounceKindSoft = false; // the bounce is of kind 0 whatever kind was asked (from status 8)
  bool RecordResponse = false;
  bool RecordReadReceipt = false;
  bool RemoveFromGroups = false;   // unsubscribed as the administrator from all groups
  bool SetBackToPending = false;
  bool UndeliverableMarked = false;  // the action was Undeliverable (set whatever happens)
  bool ResponseMarked = false;       // the action was Response received (or its read-receipt form)
};

// What Action does to a recipient at From. ResponseMethod is the option
// AutoSetResponseMethod (3: read receipts count as responses).
TRecipientStatusChange RecipientStatusChange(int From, int Action, int ResponseMethod);
// Applies the counter changes; a counter at -1 (not counted) stays.
void ApplyCounterChanges(TRecipientCounters& C, const TRecipientStatusChange& Change);

// What a filter of the list asks for.
struct TRecipientFilterRequest {
  int View = rvOverview;
  TRecipientClassTicks Ticks{};
  bool ActiveTable = false;        // the window shows the sending copy
  bool UndeliverableKnown = false;
  QString FindText;
};

// The filter of the list and the passes it needs first.
struct TRecipientFilter {
  QList<int> Codes;           // the statuses shown ('' expression part when empty)
  QString Expression;         // the table filter, '' for none
  bool OrderByStatus = false; // the index is SendStatus (Overview), else Email
  bool NeedsResponses = false, NeedsUndeliverable = false, NeedsUnsubscribed = false, NeedsSkipped = false;
};
TRecipientFilter BuildRecipientFilter(const TRecipientFilterRequest& R);
// The ticks with only Class set (-1: none).
TRecipientClassTicks OnlyClassTicked(int Class);
// The class that is the only one ticked, -1 when none or several are.
int SingleTickedClass(const TRecipientClassTicks& Ticks);

// The WHERE part of setting every row of the list: the statuses of the
// filter less 9 and 10, with the find text; without a filter (or the
// Skipped class alone) every row but 9 and 10.
QString SetEveryRowWhere(const TRecipientFilterRequest& R, bool Filtered);
// The WHERE part of setting the rows of an address list: the addresses
// upper-cased and quoted; addresses with control characters are left out.
// '' when no address is left.
QString AddressListWhere(const QStringList& Addresses);

// The task-status rule of saving the counts: the new Status of a task.
struct TSaveCountsRule {
  int Status = 0;
  int AutoResendDays = 0;
  bool SetBackToPending = false;
  TRecipientCounters Counts;
};
int SavedTaskStatus(const TSaveCountsRule& R);

// The enabling of the recipient actions.
struct TRecipientActionState {
  int SelectedRows = 0;
  int CurrentStatus = 0;     // the status of the one selected row
  int SingleClass = -1;      // SingleTickedClass of the check-list
  bool Loaded = false;       // recipients loaded
  bool RecipientsPage = false;
};
// Action (0-6) may be chosen.
bool RecipientActionEnabled(const TRecipientActionState& S, int Action);
