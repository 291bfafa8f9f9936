#pragma once

class Tfrmmain;

// Installs the window's daily tasks behind MainWindowHooks().PerformDailyTasks
// and the settings of the birthday, reminder and vacation routines:
// the run over the open member database, the window's settings and
// confirmations, and the services of later subsystems. Without an open
// database the run waits (its day stays due).
void InstallDailyTaskServices(Tfrmmain& Window);
