#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "mainwindow/SidePanelHooks.h"

class QAbstractItemView;
class QKeyEvent;
class QLabel;

// The page of a side panel that shows a mode; -1 when the panel has no page
// for it.
int HelpPanelPage(int Mode);        // 1, 2, 7, 12, 20 -> 0..4
int HistoryPanelPage(int Mode);     // 13..19 -> 0..6
int StatisticsPanelPage(int Mode);  // 21, 22, 23, 25, 26, 24 -> 0..5

// The shell of a side panel embedded in a page of the main window: its
// caption, the page it shows, and key releases passed to the main window.
// The panels' contents come with the subsystems that own them, through the
// hooks of SidePanelHooks.h.
class TSidePanel : public QWidget {
public:
  TSidePanel(TSidePanelKind Kind, const QString& Name, const QString& Caption, QWidget* Page);

  QString Caption() const { return fCaption; }
  int PageIndex() const { return fPageIndex; }
  // Shows the page and its title.
  void SetPageIndex(int Index, const QString& Title);
  // The title of the page shown, as the content names it.
  void SetPageTitle(const QString& Title);
  QString PageTitle() const { return fTitle; }
  const TSidePanelContent& Content() const { return fContent; }
  // The content's current grid; null when it has none.
  QAbstractItemView* CurrentGrid() const;

  std::function<void(QKeyEvent*)> OnKeyUp;

protected:
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  QString fCaption;
  QString fTitle;
  int fPageIndex = -1;
  QLabel* fHeading;
  TSidePanelContent fContent;
};

// The four side panels of the main window. Each exists only while one of
// its modes is shown; leaving the mode family frees it.
class TSidePanels {
public:
  struct TPages {
    QWidget* Help = nullptr;
    QWidget* SendingTasks = nullptr;
    QWidget* HistoryGrids = nullptr;
    QWidget* Statistics = nullptr;
  };
  TSidePanels(const TPages& Pages, std::function<void(QKeyEvent*)> KeyUp);
  ~TSidePanels();
  TSidePanels(const TSidePanels&) = delete;
  TSidePanels& operator=(const TSidePanels&) = delete;

  // Called by every mode change.
  void ShowHelpPanel(bool Show, int Mode);
  void ShowSendingTasksPanel(bool Show);
  void ShowHistoryLogsPanel(int Mode);
  void ShowStatisticsPanel(int Mode);

  // Lets the help panel refresh its page when it exists.
  void RefreshHelpPanel();
  // The grid of the sending-tasks panel; null when the panel does not exist.
  QAbstractItemView* GetSendTasksGrid() const;
  // In the task views (8 to 11), lets an existing sending-tasks panel reload
  // its tasks.
  void RefreshSendTasksPanel(int Mode);

  // The panels while they exist, else null.
  TSidePanel* HelpPanel() const { return fHelp; }
  TSidePanel* SendingTasksPanel() const { return fSendingTasks; }
  TSidePanel* HistoryLogsPanel() const { return fHistory; }
  TSidePanel* StatisticsPanel() const { return fStatistics; }

  // Before the history panel is made and after it is freed: the member
  // database's history data sources are switched off and on again.
  std::function<void(bool Enabled)> OnHistoryDataSources;

private:
  TSidePanel* Embed(TSidePanelKind Kind, const QString& Name, const QString& Caption, QWidget* Page);
  static void Free(TSidePanel*& Panel);

  TPages fPages;
  std::function<void(QKeyEvent*)> fKeyUp;
  TSidePanel* fHelp = nullptr;
  TSidePanel* fSendingTasks = nullptr;
  TSidePanel* fHistory = nullptr;
  TSidePanel* fStatistics = nullptr;
};
