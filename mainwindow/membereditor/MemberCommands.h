#pragma once

#include <QList>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;
class Tfrmmain;

// The member commands of the main window: New, Edit (also the grid's double
// click), Remove, Block address, Block domain, vacation, sending rights, Add
// History, Copy Addresses and the Mailing List commands that bring
// addresses in, as the window's action handlers. One selected member takes
// the member database's own routine; several go to the batch operation.
void InstallMemberCommands(Tfrmmain& Window);

// Opens the member window: Mode 1 (memNew) for a new member, else on the
// current member. With Prepare the window is prepared before and restored
// after, and the window's close result is acted on. Failures of the window
// are logged, never shown; the window is restored in every case.
// The page set-up of "Print Member..." (false cancels); empty, the print
// dialog asks. A test points the printer at a PDF file here.
std::function<bool(QPrinter& Printer, QWidget* Parent)>& MemberPrinterSetUp();

// PrintOnly: the window prints the member record and closes.
void EditMember(Tfrmmain& Window, int Mode, bool Prepare, bool PrintOnly = false);
// An address that is not valid, or of no member, is told; else its member
// is edited.
void EditMemberByAddress(Tfrmmain& Window, const QString& Address, int Mode, bool Prepare);

// The mail-client synchronisation (Kind 0 its wizard, 1 and 2 the direct
// ones) between the window's dialog bracket, the home page redrawn after;
// without the synchronisation the user is told it is not available.
bool RunOutlookSync(Tfrmmain& Window, int Kind);

// True in a member view with a selection; else a beep and, with Tell,
// "You have not selected any members.".
bool CheckMembersSelected(Tfrmmain& Window, bool Tell);
// The member IDs of the selected rows, in the grid's order; raises
// "Invalid index field" when the grid's data has no Index field.
QList<int> GetSelectedMemberIDs(Tfrmmain& Window);
// Moves tblMain to the grid's focused (else first selected) member; false
// when there is none.
bool PositionCurrentMember(Tfrmmain& Window);

// The add-history dialog for the selection; Single is taken when fewer than
// two rows are selected. ContactLog starts at the first contact-log code.
void AddHistoryToSelection(Tfrmmain& Window, bool Single, bool ContactLog);
// One selected row: its hint without status as text on the clipboard;
// several: the batch operation.
void CopySelRecToClipboard(Tfrmmain& Window);
// Edits the history grid's current contact-log row (see
// EditContactHistoryItem) with the window's settings.
bool EditContactHistoryRow(Tfrmmain& Window, int HistoryIndex);
