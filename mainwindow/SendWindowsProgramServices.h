#pragma once

class Tfrmmain;

// Wires the sending windows of the task layer (the recipients dialog, the
// windows of a sending run) to the main window and its settings.
void InstallSendWindowsProgramServices(Tfrmmain& Window);
