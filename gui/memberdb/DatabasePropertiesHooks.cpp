/*
 * Lets the properties window call on features that other parts of the program supply. Each feature
 * has a hook with a setter and a function that runs it; without a provider, the three dialog
 * functions show a notice and the summary returns a substitute line.
 */
#include "gui/memberdb/DatabasePropertiesHooks.h"

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"

namespace {

// The first text is the name the hook is registered under, the second describes it.
TServiceHook<void()> gOptimize{"SetOptimizeDatabaseDialogHook", "the optimise dialog"};
TServiceHook<void()> gEditGroups{"SetEditGroupsOptionsHook", "the options dialog's groups page"};
TServiceHook<void()> gGraphs{"SetStatisticsGraphsHook", "the statistics graphs"};
TServiceHook<QStringList(TDateTime)> gListSummary{"SetListSummaryHook", "the list summary"};

void NotAvailable(const QString& What) {
  ShowUserMessage(TMessageKind::Information, QStringLiteral("Not available yet in this version: ") + What + QStringLiteral("."));
}

}  // namespace

void SetOptimizeDatabaseDialogHook(std::function<void()> Hook) { gOptimize.Set(std::move(Hook)); }
void ShowOptimizeDatabaseDialog() {
  // Provided is checked before the call, so a missing provider ends in a message and not in a call
  // of an empty function.
  if (gOptimize.Provided()) gOptimize();
  else NotAvailable(QStringLiteral("optimizing the mailing list"));
}

void SetEditGroupsOptionsHook(std::function<void()> Hook) { gEditGroups.Set(std::move(Hook)); }
void ShowEditGroupsOptions() {
  if (gEditGroups.Provided()) gEditGroups();
  else NotAvailable(QStringLiteral("editing the groups"));
}

void SetStatisticsGraphsHook(std::function<void()> Hook) { gGraphs.Set(std::move(Hook)); }
void ShowStatisticsGraphs() {
  if (gGraphs.Provided()) gGraphs();
  else NotAvailable(QStringLiteral("the statistics graphs"));
}

void SetListSummaryHook(std::function<QStringList(TDateTime)> Hook) { gListSummary.Set(std::move(Hook)); }
QStringList GetListSummaryLines(TDateTime Since) {
  if (gListSummary.Provided()) return gListSummary(Since);
  // Keeps the "caption|value" form of real summary lines, so the caller can split it in the same
  // way.
  return {QStringLiteral("Statistics|not available yet")};
}
