#pragma once

class Tfrmmain;

// The blocked-address list in the running program: "Blocked Addresses..."
// (actEditBlockedList) opens the editor over the open database, "Import
// Blocked Addresses..." imports a chosen file, and the daily tasks import
// the automatic blocking file (SetAutoImportBlockingFileHook).
void InstallBlockedListServices(Tfrmmain& Window);
