#pragma once

class Tfrmmain;
class TfraStatistics;

// Installs the statistics view as the content of the window's statistics
// panel, and its commands: the period, the chart settings, printing and
// export, and the PDF reports. Removed with the window.
void InstallStatisticsServices(Tfrmmain& Window);

// The view of the window's statistics panel; null while no statistics view
// is shown.
TfraStatistics* StatisticsFrame(Tfrmmain& Window);
