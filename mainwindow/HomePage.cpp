#include "mainwindow/HomePage.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPieSeries>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Hourglass.h"
#include "foundation/SettingsFolder.h"
#include "gui/memberdb/StatsCharts.h"
#include "mainwindow/DebugLog.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/HomePageCommands.h"
#include "mainwindow/HomePageRules.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/OutboxSummary.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/dmML.h"

namespace {

QWidget* Panel(QWidget* Parent, const char* Name) {
  auto* w = new QWidget(Parent);
  w->setObjectName(QLatin1String(Name));
  return w;
}

QLabel* Label(QWidget* Parent, const char* Name, const QString& Text = QString()) {
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(QLatin1String(Name));
  return l;
}

QChartView* ChartView(QWidget* Parent, const char* Name, const QString& Title) {
  auto* chart = new QChart;
  chart->setTitle(Title);
  chart->legend()->hide();
  auto* view = new QChartView(chart, Parent);
  view->setObjectName(QLatin1String(Name));
  view->setRenderHint(QPainter::Antialiasing);
  auto* layout = new QVBoxLayout(Parent);
  layout->addWidget(view);
  return view;
}

// Settings colours keep blue in the high byte.
QColor SettingColor(qint32 C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

void StyleBars(QBarSeries& Bars, qint32 Color1, qint32 Color2, int Style, bool Border) {
  for (QBarSet* set : Bars.barSets()) {
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, SettingColor(Color2));
    gradient.setColorAt(1, SettingColor(Color1));
    set->setBrush(gradient);
    set->setPen(Style != 2 && Border ? QPen(Qt::black) : QPen(Qt::NoPen));
  }
}

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

}  // namespace

