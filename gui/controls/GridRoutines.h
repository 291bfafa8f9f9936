#pragma once

#include <QModelIndex>
#include <QRect>
#include <QString>

#include <vector>

#include "foundation/DateRoutines.h"

class QPainter;
class TGridDataSet;
class TImageList;
class TXDataGrid;
struct TGridColumn;

// Routines every data grid of the program uses. They catch their own errors
// unless said otherwise and leave the screen cursor as they found it.

// Typed values of a node's row (the fallback for an invalid node, a null
// value or any error).
int GetNodeInt(const QModelIndex& Node, int Column);
bool GetNodeBool(const QModelIndex& Node, int Column);
QString GetNodeText(const QModelIndex& Node, int Column);
// The value's text read as a date and time; Default for an empty text.
TDateTime GetNodeDateTime(const QModelIndex& Node, int Column, TDateTime Default);

// Cell drawing; each sets Done once it has drawn the cell.
void DrawGridCell(QPainter* Canvas, const QRect& Rect, bool Selected, const TImageList* Images, int ImageIndex,
                  bool& Done, const QString& Text, int ImageX, bool TextAfterImage);
void DrawGridCellText(QPainter* Canvas, const QRect& Rect, bool Selected, const QString& Text, bool& Done);
// Text trimmed of blanks and line breaks, each CR LF replaced by LineBreak
// when given.
void DrawGridCellLines(QPainter* Canvas, const QRect& Rect, bool Selected, const QString& Text, bool& Done,
                       const QString& LineBreak);
void DrawCheckBoxCell(QPainter* Canvas, const QRect& Rect, bool Selected, const QString& Value, bool& Done);
// A bar for Percent (clamped to 0..100) BarWidth wide when the cell is wider
// than MinWidth, then Text; returns where the text starts.
int DrawPercentBarCell(QPainter* Canvas, const QRect& Rect, bool Selected, int Percent, bool& Done,
                       const QString& Text, int MinWidth, int BarWidth);

// Focus and position.
TGridDataSet* GetGridDataSet(const TXDataGrid* Grid);
bool IsGridLoadAllRecords(const TXDataGrid* Grid);
void GridFocusNode(TXDataGrid* Grid, const QModelIndex& Node);
void GridFocusFirstNode(TXDataGrid* Grid);
void GridFocusLastNode(TXDataGrid* Grid);
// Moves to the next / previous data row, stepping over grouping rows; false
// when already on the last / first.
bool GridFocusNext(TXDataGrid* Grid);
bool GridFocusPrior(TXDataGrid* Grid);
bool IsGridOnLastNode(const TXDataGrid* Grid);
bool IsGridOnFirstNode(const TXDataGrid* Grid);
void GridGotoFirst(TXDataGrid* Grid);
void GridGotoLast(TXDataGrid* Grid);
void GridShowFocusedNode(TXDataGrid* Grid);
void GridSelectFirstIfNone(TXDataGrid* Grid);
// The top row index and the focused row's key; TopIndex -1 without focus.
void SaveGridPosition(const TXDataGrid* Grid, int& TopIndex, int& KeyValue);
// Nothing for TopIndex -1; else the top row back and the row with KeyValue
// (or the first row) focused.
void RestoreGridPosition(TXDataGrid* Grid, int TopIndex, int KeyValue);
// Every column of the grid in column order.
void GetSelectedGridNodes(std::vector<TGridColumn*>& List, const TXDataGrid* Grid);
// Removes the grouping columns, the last first.
void GridUngroupAll(TXDataGrid* Grid);

// Data and search.
// Positions Table on the record whose "Index" equals the node's key; raises
// EError "Invalid Node" or "Cannot locate node <key>".
void LocateNodeRecord(TGridDataSet* Table, const TXDataGrid* Grid, const QModelIndex& Node);
// Paged grids only: sorts by the table index whose field list is the
// column's field; beeps when there is none or it cannot be set. Whether the
// sort was applied.
bool SortGridByColumn(TXDataGrid* Grid, TGridColumn* Column);
// Type-ahead: Key (a Qt key code, digits and letters only) without
// modifiers extends the search text when the last key came within 1000 ms
// and locates the first record beginning with it; whether one was found.
bool GridIncrementalSearch(TXDataGrid* Grid, int Key, int Modifiers, const QString& FieldName,
                           const QString& DefaultField);
// Forgets the type-ahead text.
void ResetGridIncrementalSearch();
// Searches Field (and ExtraField when given) of the records for Text without
// blanks and "*", ignoring case, from the first record when FromStart, else
// from the next; reports when nothing (more) is found.
bool FindTextInGrid(const QString& Text, bool& FromStart, TXDataGrid* Grid, TGridDataSet* DataSet,
                    const QString& Field, const QString& ExtraField = QString());
// Saves the grid as HTML to "~qvtprint.htm" in the temporary folder and
// prints it through the desktop.
void PrintGridAsHtml(QWidget* Wnd, TXDataGrid* Grid);
