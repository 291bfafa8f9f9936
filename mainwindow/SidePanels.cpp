#include "mainwindow/SidePanels.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/help/HelpPanelRules.h"
#include "mainwindow/ModeTree.h"

int HelpPanelPage(int Mode) { return HelpPageForMode(Mode); }

int HistoryPanelPage(int Mode) { return IsHistoryMode(Mode) ? Mode - 13 : -1; }

int StatisticsPanelPage(int Mode) {
  switch (Mode) {
    case 21: return 0;
    case 22: return 1;
    case 23: return 2;
    case 25: return 3;
    case 26: return 4;
    case 24: return 5;
    default: return -1;
  }
}

TSidePanel::TSidePanel(TSidePanelKind Kind, const QString& Name, const QString& Caption, QWidget* Page)
    : QWidget(Page), fCaption(Caption), fHeading(new QLabel(this)) {
  setObjectName(Name);
  auto* layout = new QVBoxLayout(this);
  QFont font = fHeading->font();
  font.setPointSizeF(font.pointSizeF() * 1.4);
  font.setBold(true);
  fHeading->setFont(font);
  fHeading->setWordWrap(true);
  fHeading->setText(Caption);
  layout->addWidget(fHeading);
  fContent = CreateSidePanelContent(Kind, this);
  layout->addWidget(fContent.Widget, 1);
}

QAbstractItemView* TSidePanel::CurrentGrid() const { return fContent.CurrentGrid ? fContent.CurrentGrid() : nullptr; }

void TSidePanel::SetPageIndex(int Index, const QString& Title) {
  fPageIndex = Index;
  fTitle = Title;
  fHeading->setText(Title.isEmpty() ? fCaption : Title);
  if (fContent.SetPage && Index >= 0) fContent.SetPage(Index);
}

void TSidePanel::SetPageTitle(const QString& Title) {
  fTitle = Title;
  fHeading->setText(Title.isEmpty() ? fCaption : Title);
}

void TSidePanel::keyReleaseEvent(QKeyEvent* Event) {
  if (OnKeyUp) OnKeyUp(Event);
  QWidget::keyReleaseEvent(Event);
}

TSidePanels::TSidePanels(const TPages& Pages, std::function<void(QKeyEvent*)> KeyUp)
    : fPages(Pages), fKeyUp(std::move(KeyUp)) {}

TSidePanels::~TSidePanels() = default;  // the panels are children of their pages

TSidePanel* TSidePanels::Embed(TSidePanelKind Kind, const QString& Name, const QString& Caption, QWidget* Page) {
  auto* panel = new TSidePanel(Kind, Name, Caption, Page);
  if (!Page->layout()) new QVBoxLayout(Page);
  Page->layout()->setContentsMargins(0, 0, 0, 0);
  Page->layout()->addWidget(panel);
  panel->OnKeyUp = fKeyUp;
  panel->show();
  return panel;
}

void TSidePanels::Free(TSidePanel*& Panel) {
  if (!Panel) return;
  Panel->hide();
  delete Panel;
  Panel = nullptr;
}

void TSidePanels::ShowHelpPanel(bool Show, int Mode) {
  if (!Show) {
    Free(fHelp);
    return;
  }
  if (!fHelp) fHelp = Embed(TSidePanelKind::Help, QStringLiteral("frmHelp"), QString(), fPages.Help);
  const int page = HelpPanelPage(Mode);
  if (page >= 0) fHelp->SetPageIndex(page, ModeNodeHint(Mode));
}

void TSidePanels::ShowSendingTasksPanel(bool Show) {
  if (!Show) {
    Free(fSendingTasks);
    return;
  }
  if (!fSendingTasks)
    fSendingTasks = Embed(TSidePanelKind::SendingTasks, QStringLiteral("rfmSendTasksGrid"), QStringLiteral("Message Sending Tasks"),
                          fPages.SendingTasks);
}

void TSidePanels::ShowHistoryLogsPanel(int Mode) {
  if (!IsHistoryMode(Mode)) {
    if (!fHistory) return;
    Free(fHistory);
    if (OnHistoryDataSources) OnHistoryDataSources(true);
    return;
  }
  if (!fHistory) {
    if (OnHistoryDataSources) OnHistoryDataSources(false);
    fHistory = Embed(TSidePanelKind::HistoryLogs, QStringLiteral("rfmHistoryGrids"), QStringLiteral("History and Errors"), fPages.HistoryGrids);
  }
  fHistory->SetPageIndex(HistoryPanelPage(Mode), QString());
}

void TSidePanels::ShowStatisticsPanel(int Mode) {
  if (!IsStatisticsMode(Mode)) {
    Free(fStatistics);
    return;
  }
  if (!fStatistics)
    fStatistics = Embed(TSidePanelKind::Statistics, QStringLiteral("fraStatistics"), QStringLiteral("Mailing List Statistics"), fPages.Statistics);
  fStatistics->SetPageIndex(StatisticsPanelPage(Mode), QString());
}

void TSidePanels::RefreshHelpPanel() {
  if (fHelp && fHelp->Content().Refresh) fHelp->Content().Refresh();
}

QAbstractItemView* TSidePanels::GetSendTasksGrid() const { return fSendingTasks ? fSendingTasks->CurrentGrid() : nullptr; }

void TSidePanels::RefreshSendTasksPanel(int Mode) {
  if (IsSendingTaskMode(Mode) && fSendingTasks && fSendingTasks->Content().Refresh) fSendingTasks->Content().Refresh();
}
