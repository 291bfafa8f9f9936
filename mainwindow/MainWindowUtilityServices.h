#pragma once

class Tfrmmain;

// The main window's utilities in the running program: the help buttons'
// topics, the database actions that follow the open database, and the
// registration command.
void InstallMainWindowUtilityServices(Tfrmmain& Window);
// "Register QVT DLLs...": every component, with messages.
void RunRegisterQVTDLLs();
// Ctrl+Shift+J: every file of a folder to one recipient.
void RunSendFolderFiles(Tfrmmain& Window);
