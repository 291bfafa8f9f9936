#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// The plain rules of the history and log grids: the pages, their filters,
// their cell texts and images, the status text, the month steps and the
// availability of the main window's history commands.

// The pages in their order.
enum TLogPage : int { lpErrors = 0, lpDoubleOpt, lpVacation, lpRemovals, lpSubscribes, lpSendLog, lpHistory, lpCount };

// "Errors", "Pending Opt-In", ... ('' for an unknown page).
QString LogPageTitle(int Page);
// The stored layout name of the page's grid ("Errors_Errors", ...).
QString LogLayoutName(int Page);
// The status-bar text: the count (or the selection of 2 and more) and the
// page's noun; '' for an unknown page.
QString LogStatusText(int Page, int RecordCount, int SelectedCount);

// A search text as a filter literal with the partial-match wildcard
// appended; none when it holds a control character.
std::optional<QString> SearchLiteral(const QString& Text);

// ---- filters; an empty result means unfiltered ----

// The entries of the errors filter (cmbErrorsFilter).
enum TErrorsEntry { efAll, efSubscribe, efUnsubscribe, efUpdate, efUnknown, efFindAddress };
QString ErrorsFilterText(int Entry, const QString& Search);
// The double opt-in (Vacation off) or vacation page.
QString PendingFilterText(bool Vacation, const QString& Search);
enum TRemovalsEntry { rfAll, rfUnsubscribed, rfUndeliverable, rfDeleted, rfGroup, rfFindAddress };
QString RemovalsFilterText(int Entry, const QString& Search, int GroupID);
enum TSubscribesEntry { sfAll, sfGroup, sfReminders, sfFindAddress };
// ReminderGroupIDs and MemberIDs are comma lists of numbers; an empty member
// list matches no one.
QString SubscribesFilterText(int Entry, int GroupID, const QString& ReminderGroupIDs, const QString& MemberIDs);
// The sent-mail filter of a filter code (0..6); none when nothing changes
// (the text search with an empty box).
std::optional<QString> SendLogFilterText(int Code, const QString& Search);
// The text and image of a sent-mail filter code.
QString SendLogFilterCaption(int Code);
int SendLogFilterImage(int Code);
// The codes of the sent-mail filter list.
QStringList SendLogFilterCodes(bool SmsSending);
// Codes 1, 2, 4 and 5 show only the administrator's messages: no sender column.
bool SendLogSenderShown(int Code);

enum THistoryView { hvAll, hvMonth, hvGroup, hvType, hvFind };
// The two exclusions of per-recipient sending items.
QString HistoryExclusionA();
QString HistoryExclusionB();
// The filter of "Find Email or Domain" for an address (IsAddress) or a
// marked search (Mark, -1 none); an empty text matches nothing.
QString HistoryFindFilterText(const QString& Search, bool IsAddress, int Mark);
// The statement that marks the rows whose e-mail holds Text in any case.
// Text must be a valid literal (see SearchLiteral).
QString HistorySearchStatement(const QString& TablePath, const QString& Text, int Mark);

// ---- cells ----

QString ErrorTypeText(const QString& Action);
int ErrorGlyph(const QString& Action);
int PendingGlyph(const QString& Action);
// -1: no image.
int RemovalGlyph(const QString& WasBounce);
int SubscriptionGlyph(const QString& InsertionInfo);
int SendLogGlyph(bool SenderIsAdmin, int TaskType);
// Line breaks of a memo shown as ", ".
QString OneLineText(const QString& Text);
QString RecipientsText(const QString& Count, const QString& Info, bool InfoColumnHidden);
// The expiry column: stored values as they are; for none, the day reached
// by MaximumVacationDays from Date (none below 1).
QString VacationExpiryText(const QString& Expiry, const QDateTime& Date, int MaximumVacationDays);
// The action group of an error code: 1 add, -1 remove, 5 update, else itself.
int ErrorActionGroup(int Action);

// ---- year list and months ----

// "2000" up to the current year; none before 2000.
QStringList LogYearList(const QDate& Today);
// One step of the month navigation over month index (0..11) and year index;
// false (a beep) at either end of the year list.
bool StepMonth(int& Month, int& YearIndex, int YearCount, bool Forward);

// ---- the main window's history commands ----

struct TLogActionState {
  int Page = -1;
  bool Selected = false;     // the grid has a selected row
  bool HasAddress = false;   // the focused row has an address
  int ErrorAction = 0;       // the focused error's Action
  int HistoryMessageID = 0;  // the focused history item's MessageID
  int HistoryCode = 0;       // the focused history item's code
  int HistoryView = -1;      // the history page's view
  bool CurrentMonth = false; // the month of today is shown
  bool HistoryAccess = false;
  QString PageTitle;
};
struct TLogActionChange {
  std::optional<bool> Visible;
  std::optional<bool> Enabled;
  std::optional<QString> Caption;
};
using TLogActionChanges = std::map<QString, TLogActionChange>;
TLogActionChanges LogActionRules(const TLogActionState& S);
