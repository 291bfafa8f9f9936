/*
 * Builds the six statistics pages as tabs with a hidden tab bar and fills the visible one on
 * demand from the database with charts, grids or HTML. RefreshCurrentPage is the hub: page
 * changes, period moves and scale changes lead to it, and flags in fFlags let it skip work still
 * up to date. InvalidatePages clears those flags; the drawing methods shown here set their own.
 * The period is kept as its end and time scale, from which the start is derived. Database,
 * settings and main window actions are reached through optional callbacks in fHost, so they are
 * tested before use.
 */
#include "mainwindow/statistics/fraStatistics.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "foundation/DateTimeText.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridRoutines.h"
#include "gui/controls/SafeHtmlView.h"
#include "gui/memberdb/StatsCharts.h"
#include "mainwindow/statistics/StatisticsData.h"
#include "memberdb/GroupCloud.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/StatsChartData.h"
#include "memberdb/dmML.h"

namespace {

// Name becomes the bar set's object name, by which BarSet finds it; Title is the label given to
// the set.
struct TSetSpec {
  const char* Name;
  const char* Title;
};
// The order matters: SyncBarSets pairs sets and their show flags by position, so index 2 here is
// governed by ShowBounces and index 3 by ShowAdminDeletes.
constexpr TSetSpec kActivitySets[] = {{"srsSubscribes", "Subscribes"},
                                      {"srsUnsubscribes", "Unsubscribes"},
                                      {"srsBounceRemovals", "Bounce Removals"},
                                      {"srsDeletes", "Deletes"}};
// In the chart data's order: Subscribes, Unsubscribes, Bounces, Deletes, Movement.
constexpr TSetSpec kSendingSets[] = {{"srsAdminSent", "Admin Messages"},
                                     {"srsMemberSent", "Members Messages"},
                                     {"srsSendBounces", "Undeliverable"},
                                     {"srsSendResponses", "Responses"},
                                     {"srsAutomatedSent", "Automated Messages"}};

// Holds the wait cursor for a scope, so the cursor is restored on early returns and exceptions
// too.
class TWaitCursor {
public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  // Qt stacks override cursors, so a copy would restore once more than it set; copying is
  // therefore ruled out.
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The view takes ownership of the chart. The chart's object name is derived from the view's:
// "chtActivity" holds "chtActivityChart".
QChartView* NewChartView(const QString& Name, QWidget* Parent) {
  auto* chart = new QChart;
  chart->setObjectName(Name + QStringLiteral("Chart"));
  auto* view = new QChartView(chart, Parent);
  view->setObjectName(Name);
  view->setRenderHint(QPainter::Antialiasing);
  // With this policy a right click emits customContextMenuRequested, which BuildPages connects to
  // the shared popup for the activity, membership and sending charts.
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  return view;
}

// Returns null until SyncBarSets has put a bar series into the chart. The drawing methods
// dereference the result, so they must call SyncBarSets first.
QAbstractBarSeries* BarSeriesOf(QChart* Chart) {
  for (QAbstractSeries* s : Chart->series())
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) return bars;
  return nullptr;
}

// Whole-number ticks on the value axes, so no two labels read the same.
void NiceValueAxes(QChart* Chart) {
  // This can change an axis's range and tick count, so it has to run after the data or an explicit
  // setRange has fixed the range.
  for (QAbstractAxis* axis : Chart->axes(Qt::Vertical))
    if (auto* y = qobject_cast<QValueAxis*>(axis)) y->applyNiceNumbers();
}

}  // namespace

// A function-local static handed out by reference: callers can write it, all instances share it,
// and the value outlives the frame. The group and author below work the same way.
QString& TfraStatistics::ReportTitle() {
  static QString title;
  return title;
}
QString& TfraStatistics::ReportGroup() {
  static QString group;
  return group;
}
QString& TfraStatistics::ReportAuthor() {
  static QString author;
  return author;
}

TfraStatistics::TfraStatistics(TStatisticsHost Host, QWidget* Parent) : QWidget(Parent), fHost(std::move(Host)) {
  setObjectName(QStringLiteral("TfraStatistics"));
  setWindowTitle(QStringLiteral("Mailing List Statistics"));
  if (fHost.LoadSettings) fSettings = fHost.LoadSettings();
  tmrUpdateCharts = new QTimer(this);
  tmrUpdateCharts->setObjectName(QStringLiteral("tmrUpdateCharts"));
  tmrUpdateCharts->setInterval(250);
  // Single shot, so one burst of period moves ends in one refresh; MovePeriod restarts the
  // countdown.
  tmrUpdateCharts->setSingleShot(true);
  connect(tmrUpdateCharts, &QTimer::timeout, this, [this] { InvalidatePages(false); });
  BuildPages();
  if (TdmML* db = Database()) fFirstStatsDate = ReadFirstStatsDate(*db);
  // The flags start out cleared without a refresh, because the combos that drawing reads are not
  // filled yet.
  InvalidatePages(true);
  FillCombos();
  PrimeGroupDisplayInfo();
  fPeriodEnd = CurrentDateTime();
}

