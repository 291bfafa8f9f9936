#pragma once

#include <QString>

#include <functional>

class QWidget;
class TXDataGrid;

// The alphabet bar: a column of letter buttons beside the grid of the
// current view; a click moves the grid to the first row whose field starts
// with the letter.

// Builds the buttons and separators into Bar (laid out top to bottom) once:
// a bar that already has its buttons stays as it is. OnClick receives the
// clicked button's tag. Raises what the widgets raise.
void BuildAlphabetButtons(QWidget* Bar, double Scale, const std::function<void(int Tag)>& OnClick);
// The type-ahead of the tag's character alone on Field (empty: the focused
// text column) of Grid; whether a row was found.
bool AlphabetSearch(TXDataGrid* Grid, int Tag, const QString& Field);
