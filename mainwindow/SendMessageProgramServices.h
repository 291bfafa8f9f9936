#pragma once

class Tfrmmain;

// The send-message window behind PromptToSendMessage, with the recipient
// dialogs around it, and "New Email" opening it.
void InstallSendMessageProgramServices(Tfrmmain& Window);
