#pragma once

class QWidget;
class Tfrmmain;
struct TForwardingSettings;
struct TSettingsRecords;

// Wires remote administration by e-mail and members' messages to a group
// into the running program: the window's settings and open database,
// installed as the remote-administration handler of the list-mail commands
// and as the members'-message try of the retrieval pipeline.
void InstallIncomingAdminProgramServices(Tfrmmain& Window);

// The forwarding settings of the program's settings.
TForwardingSettings ForwardingSettingsOf(const TSettingsRecords& Records);

// "Remote Admin Commands...": the settings window over the program's
// settings, written to disk on OK. False when cancelled or no database is open.
bool EditRemoteAdminSettings(QWidget* Parent);
