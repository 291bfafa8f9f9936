#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/DateRoutines.h"
#include "mainwindow/statistics/StatisticsRules.h"
#include "memberdb/StatsGroupList.h"

class QAction;
class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPieSeries;
class QTableWidget;
class QSplitter;
class QStandardItemModel;
class QTabWidget;
class QTimer;
class TGridFooter;
class TSafeHtmlView;
class TXDataGrid;
class TdmML;
struct TActivityGridRow;
struct TStatsGridCallbacks;

// The chart settings of the view with the two grid shares ([Charts]).
struct TStatisticsSettings {
  TStatsChartFlags Flags;
  int ActivityGridHeight = 40;  // percent of the page
  int SendingGridHeight = 40;
  bool MainChartUniqueOnly = true;
  bool UseOlderExcelExport = false;
  int GroupColumns = 0;      // StatsChartsGroupColumns: the group list's column set
  int GroupGraphHeight = 0;  // StatsChartsGroupGraphHeight
  int GroupPanelWidth = 0;   // StatsChartsGroupPanelWidth
  TGroupCellSettings GroupCells;  // the program-wide switches the group cells follow
  bool IncludeTime = true;        // [Defaults] IncludeTime: dates with their time where the column fits
  bool NoButtonGlyphs = false;    // [Settings] DisableAllButtonGlyphs
};

// What the view needs of the main window.
struct TStatisticsHost {
  std::function<TdmML*()> Database;  // the open member database, null when none
  std::function<TStatisticsSettings()> LoadSettings;
  std::function<void(const TStatisticsSettings&)> StoreSettings;
  std::function<QAction*(const QString& Name)> Action;
  std::function<void(const TStatsActionChanges&)> ApplyActions;
  std::function<void(const QString& Name)> ExecuteAction;
  std::function<void(const QString& Title)> SetPageTitle;
  // Sends File as an attachment with Subject (the sending module's EmailFile).
  std::function<bool(const QString& File, const QString& Subject)> EmailFile;
  // Opens File with its program.
  std::function<void(const QString& File)> OpenFile;
  // The main window's update of its properties panel (which updates the
  // group properties); without it the view updates them itself.
  std::function<void()> UpdatePropertiesPanel;
  // Whether the group properties panel is to be shown (true without it).
  std::function<bool()> GroupPropertiesShown;
};

// The statistics view of the main window ("Mailing List Statistics"): one
// page control with hidden tabs whose six pages show the groups, the group
// cloud, the group activity, the membership and the sending activity over
// time, and the member analysis. Pages are built when first shown and kept
// until the period or the settings change.
class TfraStatistics : public QWidget {
  Q_OBJECT
public:
  TfraStatistics(TStatisticsHost Host, QWidget* Parent);
  ~TfraStatistics() override;

  // A negative index does nothing; else the page is selected and refreshed.
  void ShowPage(int Index);
  int GetCurrentPage() const;
  // Builds what the active page misses and updates the main window's
  // statistics commands; nothing while the view is hidden.
  void RefreshCurrentPage();
  // Clears the page flags; unless NoRefresh the page is rebuilt.
  void InvalidatePages(bool NoRefresh);
  // Updates the main window's statistics commands for the page shown.
  void UpdateActions();
  // Moves the period end half a period; the charts follow 250 ms after the
  // last move.
  void MovePeriod(bool Forward);
  void SetTimeScale(int Scale);
  void SetChartStyle(int Style);
  bool IsPieChartShown() const;
  void ToggleVerticalLabels();
  void ToggleStackColumns();
  void ToggleLegends();
  void ToggleBounces();
  void ToggleDeletes();
  void ToggleResponses();

  QChartView* GetCurrentChart() const;
  TXDataGrid* GetCurrentGrid() const;
  bool HasCurrentGrid() const { return GetCurrentGrid() != nullptr; }
  QString GetCurrentGroupName() const;

  void PrintCurrentChart();
  void PrintCurrentGrid();
  // Asks for a file and saves the chart as a picture; false when nothing was written.
  bool ExportCurrentChart();
  void ExportCurrentGrid();
  void tbpCopyClick();
  // The group cloud copied to FileName; raises "Unable to save to ..." when
  // it cannot be written (and leaves no part of a file).
  void SaveGroupCloudTo(const QString& FileName);
  // Saves the current chart picture to FileName; raises like SaveGroupCloudTo.
  void SaveCurrentChartTo(const QString& FileName);

  void EditPDFProperties();
  // Kind 0 save, 2 e-mail, 5 preview, 10 report settings.
  void CreateGroupReport(const QString& GroupName, int Kind);

  void DrawActivityChart();
  void DrawMembershipChart();
  void DrawSendingChart();
  void LoadGroupActivityGrid();
  void LoadSendingActivityGrid();
  void ShowGroupCloud();
  void SendScheduleHook() {}

  // ---- the group list (page 0)
  // Filters the list and refills the pie; focuses GroupToLocate when given.
  void FilterGroupList(const QString& GroupToLocate);
  void ApplyGroupColumnSet();
  void UpdateGroupProperties();
  void GroupSelectionChanged();
  // The names of the selected groups, in selection order.
  QStringList GetSelectedGroups() const;
  // Pulls the group's slice out of the pie ('' pulls all in).
  void HighlightGroupSlice(const QString& GroupName);
  void GroupColumnsItemClick(int Tag);
  void ShowGroupColumnsMenu();
  void ToggleHideEmpty();
  // Fills the group information cache for every group (once, at creation).
  void PrimeGroupDisplayInfo();
  // ---- the member analysis (page 5)
  void DrawMemberDetail();

