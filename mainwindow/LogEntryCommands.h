#pragma once

class Tfrmmain;

// The commands of the log views on their selected rows (delete, reprocess,
// removed addresses, opt-ins, vacations, reminders, records, member
// shortcuts, copying) over the history frame's current grid.
void InstallLogEntryCommands(Tfrmmain& Window);

// A viewer's result on the log views: 1000 resends the sending log's current
// message, 1002 runs the search the viewer prepared, 1030 opens the member
// of the focused row; other values do nothing.
void HandleLogViewerResult(Tfrmmain& Window, int Result);
