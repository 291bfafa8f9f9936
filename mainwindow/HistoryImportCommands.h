#pragma once

class Tfrmmain;

// The Import entries of the log views: addresses into the unsubscribed or
// undeliverable list, members into vacation, and history from a CSV file.
// Each works while the log views' frame is shown and refreshes it after.
void InstallHistoryImportCommands(Tfrmmain& Window);
