#pragma once

class Tfrmmain;

// The main window's sending commands that open a send window or change the
// task table: New Email to Contacts File, New SMS, New Email and New SMS to
// Selection, Send Message from File and the recheck of the sending tasks.
// Each that opens a window restores the main window and ends the activity
// pause however it ends.
void InstallSendingCommands(Tfrmmain& Window);
