#pragma once

class Tfrmmain;

// The help panel in the main window's help area: its tasks run the main
// window's commands, "Settings" opens the Options window, "More Info" the
// help window, a mode box the mode. F1 clicks a window's Help button.
void InstallHelpPanelServices(Tfrmmain& Window);
