#pragma once

#include <QObject>

#include <functional>

class QBarSeries;
class Tfrmmain;
class QChartView;
class QLabel;
class QPieSeries;
class QSplitter;
class QWidget;

// The home page's components (mode 0, page tabModeInfo): the summary labels
// of the open list, the recent figures and the three charts, filled by the
// routines below; the arithmetic and texts are in HomePageRules.h.
class THomePage : public QObject {
  Q_OBJECT
public:
  explicit THomePage(QWidget* Page);

  QWidget* pnlInfoBase;
  QSplitter* splInfo;
  QWidget* pnlInfoTop;
  QSplitter* splInfoTop;
  QWidget* pnlInfoTopLeft;
  QWidget* pnlInfoTopRight;
  QWidget* pnlInfoBottom;
  QSplitter* splInfoBottom;
  QWidget* pnlInfoBottomLeft;
  QWidget* pnlInfoBottomRight;
  QChartView* chtGroupPie;
  QPieSeries* srsGroupPie;
  QChartView* chtMainActivity;
  QBarSeries* srsMainActivity;
  QChartView* chtMainSending;
  QBarSeries* srsMainSending;
  QLabel *lblDBName, *lblFolder, *lblMembership, *lblLastMessage, *lblOutbox, *lblLast7Days;
  QLabel *lblSubs, *lblunsubs, *lblBounces, *lblMovement, *lblAdminSent, *lblMemberSent, *lblAutomated,
      *lblTotalSent;
  QLabel *lblFolderCaption, *lblOutboxCaption, *lblMovementCaption;

  // Clicks on the labels (lblMembership, lblOutbox, lblFolder and its caption).
  std::function<void()> OnMembershipClick, OnOutboxClick, OnFolderClick;
  // The page was resized.
  std::function<void()> OnResize;
  bool Busy = false;  // UpdateHomePage is running

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// The window's home page, made in Page with its label actions.
THomePage* CreateHomePage(Tfrmmain& Window, QWidget* Page);
THomePage* HomePageOf(Tfrmmain& Window);
// Lays the page out from the [Charts] settings and fills it; with
// Recalculate the counts, recent figures and charts are computed again.
// Only in mode 0 once the window has shown; failures are logged.
void UpdateHomePage(Tfrmmain& Window, bool Recalculate);
// The recent figures into their labels (not while a dialog is open).
void UpdateWeeklyStatsDisplay(Tfrmmain& Window);
// Empties the page ("NO DATABASE OPEN").
void ClearHomePage(Tfrmmain& Window);
// The plain-text status report of the labels.
QString GetHomePageStatusText(Tfrmmain& Window);
// The "Key Folders" dialog; the checked folders open in the shell.
void ShowKeyFolders(Tfrmmain& Window);
// The members the current view shows, in words (see SelectionDescription).
QString GetSelectionDescription(Tfrmmain& Window, int Kind, int CaseMode);
