#pragma once

#include <QWidget>

#include <functional>

#include "tasks/SendTaskProperties.h"

class QBarSeries;
class QChartView;
class QLabel;
class QPieSeries;
class QStackedLayout;
class TXStringGrid;
class TdmML;

// What the panel reads of the program.
struct TSendTaskPanelServices {
  std::function<TdmML*()> Database;                 // the open database, nullptr for none
  std::function<bool()> ShowProgressAsPie;          // [Display] ShowSendProgressAsPie
  std::function<void(bool)> SetShowProgressAsPie;
  std::function<int()> PieChartStyle;              // the program's chart look
  std::function<TSendTaskPropertySettings()> Settings;
};

// "Sending Task Properties": the small panel beside the tasks grid with the
// selected task's rows 0-24 and its progress pie or bar chart. A click on a
// chart flips the program-wide pie-or-bar option.
class TfraSendTaskProperties : public QWidget {
  Q_OBJECT
public:
  TfraSendTaskProperties(QWidget* Parent, TSendTaskPanelServices Services);

  // Enables or disables the panel; disabled, the values and the pie are cleared.
  void SetActive(bool Enabled);
  bool IsActive() const { return fActive; }
  // Shows the task of that Index; an error is logged and leaves the values empty.
  void ShowTask(int TaskID);
  // Flips the pie-or-bar option and shows the chosen chart.
  void ChartClick();

  TXStringGrid* sgdSendingTask;
  QLabel* lblProperties;
  QChartView* chtProgressPie;
  QChartView* chtProgressBar;
  QPieSeries* PieSeries() const { return fPie; }
  QBarSeries* BarSeries() const { return fBars; }

protected:
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ClearValues();
  void ShowChosenChart();

  TSendTaskPanelServices fServices;
  QPieSeries* fPie;
  QBarSeries* fBars;
  QStackedLayout* fCharts;
  bool fActive = true;
};
