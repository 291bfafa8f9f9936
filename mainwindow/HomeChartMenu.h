#pragma once

class QChartView;
class Tfrmmain;

// The home page charts' menu: a right click on a chart opens "popMainGraph"
// for that chart, whose "Save Chart to File..." and "Print Chart..." act on
// it.
void InstallHomeChartMenu(Tfrmmain& Window);
// The chart the menu was last opened on; null when none (or it is gone).
QChartView* HomeMenuChart();