TfraStatistics::~TfraStatistics() {
  // A frame that was never shown has not loaded its stored layouts; saving then would overwrite
  // them with the grids' initial state.
  if (fLayoutLoaded) {
    SaveGridLayout(dxGrpActivity, nullptr, QStringLiteral("Stats_Activity"));
    SaveGridLayout(dxGroups, nullptr, QStringLiteral("Stats_Group"));
  }
}

// Asks the host afresh instead of keeping the pointer, so callers must expect null whenever no
// database is supplied.
TdmML* TfraStatistics::Database() const { return fHost.Database ? fHost.Database() : nullptr; }

void TfraStatistics::BuildPages() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pgcDisplay = new QTabWidget(this);
  pgcDisplay->setObjectName(QStringLiteral("pgcDisplay"));
  // Without a visible tab bar the page is changed through ShowPage.
  pgcDisplay->tabBar()->hide();
  layout->addWidget(pgcDisplay);

  popGridAndChart = new QMenu(this);
  popGridAndChart->setObjectName(QStringLiteral("popGridAndChart"));
  for (const char* name : {"actEditGroup", "actMergeGroups", "actDeleteGroup", "actNewGroup", "actExportGroupTree",
                           "-", "actExportStatisticsGrid", "actExportStatisticsGraph", "actPrintStatisticsGrid",
                           "actPrintStatisticsGraph"}) {
    // A dash stands for a separator and has no action behind it.
    if (QLatin1String(name) == QLatin1String("-")) {
      popGridAndChart->addSeparator();
      continue;
    }
    QAction* source = fHost.Action ? fHost.Action(QLatin1String(name)) : nullptr;
    // The item takes the caption of the host's action, or the action name itself when the host
    // supplies none.
    QAction* item = popGridAndChart->addAction(source ? source->text() : QLatin1String(name));
    // Swaps the three-letter prefix: "actEditGroup" gives "pitEditGroup".
    item->setObjectName(QStringLiteral("pit") + QLatin1String(name).mid(3));
    const QString action = QLatin1String(name);
    connect(item, &QAction::triggered, this, [this, action] {
      if (fHost.ExecuteAction) fHost.ExecuteAction(action);
    });
  }
  popGridAndChart->addSeparator();
  pitCopy = popGridAndChart->addAction(QStringLiteral("Copy Graph to Clipboard"));
  pitCopy->setObjectName(QStringLiteral("pitCopy"));
  connect(pitCopy, &QAction::triggered, this, &TfraStatistics::tbpCopyClick);

  // The tabs must be added in the order of TStatsPage, since GetCurrentPage returns the tab index
  // and the switches compare it with those constants. Group Activity, for instance, is added third
  // and gets index 2, spActivity.
  pgcDisplay->addTab(BuildGroupsPage(), QStringLiteral("Group Information"));
  webGroupCloud = new TSafeHtmlView(pgcDisplay);
  webGroupCloud->setObjectName(QStringLiteral("webGroupCloud"));
  webGroupCloud->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(webGroupCloud, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& Pos) { ShowPopup(webGroupCloud, Pos); });
  auto* cloud = new QWidget(pgcDisplay);
  cloud->setObjectName(QStringLiteral("tabGroupCloud"));
  (new QVBoxLayout(cloud))->addWidget(webGroupCloud);
  pgcDisplay->addTab(cloud, QStringLiteral("Group Cloud"));
  pgcDisplay->addTab(BuildSplitPage(true), QStringLiteral("Group Activity"));
  pgcDisplay->addTab(BuildMembershipPage(), QStringLiteral("Membership by Date"));
  pgcDisplay->addTab(BuildSplitPage(false), QStringLiteral("Sending Activity"));
  pgcDisplay->addTab(BuildMemberDetailPage(), QStringLiteral("Member Detail"));
  // Connected after the tabs are in place, because adding the first tab already changes the
  // current index.
  connect(pgcDisplay, &QTabWidget::currentChanged, this, [this] { RefreshCurrentPage(); });
  // These pointers are set by the page builders, so the loop can only run after them. The view is
  // captured by value, as the lambda outlives the loop.
  for (QChartView* view : {chtActivity, chtMembership, chtSending})
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& Pos) { ShowPopup(view, Pos); });
}

