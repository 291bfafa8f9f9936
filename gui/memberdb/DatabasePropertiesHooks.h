#pragma once

#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"

// What the properties window asks of later parts of the program. Without a
// provider each says "not available yet" and changes nothing.

// The optimise dialog in manual mode.
void SetOptimizeDatabaseDialogHook(std::function<void()> Hook);
void ShowOptimizeDatabaseDialog();
// The options dialog on its groups page.
void SetEditGroupsOptionsHook(std::function<void()> Hook);
void ShowEditGroupsOptions();
// The statistics graphs of the whole list.
void SetStatisticsGraphsHook(std::function<void()> Hook);
void ShowStatisticsGraphs();
// The list summary since Since as grid lines "caption|value"; without a
// provider one line that says it is not available yet.
void SetListSummaryHook(std::function<QStringList(TDateTime Since)> Hook);
QStringList GetListSummaryLines(TDateTime Since);