  // The period shown.
  TDateTime PeriodEnd() const { return fPeriodEnd; }
  TDateTime PeriodStart() const;
  TDateTime FirstStatsDate() const { return fFirstStatsDate; }
  QString PageTitle() const { return StatsPageNames(GetCurrentPage()).Title; }
  const TStatisticsSettings& Settings() const { return fSettings; }
  // A bar set of the activity or sending chart by name ("srsSubscribes"),
  // whether or not it is shown; null for another name.
  QBarSet* BarSet(const QString& Name) const;
  // How often each chart was filled (for the coalescing of period moves).
  int ChartRebuilds() const { return fChartRebuilds; }

  // ReportTitle, ReportGroup and the PDF author: kept for the whole run.
  static QString& ReportTitle();
  static QString& ReportGroup();
  static QString& ReportAuthor();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  enum TFlag { fActivityChart, fGroupCloud, fMembershipChart, fActivityGrid, fSendingChart, fMemberDetail,
               fSendingGrid, fGroupList, kFlagCount };

  void BuildPages();
  // The activity or sending page: a chart above its grid.
  QWidget* BuildSplitPage(bool Activity);
  QWidget* BuildMembershipPage();
  QWidget* BuildGroupsPage();
  QWidget* BuildMemberDetailPage();
  void FillMemberDetailCombos(const QStringList& Groups);
  // The group list's footer texts for the rows shown.
  void FillGroupsFooter();
  // The images of the group list's and the member analysis's combos.
  void SetComboImages();
  void btnFindGroupClick();
  bool HideEmptyGroups() const;
  QString FocusedGroupName() const;
  void lbxMemberDetailClick();
  TXDataGrid* BuildGrid(const QString& Name, bool Activity);
  void FillCombos();
  void StoreSettings();
  TdmML* Database() const;
  void LowerPeriodEnd();
  void LoadActivityGrid(int GroupID, bool IsActivity);
  void ApplyBarChartStyles();
  void ApplyBarLayouts();
  void ApplyLabelAngles();
  void ApplyLegendSettings();
  void SyncBarSets();
  void ApplyGridShares();
  void StoreGridShare(bool Activity);
  void cmbGroupActivityChange();
  void cmbMembershipDisplayChange();
  void ShowPopup(QWidget* Source, const QPoint& Pos);
  QString GroupCloudFile() const;
  TStatsGridCallbacks GridCallbacks() const;
  // The group list export's text of a cell: the Send... choices from the
  // row's stored values, the other cells as shown.
  QString GroupExportText(const QString& Column, const QString& Field, const QString& Text, const QModelIndex& Node) const;
  QString GridTitle() const;
  void CheckMenus();

  TStatisticsHost fHost;
  TStatisticsSettings fSettings;
  TDateTime fPeriodEnd = 0;
  TDateTime fFirstStatsDate = 0;
  std::array<bool, kFlagCount> fFlags{};
  bool fLayoutLoaded = false;
  bool fFirstShown = false;
  int fChartRebuilds = 0;

  QTabWidget* pgcDisplay;
  QComboBox* cmbGroupActivity;
  QComboBox* cmbMembershipDisplay;
  QChartView* chtActivity;
  QChartView* chtMembership;
  QChartView* chtSending;
  QSplitter* splGrpActivity;
  QSplitter* splSending;
  TXDataGrid* dxGrpActivity;
  TXDataGrid* dxGrpSending;
  QStandardItemModel* fActivityModel;
  QStandardItemModel* fSendingModel;
  TSafeHtmlView* webGroupCloud;
  QTimer* tmrUpdateCharts;
  QMenu* popGridAndChart;
  QAction* pitCopy;
  // Bar sets of the activity chart (Subscribes, Unsubscribes, Bounce
  // Removals, Deletes) and the sending chart (Admin, Members, Undeliverable,
  // Responses, Automated), in the order of the chart data's values; the
  // active ones are in their chart's bar series.
  std::vector<QPointer<QBarSet>> fActivitySets, fSendingSets;

  // Page 0.
  QComboBox* cmbGroupsFilter;
  QLineEdit* edtGroupFilter;
  TXDataGrid* dxGroups;
  QStandardItemModel* fGroupsModel;
  QSplitter* splProperties;
  QSplitter* splGroupPie;
  QLabel* lblGroupProperties;
  TGridFooter* dxGroupsFooter;
  QTableWidget* sgdGroupProperties;
  QChartView* chtGroupPie;
  QPieSeries* srsGroupPie;
  QMenu* popGroupColumns;
  TTopGroupLists fTopGroups;  // kept for the view's life
  QString fShownGroup;        // the group the properties show
  bool fPropertiesEnabled = false;
  bool fFirstLayoutPending = true;
  // Page 5.
  QComboBox* cmbMemberDetailField;
  QComboBox* cmbMemberDetailType;
  QComboBox* cmbMembershipDisplayGroups;
  QSplitter* splMemberDetail;
  QListWidget* lbxMemberDetail;
  QChartView* chtMemberDetailPie;
  QChartView* chtMemberDetailBar;
};