namespace {

// A page with an optional combo above its content.
QWidget* NewPage(QWidget* Parent, const QString& Name, QComboBox** Combo, const QString& ComboName) {
  auto* page = new QWidget(Parent);
  page->setObjectName(Name);
  auto* layout = new QVBoxLayout(page);
  // Combo is an out parameter: the caller's member is set when NewPage returns, ready for
  // connecting. Null means a page without a combo, as for the sending page.
  if (Combo) {
    *Combo = new QComboBox(page);
    (*Combo)->setObjectName(ComboName);
    layout->addWidget(*Combo);
  }
  return page;
}

}  // namespace

// Builds the activity and the sending page from the same parts, a chart above a grid in a
// splitter. Only the activity page gets a group combo.
QWidget* TfraStatistics::BuildSplitPage(bool Activity) {
  const QString kind = Activity ? QStringLiteral("Activity") : QStringLiteral("Sending");
  QWidget* page = NewPage(pgcDisplay, QStringLiteral("tab") + kind, Activity ? &cmbGroupActivity : nullptr,
                          QStringLiteral("cmbGroupActivity"));
  auto* splitter = new QSplitter(Qt::Vertical, page);
  splitter->setObjectName(Activity ? QStringLiteral("splGrpActivity") : QStringLiteral("splSending"));
  QChartView* chart = NewChartView(QStringLiteral("cht") + kind, splitter);
  TXDataGrid* grid = BuildGrid(QStringLiteral("dxGrp") + kind, Activity);
  splitter->addWidget(chart);
  splitter->addWidget(grid);
  page->layout()->addWidget(splitter);
  // The splitter takes the spare height, leaving the combo at its natural size.
  static_cast<QVBoxLayout*>(page->layout())->setStretchFactor(splitter, 1);
  // The signal comes from moving the handle, not from setSizes, so a share is stored when the user
  // drags.
  connect(splitter, &QSplitter::splitterMoved, this, [this, Activity] { StoreGridShare(Activity); });
  auto& sets = Activity ? fActivitySets : fSendingSets;
  const auto add = [this, &sets](const TSetSpec& Spec) {
    // The frame is the parent at first, because no series exists yet; SyncBarSets later hands the
    // shown sets to a series.
    auto* set = new QBarSet(QLatin1String(Spec.Title), this);
    set->setObjectName(QLatin1String(Spec.Name));
    sets.emplace_back(set);
  };
  if (Activity) {
    for (const TSetSpec& spec : kActivitySets) add(spec);
    splGrpActivity = splitter;
    chtActivity = chart;
    dxGrpActivity = grid;
    connect(cmbGroupActivity, &QComboBox::currentIndexChanged, this, [this] { cmbGroupActivityChange(); });
  } else {
    for (const TSetSpec& spec : kSendingSets) add(spec);
    splSending = splitter;
    chtSending = chart;
    dxGrpSending = grid;
  }
  return page;
}

QWidget* TfraStatistics::BuildMembershipPage() {
  QWidget* page = NewPage(pgcDisplay, QStringLiteral("tabMembership"), &cmbMembershipDisplay,
                          QStringLiteral("cmbMembershipDisplay"));
  chtMembership = NewChartView(QStringLiteral("chtMembership"), page);
  static_cast<QVBoxLayout*>(page->layout())->addWidget(chtMembership, 1);
  connect(cmbMembershipDisplay, &QComboBox::currentIndexChanged, this, [this] { cmbMembershipDisplayChange(); });
  return page;
}

// Fills the combos even without a database or after a failed read; they then hold just their fixed
// entries.
void TfraStatistics::FillCombos() {
  QStringList names;
  if (TdmML* db = Database()) {
    try {
      // The active filter is set before the names are read from the same database object.
      FilterGroupsTableToActive(*db, true);
      names = GetGroupNameList(*db, false);
    } catch (const std::exception& e) {
      // Drops whatever was read before the failure, so that all the combos are built from the same
      // empty list.
      names.clear();
    }
  }
  // Clearing and refilling change the current index; unblocked, the change handlers would draw and
  // update commands from half-filled combos.
  const QSignalBlocker b1(cmbGroupActivity), b2(cmbMembershipDisplay);
  cmbGroupActivity->clear();
  // Index 0 means the whole list. The activity page turns it into group ID -1 instead of looking
  // the name up.
  cmbGroupActivity->addItem(QStringLiteral("All Groups"));
  cmbGroupActivity->addItems(names);
  cmbGroupActivity->setCurrentIndex(0);
  cmbMembershipDisplay->clear();
  cmbMembershipDisplay->addItems(MembershipDisplayEntries(names));
  QFont bold = cmbMembershipDisplay->font();
  bold.setBold(true);
  // Index 6 is the last of the seven fixed entries, directly above the group names, and is set in
  // bold to stand out from them.
  cmbMembershipDisplay->setItemData(6, bold, Qt::FontRole);
  cmbMembershipDisplay->setCurrentIndex(0);
  FillMemberDetailCombos(names);
  SetComboImages();
}

