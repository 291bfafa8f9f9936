#pragma once

#include <QString>

// One progress bar for a pass over all list tables: each table component
// has a fixed base and weight by its usual size (total 515), so the bar
// advances smoothly without counting records first.

// CalcPercent(Base + Round(PercentDone x Weight / 100), 515) (halves to even), avoiding the
// extremes, for the table component of that name.
int TableProgressPercent(const QString& Component, int PercentDone);
// "Members Table" and so on for a list table file; any other file its name.
QString TableDisplayName(const QString& FileName);
