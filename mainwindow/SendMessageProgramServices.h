#pragma once

class Tfrmmain;
struct TSendMessageSettings;

// The send-message window behind PromptToSendMessage, with the recipient
// dialogs around it, and "New Email" opening it.
void InstallSendMessageProgramServices(Tfrmmain& Window);

// The send-message window's settings as the main window holds them, with
// their store, reload and beep.
TSendMessageSettings SendMessageWindowSettings(Tfrmmain& Window);
