#pragma once

class Tfrmmain;
class TrfmHistoryGrids;

// Installs the history and log grids as the content of the window's log
// views panel, the month commands, and the switching of the log data
// sources around the panel's life. Removed with the window.
void InstallHistoryGridsServices(Tfrmmain& Window);

// The frame of the window's log views panel; null while no log view is shown.
TrfmHistoryGrids* HistoryGridsFrame(Tfrmmain& Window);
