#include "mainwindow/SidePanelHooks.h"

#include <QLabel>

#include "foundation/ServiceRegistry.h"

namespace {

using THook = TServiceHook<TSidePanelContent(QWidget*)>;

THook gHelp{"SetHelpPanelHook", "the help panel"};
THook gSendTasks{"SetSendTasksPanelHook", "the sending-tasks panel"};
THook gHistory{"SetHistoryGridsPanelHook", "the history and log grids panel"};
THook gStatistics{"SetStatisticsPanelHook", "the statistics panel"};

THook& Hook(TSidePanelKind Kind) {
  switch (Kind) {
    case TSidePanelKind::Help: return gHelp;
    case TSidePanelKind::SendingTasks: return gSendTasks;
    case TSidePanelKind::HistoryLogs: return gHistory;
    case TSidePanelKind::Statistics: return gStatistics;
  }
  return gHelp;
}

QString PlaceholderText(TSidePanelKind Kind) {
  switch (Kind) {
    case TSidePanelKind::Help: return QStringLiteral("The help pages are not built yet.");
    case TSidePanelKind::SendingTasks: return QStringLiteral("The sending-tasks grid is not built yet.");
    case TSidePanelKind::HistoryLogs: return QStringLiteral("The history and log grids are not built yet.");
    case TSidePanelKind::Statistics: return QStringLiteral("The statistics view is not built yet.");
  }
  return QString();
}

}  // namespace

void SetHelpPanelHook(TSidePanelFactory Hook) { gHelp.Set(std::move(Hook)); }
void SetSendTasksPanelHook(TSidePanelFactory Hook) { gSendTasks.Set(std::move(Hook)); }
void SetHistoryGridsPanelHook(TSidePanelFactory Hook) { gHistory.Set(std::move(Hook)); }
void SetStatisticsPanelHook(TSidePanelFactory Hook) { gStatistics.Set(std::move(Hook)); }

TSidePanelContent CreateSidePanelContent(TSidePanelKind Kind, QWidget* Parent) {
  THook& hook = Hook(Kind);
  if (hook.Provided()) {
    TSidePanelContent content = hook(Parent);
    if (content.Widget) return content;
  }
  TSidePanelContent placeholder;
  auto* label = new QLabel(PlaceholderText(Kind), Parent);
  label->setObjectName(QStringLiteral("lblNotBuiltYet"));
  label->setAlignment(Qt::AlignCenter);
  placeholder.Widget = label;
  return placeholder;
}