void TfraStatistics::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // Layouts are loaded on the first show only, so hiding and showing the frame again keeps the
  // columns as the user left them.
  if (fFirstShown) return;
  fFirstShown = true;
  LoadGridLayout(dxGrpActivity, nullptr, QStringLiteral("Stats_Activity"));
  LoadGridLayout(dxGroups, nullptr, QStringLiteral("Stats_Group"));
  ApplyGroupColumnSet();
  // From here on the destructor may save the layouts.
  fLayoutLoaded = true;
  ApplyLegendSettings();
  ApplyGridShares();
  // Refreshes before the first show returned at the visibility test, so the starting page gets its
  // content here.
  RefreshCurrentPage();
}

void TfraStatistics::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  ApplyGridShares();
}

// ---------------------------------------------------------------- pages

void TfraStatistics::ShowPage(int Index) {
  // An index outside the tabs is ignored and the current page stays.
  if (Index < 0 || Index >= pgcDisplay->count()) return;
  // Read before setCurrentIndex, which would make the comparison true in every case.
  const bool same = pgcDisplay->currentIndex() == Index;
  pgcDisplay->setCurrentIndex(Index);
  if (same) RefreshCurrentPage();  // a changed index refreshes by its signal
}

int TfraStatistics::GetCurrentPage() const { return pgcDisplay->currentIndex(); }

// Derived on each call and not stored, so it follows any change of the end or the scale. Drawing
// code must call LowerPeriodEnd first, or the start would belong to an end later than now.
TDateTime TfraStatistics::PeriodStart() const { return StatsPeriodStart(fPeriodEnd, fSettings.Flags.TimeScale); }

void TfraStatistics::RefreshCurrentPage() {
  // While the frame is hidden nothing is drawn and the flags stay as they are, so stale pages
  // remain marked for a later refresh.
  if (!isVisible()) return;
  switch (GetCurrentPage()) {
    case spGroups:
      if (!fFlags[fGroupList]) {
        FilterGroupList(QString());
        UpdateGroupProperties();
      }
      break;
    case spGroupCloud:
      if (!fFlags[fGroupCloud]) ShowGroupCloud();
      break;
    case spMemberDetail:
      if (!fFlags[fMemberDetail]) DrawMemberDetail();
      break;
    case spActivity:
      // Both calls test their own flag and return at once when still valid, so going back to an
      // unchanged page is cheap.
      DrawActivityChart();
      LoadGroupActivityGrid();
      break;
    case spMembership: DrawMembershipChart(); break;
    case spSending:
      LoadSendingActivityGrid();
      DrawSendingChart();
      break;
    default: break;
  }
  if (fHost.SetPageTitle) fHost.SetPageTitle(PageTitle());
  UpdateActions();
}

// Collects the page, period, flags and membership entry, lets StatisticsActionStates decide the
// command states, and passes them to the host. Without ApplyActions the menu checks are skipped as
// well.
void TfraStatistics::UpdateActions() {
  if (!fHost.ApplyActions) return;
  TStatsCommandState s;
  s.Page = GetCurrentPage();
  s.PeriodEnd = fPeriodEnd;
  s.FirstStatsDate = fFirstStatsDate;
  s.Now = CurrentDateTime();
  s.Flags = fSettings.Flags;
  s.MembershipEntry = cmbMembershipDisplay->currentIndex();
  fHost.ApplyActions(StatisticsActionStates(s));
  CheckMenus();
}

void TfraStatistics::CheckMenus() {
  // Pie and bar charts keep separate styles, so the checked style item can change with the page
  // alone.
  const int style = IsPieChartShown() ? fSettings.Flags.PieStyle : fSettings.Flags.Style;
  if (!fHost.Action) return;
  const auto check = [this](const char* Name, bool On) {
    if (QAction* a = fHost.Action(QLatin1String(Name))) {
      a->setCheckable(true);
      a->setChecked(On);
    }
  };
  check("tbiChart2D", style == 0);
  check("tbiChart3D", style == 1);
  check("tbiChart3DEnh", style == 2);
  const int scale = fSettings.Flags.TimeScale;
  check("tbiTimeDays", scale == 0);
  check("tbiTimeWeeks", scale == 1);
  check("tbiTimeMonths", scale == 2);
  check("tbiTime3Months", scale == 3);
  check("tbiTime12Months", scale == 4);
}