THomePage::THomePage(QWidget* Page) : QObject(Page) {
  pnlInfoBase = Panel(Page, "pnlInfoBase");
  auto* base = new QVBoxLayout(pnlInfoBase);
  splInfo = new QSplitter(Qt::Vertical, pnlInfoBase);
  splInfo->setObjectName(QStringLiteral("splInfo"));
  base->addWidget(splInfo);
  pnlInfoTop = Panel(splInfo, "pnlInfoTop");
  pnlInfoBottom = Panel(splInfo, "pnlInfoBottom");
  splInfo->addWidget(pnlInfoTop);
  splInfo->addWidget(pnlInfoBottom);
  auto* top = new QHBoxLayout(pnlInfoTop);
  top->setContentsMargins(0, 0, 0, 0);
  splInfoTop = new QSplitter(Qt::Horizontal, pnlInfoTop);
  splInfoTop->setObjectName(QStringLiteral("splInfoTop"));
  top->addWidget(splInfoTop);
  pnlInfoTopLeft = Panel(splInfoTop, "pnlInfoTopLeft");
  pnlInfoTopRight = Panel(splInfoTop, "pnlInfoTopRight");
  splInfoTop->addWidget(pnlInfoTopLeft);
  splInfoTop->addWidget(pnlInfoTopRight);
  auto* bottom = new QHBoxLayout(pnlInfoBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  splInfoBottom = new QSplitter(Qt::Horizontal, pnlInfoBottom);
  splInfoBottom->setObjectName(QStringLiteral("splInfoBottom"));
  bottom->addWidget(splInfoBottom);
  pnlInfoBottomLeft = Panel(splInfoBottom, "pnlInfoBottomLeft");
  pnlInfoBottomRight = Panel(splInfoBottom, "pnlInfoBottomRight");
  splInfoBottom->addWidget(pnlInfoBottomLeft);
  splInfoBottom->addWidget(pnlInfoBottomRight);

  chtGroupPie = ChartView(pnlInfoTopRight, "chtGroupPie", QString());
  srsGroupPie = new QPieSeries(chtGroupPie->chart());
  srsGroupPie->setObjectName(QStringLiteral("srsGroupPie"));
  chtGroupPie->chart()->addSeries(srsGroupPie);
  chtMainActivity = ChartView(pnlInfoBottomLeft, "chtMainActivity", QStringLiteral("Subscription History"));
  srsMainActivity = new QBarSeries(chtMainActivity->chart());
  srsMainActivity->setObjectName(QStringLiteral("srsMainActivity"));
  srsMainActivity->append(new QBarSet(QStringLiteral("Members")));
  chtMainActivity->chart()->addSeries(srsMainActivity);
  chtMainSending = ChartView(pnlInfoBottomRight, "chtMainSending", QStringLiteral("Sending History"));
  srsMainSending = new QBarSeries(chtMainSending->chart());
  srsMainSending->setObjectName(QStringLiteral("srsMainSending"));
  srsMainSending->append(new QBarSet(QStringLiteral("Messages")));
  chtMainSending->chart()->addSeries(srsMainSending);

  auto* grid = new QGridLayout(pnlInfoTopLeft);
  lblDBName = Label(pnlInfoTopLeft, "lblDBName", QStringLiteral("NO DATABASE OPEN"));
  QFont big = lblDBName->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  lblDBName->setFont(big);
  grid->addWidget(lblDBName, 0, 0, 1, 4);
  lblFolderCaption = Label(pnlInfoTopLeft, "lblFolderCaption", QStringLiteral("Folder:"));
  lblFolder = Label(pnlInfoTopLeft, "lblFolder");
  lblFolder->setCursor(Qt::PointingHandCursor);
  lblFolderCaption->setCursor(Qt::PointingHandCursor);
  lblFolder->setTextInteractionFlags(Qt::NoTextInteraction);
  // A long folder is cut at the panel's edge rather than widening it.
  lblFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  grid->addWidget(lblFolderCaption, 1, 0);
  grid->addWidget(lblFolder, 1, 1, 1, 3);
  int row = 2;
  const auto pair = [&](const char* Caption, QLabel*& Value, const char* Name, int Column, QLabel** CaptionOut = nullptr) {
    QLabel* caption = Label(pnlInfoTopLeft, "", QString::fromLatin1(Caption));
    Value = Label(pnlInfoTopLeft, Name);
    grid->addWidget(caption, row, Column);
    grid->addWidget(Value, row, Column + 1);
    if (CaptionOut) *CaptionOut = caption;
  };
  pair("Membership:", lblMembership, "lblMembership", 0);
  ++row;
  pair("Last Sending:", lblLastMessage, "lblLastMessage", 0);
  ++row;
  pair("Outbox:", lblOutbox, "lblHomeOutbox", 0, &lblOutboxCaption);  // the status bar owns "lblOutbox"
  ++row;
  lblLast7Days = Label(pnlInfoTopLeft, "lblLast7Days", HomePageActivityHeading(7));
  QFont heading = lblLast7Days->font();
  heading.setBold(true);
  heading.setPointSizeF(heading.pointSizeF() * 1.2);
  lblLast7Days->setFont(heading);
  grid->addWidget(lblLast7Days, row++, 0, 1, 4);
  const int figures = row;
  pair("Subscribes:", lblSubs, "lblSubs", 0);
  ++row;
  pair("Unsubscribes:", lblunsubs, "lblunsubs", 0);
  ++row;
  pair("Undeliverables:", lblBounces, "lblBounces", 0);
  ++row;
  pair("Movement:", lblMovement, "lblMovement", 0, &lblMovementCaption);
  row = figures;
  pair("Admin Sent:", lblAdminSent, "lblAdminSent", 2);
  ++row;
  pair("Member Sent:", lblMemberSent, "lblMemberSent", 2);
  ++row;
  pair("Automated:", lblAutomated, "lblAutomated", 2);
  ++row;
  pair("Total:", lblTotalSent, "lblTotalSent", 2);
  grid->setRowStretch(row + 1, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  for (QLabel* l : {lblMembership, lblOutbox, lblFolder, lblFolderCaption}) l->installEventFilter(this);
  lblMembership->setCursor(Qt::PointingHandCursor);
  lblOutbox->setCursor(Qt::PointingHandCursor);
  pnlInfoBase->installEventFilter(this);
  Page->layout()->addWidget(pnlInfoBase);
}

bool THomePage::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonRelease) {
    if (Watched == lblMembership && OnMembershipClick) OnMembershipClick();
    else if (Watched == lblOutbox && OnOutboxClick) OnOutboxClick();
    else if ((Watched == lblFolder || Watched == lblFolderCaption) && OnFolderClick) OnFolderClick();
  } else if (Event->type() == QEvent::Resize && Watched == pnlInfoBase && OnResize) {
    OnResize();
  }
  return QObject::eventFilter(Watched, Event);
}

// ---- The window's home-page routines ----

