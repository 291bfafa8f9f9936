#pragma once

class Tfrmmain;

// The commands of the log views on their selected rows (delete, reprocess,
// removed addresses, opt-ins, vacations, reminders, records, member
// shortcuts, copying) over the history frame's current grid.
void InstallLogEntryCommands(Tfrmmain& Window);
