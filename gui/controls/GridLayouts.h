#pragma once

#include <QString>

#include <vector>

class TXDataGrid;
struct TGridColumn;

// Grid column layouts in "GridLayouts.ddt" of the settings folder: one
// section per column, grid name + layout name + "_" + column name, with the
// keys Visible, Index, GroupIndex, Width and Sorted. Both routines do nothing
// until layout handling is active (SetGridLayoutsActive).

// The layout file's full path.
QString GridLayoutsFileName();
// Writes the five keys of Columns (all the grid's when null).
void SaveGridLayout(TXDataGrid* Grid, const std::vector<TGridColumn*>* Columns, const QString& LayoutName);
// Restores Columns (all when null) from the file; a column without a stored
// section stays as it is.
void LoadGridLayout(TXDataGrid* Grid, const std::vector<TGridColumn*>* Columns, const QString& LayoutName);
// The grid has columns and its first column's section holds "Visible".
bool IsGridLayoutStored(const QString& FileName, const TXDataGrid* Grid, const QString& LayoutName);
// Whether LoadGridLayout has run once.
bool GridLayoutsLoaded();