namespace {

void Clear(THomePage& H) {
  H.lblDBName->setText(QStringLiteral("NO DATABASE OPEN"));
  for (QLabel* l : {H.lblFolder, H.lblMembership, H.lblLastMessage, H.lblOutbox, H.lblSubs, H.lblunsubs, H.lblBounces,
                    H.lblMovement, H.lblAdminSent, H.lblMemberSent, H.lblAutomated, H.lblTotalSent})
    l->clear();
  H.lblOutbox->setToolTip(QString());
  H.lblOutboxCaption->setToolTip(QString());
  H.srsGroupPie->clear();
  for (QBarSeries* s : {H.srsMainActivity, H.srsMainSending})
    for (QBarSet* set : s->barSets()) set->remove(0, set->count());
}

}  // namespace

THomePage* CreateHomePage(Tfrmmain& Window, QWidget* Page) {
  auto* home = new THomePage(Page);
  home->setObjectName(QStringLiteral("HomePage"));
  home->OnMembershipClick = [&Window] { Window.GoToMode(4); };
  home->OnOutboxClick = [&Window] {
    const TOutboxCounts& c = Window.OutboxCounts();
    Window.GoToMode(c.Active != 0 || !c.NextIsAutomated ? 8 : 10);
  };
  home->OnFolderClick = [&Window] { ShowKeyFolders(Window); };
  home->OnResize = [&Window] { UpdateHomePage(Window, false); };
  Clear(*home);
  return home;
}

THomePage* HomePageOf(Tfrmmain& Window) { return Window.findChild<THomePage*>(QStringLiteral("HomePage")); }

