#pragma once

class Tfrmmain;

// Installs what the main window provides to the layers below it: the
// settings the sending code asks for (mail software, multi-thread SMTP
// engine, measured delivery times, the sender-address check), the retrieval
// accounts' POP3 check, the splash window, the settings of the group and
// history routines, and the merge's and the settings' questions about the
// open database (its groups, custom fields and counts), answered from the
// current data module
// (none open: the hooks' own empty answers). Once Window is gone the
// settings hooks answer as their defaults do.
void InstallMainWindowServices(Tfrmmain& Window);
