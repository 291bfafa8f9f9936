#pragma once

class Tfrmmain;

// Installs the sending tasks' services and what the tasks need of the main
// window: its sending settings and active sending task, and the processing
// summary of recipients left out of a list, and the batch run of a task
// behind the scheduler's SendBatchMessageTask. Once Window is gone the settings
// give their defaults.
void InstallTaskProgramServices(Tfrmmain& Window);