// Marks the content of all pages stale, but redraws at most the current one; the others follow
// when they are opened.
void TfraStatistics::InvalidatePages(bool NoRefresh) {
  fFlags.fill(false);
  if (!NoRefresh) RefreshCurrentPage();
}

void TfraStatistics::MovePeriod(bool Forward) {
  // The end moves at once and the redraw waits for the timer. Three quick clicks move it by three
  // half periods and, if each comes within 250 ms of the last, cause one redraw.
  fPeriodEnd = MoveStatsPeriodEnd(fPeriodEnd, fSettings.Flags.TimeScale, Forward);
  tmrUpdateCharts->stop();
  tmrUpdateCharts->start();
}

void TfraStatistics::SetTimeScale(int Scale) {
  // Scales run from 0 for days to 4 for twelve months; a value such as 7 is stored as 4.
  fSettings.Flags.TimeScale = std::clamp(Scale, 0, 4);
  StoreSettings();
  InvalidatePages(false);
}

void TfraStatistics::StoreSettings() {
  if (fHost.StoreSettings) fHost.StoreSettings(fSettings);
}

void TfraStatistics::LowerPeriodEnd() { fPeriodEnd = StatsPeriodEndUpTo(fPeriodEnd, CurrentDateTime()); }

bool TfraStatistics::IsPieChartShown() const {
  // isVisibleTo asks whether the bar chart would show if the frame did, so the answer also holds
  // while the frame itself is hidden.
  return GetCurrentPage() == spGroups || (GetCurrentPage() == spMemberDetail && !chtMemberDetailBar->isVisibleTo(this));
}

// Null on the group cloud page, which shows HTML instead of a chart.
QChartView* TfraStatistics::GetCurrentChart() const {
  switch (GetCurrentPage()) {
    case spActivity: return chtActivity;
    case spMembership: return chtMembership;
    case spSending: return chtSending;
    case spGroups: return chtGroupPie;
    case spMemberDetail: return chtMemberDetailBar->isVisibleTo(this) ? chtMemberDetailBar : chtMemberDetailPie;
    default: return nullptr;
  }
}

// Null on the cloud, membership and member detail pages, so callers must test the result.
TXDataGrid* TfraStatistics::GetCurrentGrid() const {
  switch (GetCurrentPage()) {
    case spActivity: return dxGrpActivity;
    case spSending: return dxGrpSending;
    case spGroups: return dxGroups;
    default: return nullptr;
  }
}

QString TfraStatistics::GetCurrentGroupName() const {
  switch (GetCurrentPage()) {
    case spActivity:
      // An index of 0 or -1 (an empty combo) gives an empty name, which stands for the whole list.
      return cmbGroupActivity->currentIndex() <= 0 ? QString() : cmbGroupActivity->currentText();
    case spMembership:
      return MembershipEntryGroup(cmbMembershipDisplay->currentIndex(), cmbMembershipDisplay->currentText());
    case spGroups: return FocusedGroupName();
    default: return QString();
  }
}

// Searches both pages' sets, including those hidden at the moment, since SyncBarSets leaves them
// in the vectors. Gives null for an unknown name.
QBarSet* TfraStatistics::BarSet(const QString& Name) const {
  for (const auto* sets : {&fActivitySets, &fSendingSets})
    for (const QPointer<QBarSet>& set : *sets)
      if (set && set->objectName() == Name) return set;
  return nullptr;
}

// ---------------------------------------------------------------- chart settings

void TfraStatistics::ApplyBarChartStyles() {
  for (QChartView* view : {chtActivity, chtSending})
    ApplyChartStyle(*view->chart(), fSettings.Flags.Style, fSettings.Flags.VerticalLabels);
}

