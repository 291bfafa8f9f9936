#pragma once

class QString;
class Tfrmmain;

// The main window's sending commands that open a send window or change the
// task table: New Email to Contacts File, New SMS, New Email and New SMS to
// Selection, Send Message from File, Print Letters and Print Labels and the
// recheck of the sending tasks.
// Each that opens a window restores the main window and ends the activity
// pause however it ends.
void InstallSendingCommands(Tfrmmain& Window);

// The letter editor (in label mode with Labels) with Text over the prepared
// main window, which is restored however the editor ends.
void OpenLetterEditorOverWindow(Tfrmmain& Window, bool Labels, const QString& Text);
