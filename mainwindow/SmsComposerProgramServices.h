#pragma once

class Tfrmmain;

// The SMS composer behind the program's SMS window, the SMS task's message
// and start editors of the task grid and window, and the gateway settings
// (written to "SmsHost.ddt" when they were changed).
void InstallSmsComposerServices(Tfrmmain& Window);
// The options dialog with the gateway settings; the settings are saved on OK.
bool EditProgramSmsSettings(Tfrmmain& Window);