// Brings each bar chart in line with the flags: the series type follows StackColumns, and its sets
// are those whose flag is on. With ShowBounces off, the activity series gets sets 0, 1 and 3.
void TfraStatistics::SyncBarSets() {
  const TStatsChartFlags& f = fSettings.Flags;
  const auto sync = [&](QChartView* View, std::vector<QPointer<QBarSet>>& Sets, const std::vector<bool>& Active) {
    QChart* chart = View->chart();
    QAbstractBarSeries* old = BarSeriesOf(chart);
    const bool stacked = qobject_cast<QStackedBarSeries*>(old) != nullptr;
    QAbstractBarSeries* series = old;
    // Stacking is a matter of the series class in Qt Charts, so a change needs a new series. A
    // missing one, as before the first drawing, is created here too.
    if (!old || stacked != f.StackColumns) {
      series = f.StackColumns ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                              : static_cast<QAbstractBarSeries*>(new QBarSeries);
      series->setObjectName(View->objectName() + QStringLiteral("Bars"));
    }
    for (QPointer<QBarSet>& set : Sets)
      if (set && old && old->barSets().contains(set.data())) {
        // A series owns its sets. They are taken back and given to the frame, or deleting the old
        // series would delete them as well.
        old->take(set);
        set->setParent(this);
      }
    // All sets were removed above and are appended again in vector order, so one switched back on
    // returns to its old place and not to the end.
    for (size_t i = 0; i < Sets.size(); ++i)
      if (Sets[i] && Active[i]) series->append(Sets[i]);
    series->setBarWidth(0.75);
    if (series != old) {
      // Read before the old series goes, so that the new one can use the same axes.
      QList<QAbstractAxis*> axes = old ? old->attachedAxes() : QList<QAbstractAxis*>();
      if (old) {
        chart->removeSeries(old);
        delete old;
      }
      chart->addSeries(series);
      // An axis can be attached only once the series belongs to the chart, hence after addSeries.
      for (QAbstractAxis* axis : axes) series->attachAxis(axis);
    }
  };
  sync(chtActivity, fActivitySets, {true, true, f.ShowBounces, f.ShowAdminDeletes});
  sync(chtSending, fSendingSets, {true, true, f.ShowSendBounces, f.ShowSendResponses, true});
}

void TfraStatistics::ApplyBarLayouts() { SyncBarSets(); }

void TfraStatistics::ApplyLabelAngles() {
  for (QChartView* view : {chtActivity, chtMembership, chtSending})
    for (QAbstractAxis* axis : view->chart()->axes(Qt::Horizontal))
      axis->setLabelsAngle(fSettings.Flags.VerticalLabels ? -90 : 0);
}

void TfraStatistics::ApplyLegendSettings() {
  chtActivity->chart()->legend()->setVisible(fSettings.Flags.ShowLegends);
  chtSending->chart()->legend()->setVisible(fSettings.Flags.ShowLegends);
  // A legend helps only where several lines need telling apart, so a single-group entry hides it
  // even when legends are on.
  const bool multi = IsMultiGroupMembershipEntry(MembershipEntryShown(cmbMembershipDisplay->currentIndex()));
  chtMembership->chart()->legend()->setVisible(fSettings.Flags.ShowLegends && multi);
}

void TfraStatistics::ToggleVerticalLabels() {
  fSettings.Flags.VerticalLabels = !fSettings.Flags.VerticalLabels;
  StoreSettings();
  ApplyLabelAngles();
  UpdateActions();
}

void TfraStatistics::ToggleStackColumns() {
  fSettings.Flags.StackColumns = !fSettings.Flags.StackColumns;
  StoreSettings();
  ApplyBarLayouts();
  UpdateActions();
}

void TfraStatistics::ToggleLegends() {
  fSettings.Flags.ShowLegends = !fSettings.Flags.ShowLegends;
  StoreSettings();
  ApplyLegendSettings();
  UpdateActions();
}

namespace {

// Shared step of the three toggles: flips the flag in place and brings the menu check and the grid
// column in line with it. Saving the settings and updating the bars are left to the caller.
void ApplyToggle(TStatsChartFlags& Flags, const TStatsToggleTarget& Target, const std::function<QAction*(const QString&)>& Action,
                 TXDataGrid* Grid) {
  // A reference into Flags, so the next line changes the settings themselves.
  bool& flag = StatsToggleFlag(Flags, Target.Setting);
  flag = !flag;
  if (QAction* a = Action ? Action(Target.Action) : nullptr) {
    a->setCheckable(true);
    a->setChecked(flag);
  }
  if (TGridColumn* c = Grid->ColumnByName(Target.Column)) c->SetVisible(flag);
}

}  // namespace

void TfraStatistics::ToggleBounces() {
  const int page = GetCurrentPage();
  // The grid must be chosen by the same page test as the target, because the target's column is
  // looked up in it.
  ApplyToggle(fSettings.Flags, BouncesToggleTarget(page), fHost.Action, page == spActivity ? dxGrpActivity : dxGrpSending);
  StoreSettings();
  SyncBarSets();
}

void TfraStatistics::ToggleDeletes() {
  ApplyToggle(fSettings.Flags, DeletesToggleTarget(), fHost.Action, dxGrpActivity);
  StoreSettings();
  SyncBarSets();
}