void UpdateHomePage(Tfrmmain& Window, bool Recalculate) {
  THomePage* page = HomePageOf(Window);
  if (!page || !dmML() || Window.GetCurrentMode() != 0 || !Window.ShowCompleted() || page->Busy) return;
  page->Busy = true;
  THomePage& H = *page;
  TSettingsRecords& r = Window.Settings().Records();
  TChartSettings& charts = r.Charts;
  const TStatsChartSettings& stats = r.StatsCharts;
  try {
    THomePageLayoutInput in;
    in.Spacing = charts.HomePageSpacing;
    in.LeftPanelWidth = charts.HomePageLeftPanelWidth;
    in.TopPanelHeight = charts.HomePageTopPanelHeight;
    in.ShowActivity = charts.HomePageShowActivityGraph;
    in.ShowSending = charts.HomePageShowSendingGraph;
    in.ShowGroups = charts.HomePageShowGroupsGraph;
    in.DisableStatistics = r.Database.DisableStatistics;
    in.TopPanelWidth = H.pnlInfoTop->width();
    in.BottomPanelWidth = H.pnlInfoBottom->width();
    in.PageHeight = H.pnlInfoBase->contentsRect().height();
    in.HeadingWidth = H.lblLast7Days->sizeHint().width();
    in.MovementCaptionBottom = H.lblMovementCaption->geometry().bottom();
    const THomePageLayout L = ComputeHomePageLayout(in);
    charts.HomePageSpacing = L.Spacing;
    charts.HomePageLeftPanelWidth = L.LeftPanelWidth;
    charts.HomePageTopPanelHeight = L.TopPanelHeight;
    if (r.Database.DisableStatistics) {
      charts.HomePageShowActivityGraph = false;
      charts.HomePageShowSendingGraph = false;
    }
    ApplyHomePageChartCommands(Window);
    H.pnlInfoBase->layout()->setContentsMargins(L.BaseBorder, L.BaseBorder, L.BaseBorder, L.BaseBorder);
    H.pnlInfoTopLeft->layout()->setContentsMargins(L.TopLeftBorder, L.TopLeftBorder, L.TopLeftBorder, L.TopLeftBorder);
    for (QWidget* w : {H.pnlInfoTopRight, H.pnlInfoBottomLeft, H.pnlInfoBottomRight})
      w->layout()->setContentsMargins(L.PanelBorder, L.PanelBorder, L.PanelBorder, L.PanelBorder);
    H.chtGroupPie->chart()->setMargins(QMargins(L.PieLeftMargin, L.PieTopMargin, 0, L.PieBottomMargin));
    H.chtMainActivity->chart()->setMargins(QMargins(0, 0, L.ActivityRightMargin, 0));
    H.chtMainSending->chart()->setMargins(QMargins(L.SendingLeftMargin, 0, 0, 0));
    H.pnlInfoBottom->setVisible(L.BottomVisible);
    H.pnlInfoBottomLeft->setVisible(L.BottomLeftVisible);
    H.pnlInfoBottomRight->setVisible(L.BottomRightVisible);
    if (H.splInfoBottom->count() > 1) H.splInfoBottom->handle(1)->setVisible(L.BottomSplitterVisible);
    H.pnlInfoTopRight->setVisible(L.TopRightVisible);
    if (H.splInfoTop->count() > 1) H.splInfoTop->handle(1)->setVisible(L.TopSplitterVisible);
    if (in.TopPanelWidth > 0) H.splInfoTop->setSizes({L.LabelAreaWidth, L.PieWidth});
    if (in.BottomPanelWidth > 0 && L.BottomSplitterVisible)
      H.splInfoBottom->setSizes({in.BottomPanelWidth - L.SendingPanelWidth, L.SendingPanelWidth});
    if (in.PageHeight > 0 && L.BottomVisible)
      H.splInfo->setSizes({L.TopPanelPixels, std::max(in.PageHeight - L.TopPanelPixels, 0)});

    const THourglass hourglass = ShowHourglass();
    TdmML* db = OpenDatabase();
    if (!db) {
      Clear(H);
    } else {
      ChartLookSettings() = {stats.StatsChartsShadowOffset, stats.StatsChartsShowBorder};
      if (Recalculate) db->UpdateCachedRecordCounts(true);
      const TDatabaseProperties& p = db->DatabaseProperties;
      bool empty = false;
      H.lblMembership->setText(HomePageMembershipText(p.DBRecords, p.UniqueRecords, p.Groups, empty));
      H.lblMembership->setStyleSheet(empty ? QStringLiteral("color: red;") : QString());
      H.lblDBName->setText(p.DatabaseName);
      H.lblLastMessage->setText(p.LastMessageSentDate == 0 ? QStringLiteral("None Sent")
                                                           : DateTimeToFriendlyText(true, false, p.LastMessageSentDate));
      H.lblFolder->setText(p.GetDatabaseFolder());
      H.lblFolder->setToolTip(p.GetDatabaseFolder());
      H.lblOutbox->setText(OutboxLabelText(Window.OutboxCounts()));
      H.lblOutbox->setToolTip(OutboxHintText(Window.OutboxCounts()));
      const int days = std::max(charts.MainChartRecentActivityDays, 1);
      if (Recalculate) {
        RecentListCounters() = SumStatsOfLastDays(*db, QString(), days);
        RecentSendingCounters() = SumStatsOfLastDays(*db, QStringLiteral("_Send_Stats_"), days);
      }
      const TDateTime now = CurrentDateTime();
      const TDateTime from = now - 7.0 * std::max(charts.MainChartWeekCount, 1);
      if (Recalculate && L.ShowActivity)
        FillMembershipChart(*db, -1, *H.chtMainActivity->chart(), *H.srsMainActivity, charts.MainChartTimeScale, false,
                            from, now, charts.MainChartUniqueOnly, charts.MainChartMinYValue, stats.StatsChartsStyle,
                            stats.StatsChartsVerticalLabels);
      ApplyChartStyle(*H.chtMainActivity->chart(), stats.StatsChartsStyle, stats.StatsChartsVerticalLabels);
      StyleBars(*H.srsMainActivity, charts.MainChartBarColor1, charts.MainChartBarColor2, stats.StatsChartsStyle,
                stats.StatsChartsShowBorder);
      if (Recalculate && L.ShowSending)
        FillMembershipChart(*db, StatsSendingGroup, *H.chtMainSending->chart(), *H.srsMainSending,
                            charts.MainChartTimeScale, true, from, now, !charts.SendingChartIncludeAutomatedMessages,
                            charts.SendingChartMinYValue, stats.StatsChartsStyle, stats.StatsChartsVerticalLabels);
      ApplyChartStyle(*H.chtMainSending->chart(), stats.StatsChartsStyle, stats.StatsChartsVerticalLabels);
      StyleBars(*H.srsMainSending, charts.SendingChartBarColor1, charts.SendingChartBarColor2, stats.StatsChartsStyle,
                stats.StatsChartsShowBorder);
      H.chtGroupPie->chart()->legend()->setVisible(charts.HomePageGroupsShowLegend);
      H.srsGroupPie->setLabelsVisible(!charts.HomePageGroupsShowLegend);
      if (Recalculate && L.TopRightVisible) {
        FilterGroupsTableToActive(*db, true);
        FillGroupsPie(*db, *H.chtGroupPie->chart(), *H.srsGroupPie, true, charts.HomePageGroupsMaxGroups,
                      stats.StatsChartsPieStyle);
      }
      ApplyPieChartStyle(*H.chtGroupPie->chart(), *H.srsGroupPie, stats.StatsChartsPieStyle);
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("UpdateHomePage()"), QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
  }
  page->Busy = false;
  UpdateWeeklyStatsDisplay(Window);
}

void UpdateWeeklyStatsDisplay(Tfrmmain& Window) {
  THomePage* page = HomePageOf(Window);
  if (!page || Window.DialogOpen()) return;
  THomePage& H = *page;
  H.lblLast7Days->setText(
      HomePageActivityHeading(std::max(Window.Settings().Records().Charts.MainChartRecentActivityDays, 1)));
  const THomePageFigures f = HomePageFigures(RecentListCounters(), RecentSendingCounters());
  H.lblSubs->setText(f.Subscribes);
  H.lblunsubs->setText(f.Unsubscribes);
  H.lblBounces->setText(f.Bounces);
  H.lblMovement->setText(f.Movement);
  H.lblAdminSent->setText(f.AdminSent);
  H.lblMemberSent->setText(f.MemberSent);
  H.lblAutomated->setText(f.Automated);
  H.lblTotalSent->setText(f.TotalSent);
}

void ClearHomePage(Tfrmmain& Window) {
  if (THomePage* page = HomePageOf(Window)) Clear(*page);
}

QString GetHomePageStatusText(Tfrmmain& Window) {
  THomePage* page = HomePageOf(Window);
  if (!page) return QString();
  const THomePage& H = *page;
  THomePageStatus s;
  TdmML* db = OpenDatabase();
  s.DatabaseName = db ? db->DatabaseProperties.DatabaseName : QString();
  s.Folder = db ? db->DatabaseProperties.GetDatabaseFolder() : QString();
  s.Membership = H.lblMembership->text();
  s.LastSending = H.lblLastMessage->text();
  s.Outbox = H.lblOutbox->text();
  s.Figures = {H.lblSubs->text(),      H.lblunsubs->text(),     H.lblBounces->text(),   H.lblMovement->text(),
               H.lblAdminSent->text(), H.lblMemberSent->text(), H.lblAutomated->text(), H.lblTotalSent->text()};
  return HomePageStatusText(s);
}

void ShowKeyFolders(Tfrmmain& Window) {
  QStringList entries{QStringLiteral("Settings Folder: ") + GetSettingsFolder()};
  if (TdmML* db = OpenDatabase()) {
    const QString folder = db->DatabaseProperties.GetDatabaseFolder();
    entries << QStringLiteral("Database Folder: ") + folder << QStringLiteral("Sending Logs Folder: ") + folder + "SendLogs";
  }
  const QString debug = TDebugLog::DefaultDebugFolder();
  if (QFileInfo::exists(QDir(debug).filePath(QStringLiteral("Debuglog.txt"))))
    entries << QStringLiteral("Debug Log Folder: ") + debug;
  const QString stationery = GetProductUserFolder() + QStringLiteral("UserStationery/");
  if (QFileInfo(stationery).isDir()) entries << QStringLiteral("User Stationery Folder: ") + stationery;
  QDialog dlg(&Window);
  dlg.setObjectName(QStringLiteral("dlgKeyFolders"));
  dlg.setWindowTitle(QStringLiteral("Key Folders"));
  auto* layout = new QVBoxLayout(&dlg);
  layout->addWidget(new QLabel(QStringLiteral("Select a Quorvant folder to open:"), &dlg));
  auto* list = new QListWidget(&dlg);
  list->setObjectName(QStringLiteral("lstFolders"));
  for (const QString& e : entries) {
    auto* item = new QListWidgetItem(e, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  layout->addWidget(buttons);
  Window.newformpreparation();
  const bool ok = dlg.exec() == QDialog::Accepted;
  Window.AfterDialogDisplay(false, true);
  if (!ok) return;
  for (int i = 0; i < list->count(); ++i) {
    const QString text = list->item(i)->text();
    if (list->item(i)->checkState() == Qt::Checked)
      QDesktopServices::openUrl(QUrl::fromLocalFile(text.mid(text.indexOf(QLatin1String(": ")) + 2)));
  }
}

QString GetSelectionDescription(Tfrmmain& Window, int Kind, int CaseMode) {
  TSelectionState s;
  s.Mode = Window.GetCurrentMode();
  s.ShowMembersOfGroups = Window.ShowMembersOfGroups();
  if (s.Mode == 4) {
    QString names;
    Window.GroupPanel().GetCheckedGroups(names);
    if (!names.isEmpty()) s.CheckedGroups = names.split(u',');
  }
  if (s.Mode == 5) s.SearchSteps = Window.SearchPanel().SearchSteps();
  return SelectionDescription(s, Kind, CaseMode);
}
