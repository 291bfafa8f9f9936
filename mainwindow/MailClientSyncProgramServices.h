#pragma once

class Tfrmmain;

// Wires the contact synchronization with the mail client into the
// program: the wizard and the quick run of the synchronization command
// (kinds 0 and 1), the automatic run of the daily tasks (kind 2) and the
// confirmation window of interactive runs.
void InstallMailClientSyncProgramServices(Tfrmmain& Window);