void TfraStatistics::ToggleResponses() {
  ApplyToggle(fSettings.Flags, ResponsesToggleTarget(), fHost.Action, dxGrpSending);
  StoreSettings();
  SyncBarSets();
}

void TfraStatistics::SetChartStyle(int Style) {
  Style = std::clamp(Style, 0, 2);
  // Changes only the style of the chart kind in view: on the group page the pie style is set and
  // the bar style stays.
  if (IsPieChartShown()) fSettings.Flags.PieStyle = Style;
  else fSettings.Flags.Style = Style;
  StoreSettings();
  // A single membership line is redrawn in the new style; several stay flat.
  if (chtMembership->chart()->series().size() <= 1) cmbMembershipDisplayChange();
  ApplyBarChartStyles();
  CheckMenus();
}

// ---------------------------------------------------------------- activity page

void TfraStatistics::DrawActivityChart() {
  // Returns while the chart is valid. The flag is set only after the database test, so without a
  // database the page stays marked for drawing.
  if (fFlags[fActivityChart]) return;
  TdmML* db = Database();
  if (!db) return;
  const TWaitCursor wait;
  fFlags[fActivityChart] = true;
  ++fChartRebuilds;
  ApplyBarChartStyles();
  // Has to precede PeriodStart below, which counts back from the end.
  LowerPeriodEnd();
  // Makes sure a bar series exists, as BarSeriesOf is dereferenced below.
  SyncBarSets();
  const QString group = cmbGroupActivity->currentIndex() <= 0 ? QStringLiteral("All Groups") : cmbGroupActivity->currentText();
  const int id = cmbGroupActivity->currentIndex() <= 0 ? -1 : GetGroupID(*db->tblGroups, group, false, true, false);
  QChart* chart = chtActivity->chart();
  // The title is kept as a property and the visible one left empty, so the chart on screen has no
  // heading.
  chart->setProperty("titleText", ActivityChartTitle(group));
  chart->setTitle(QString());  // shown by a print or a picture
  std::vector<QBarSet*> sets;
  // Hidden sets are passed too, which keeps the positions fixed whatever the flags are.
  for (const QPointer<QBarSet>& s : fActivitySets) sets.push_back(s.data());
  FillActivityChart(*db, id, *chart, *BarSeriesOf(chart), sets, fSettings.Flags.TimeScale, PeriodStart(), fPeriodEnd, 0,
                    fSettings.Flags.Style, fSettings.Flags.VerticalLabels);
  NiceValueAxes(chart);
  ApplyLegendSettings();
}

void TfraStatistics::cmbGroupActivityChange() {
  // Grid and chart both depend on the group, so both become stale. If another page is showing, the
  // work waits until this one is opened.
  fFlags[fActivityGrid] = false;
  fFlags[fActivityChart] = false;
  if (GetCurrentPage() == spActivity && isVisible()) {
    LoadGroupActivityGrid();
    DrawActivityChart();
  }
}

void TfraStatistics::LoadGroupActivityGrid() {
  if (fFlags[fActivityGrid]) return;
  TdmML* db = Database();
  if (!db) return;
  // Loading either grid marks the other as stale, so switching between the activity and sending
  // pages loads the grid again.
  fFlags[fSendingGrid] = false;
  const int id = cmbGroupActivity->currentIndex() <= 0
                     ? -1
                     : GetGroupID(*db->tblGroups, cmbGroupActivity->currentText(), false, true, false);
  LoadActivityGrid(id, true);
  fFlags[fActivityGrid] = true;
}

void TfraStatistics::LoadSendingActivityGrid() {
  if (fFlags[fSendingGrid]) return;
  fFlags[fActivityGrid] = false;
  // -99 stands for the sending statistics in place of a group ID, here and in DrawSendingChart.
  LoadActivityGrid(-99, false);
  fFlags[fSendingGrid] = true;
}

// ---------------------------------------------------------------- membership page

void TfraStatistics::cmbMembershipDisplayChange() {
  fFlags[fMembershipChart] = false;
  if (GetCurrentPage() == spMembership && isVisible()) DrawMembershipChart();
  UpdateActions();
}

void TfraStatistics::DrawMembershipChart() {
  if (fFlags[fMembershipChart]) return;
  TdmML* db = Database();
  if (!db) return;
  const TWaitCursor wait;
  const int shown = MembershipEntryShown(cmbMembershipDisplay->currentIndex());
  if (shown != cmbMembershipDisplay->currentIndex()) {
    // Without the blocker the index change would call cmbMembershipDisplayChange, which would draw
    // the chart, and this call would then draw it a second time.
    const QSignalBlocker block(cmbMembershipDisplay);
    cmbMembershipDisplay->setCurrentIndex(shown);
  }
  fFlags[fMembershipChart] = true;
  ++fChartRebuilds;
  LowerPeriodEnd();
  QChart* chart = chtMembership->chart();
  chart->setProperty("titleText", MembershipChartTitle(cmbMembershipDisplay->currentText()));
  chart->setTitle(QString());
  // Removes and deletes the old lines, so the numbering by series count below starts at 0 again.
  chart->removeAllSeries();
  // Comes after the index is corrected, because the legend depends on whether the entry shown
  // draws several groups.
  ApplyLegendSettings();
  const std::vector<TMembershipSeries> lines =
      MembershipSeries(shown, cmbMembershipDisplay->currentText(), ActiveGroupsByMemberCount(*db));
  const int style = MembershipLineStyle(shown, fSettings.Flags.Style);
  for (const TMembershipSeries& line : lines) {
    auto* series = new QLineSeries;
    series->setName(line.Title);
    // The series is not added here but handed to FillMembershipChart with the chart. Name and
    // colour use the chart's series count at this point: the first line is "srsMembership0" with
    // colour index 2.
    series->setObjectName(QStringLiteral("srsMembership%1").arg(chart->series().size()));
    // A group ID of 0 means the line is known by name only and is looked up; -1, the whole list,
    // passes through unchanged.
    const int id = line.GroupID != 0 ? line.GroupID : GetGroupID(*db->tblGroups, line.Title, false, true, false);
    QPen pen(GetChartColor(int(chart->series().size()) + 2));
    pen.setWidth(fSettings.Flags.Style == 0 ? 2 : 1);
    series->setPen(pen);
    FillMembershipChart(*db, id, *chart, *series, fSettings.Flags.TimeScale, false, PeriodStart(), fPeriodEnd,
                        fSettings.MainChartUniqueOnly, 0, style, fSettings.Flags.VerticalLabels);
  }
  // The largest line sets the left axis.
  double max = 0;
  // Measured over all lines after the loop, so that a smaller group drawn last cannot set the
  // scale and cut off a larger one.
  for (QAbstractSeries* s : chart->series())
    if (auto* xy = qobject_cast<QXYSeries*>(s))
      for (const QPointF& p : xy->points()) max = std::max(max, p.y());
  // Leaves a tenth of headroom: a maximum of 200 gives 0 to 220. With no points or only zeros the
  // axis runs to 100, as a range of 0 to 0 would be empty.
  for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
    if (auto* y = qobject_cast<QValueAxis*>(axis)) y->setRange(0, max <= 0 ? 100 : max * 1.1);
  NiceValueAxes(chart);
}

// ---------------------------------------------------------------- sending page and group cloud

void TfraStatistics::DrawSendingChart() {
  if (fFlags[fSendingChart]) return;
  TdmML* db = Database();
  if (!db) return;
  const TWaitCursor wait;
  fFlags[fSendingChart] = true;
  ++fChartRebuilds;
  ApplyBarChartStyles();
  LowerPeriodEnd();
  // As on the activity page, the series must exist and the sets be assigned before the chart is
  // filled.
  SyncBarSets();
  QChart* chart = chtSending->chart();
  chart->setProperty("titleText", QStringLiteral("Sending Activity"));
  chart->setTitle(QString());
  std::vector<QBarSet*> sets;
  for (const QPointer<QBarSet>& s : fSendingSets) sets.push_back(s.data());
  FillActivityChart(*db, -99, *chart, *BarSeriesOf(chart), sets, fSettings.Flags.TimeScale, PeriodStart(), fPeriodEnd,
                    0, fSettings.Flags.Style, fSettings.Flags.VerticalLabels);
  NiceValueAxes(chart);
  ApplyLegendSettings();
}

// The cloud lives in the database's own folder; the path is empty when no database is supplied.
QString TfraStatistics::GroupCloudFile() const {
  TdmML* db = Database();
  return db ? QDir(db->DatabaseFolder()).filePath(QStringLiteral("GroupCloud.html")) : QString();
}

void TfraStatistics::ShowGroupCloud() {
  TdmML* db = Database();
  if (!db) return;
  fFlags[fGroupCloud] = true;
  const QString file = GroupCloudFile();
  // The page is written to disk first and then shown from there.
  BuildGroupCloudHTML(*db, file, false);
  // The folder is set first, because ShowFile is given the bare file name.
  webGroupCloud->SetFolder(QFileInfo(file).absolutePath());
  webGroupCloud->ShowFile(QFileInfo(file).fileName());
}
