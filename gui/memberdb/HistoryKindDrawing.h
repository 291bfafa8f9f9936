#pragma once

class QComboBox;
class QPainter;
class QRect;
class TImageList;

// Owner-draws item Index of a combo box that holds the history kinds list
// (FillHistoryKinds): a family header in bold without an icon, a kind in
// the normal font with its icon from Images (none for -1, an empty caption
// or a missing list). Empty items draw as empty lines.
void DrawHistoryKindItem(QComboBox* Combo, int Index, const QRect& Rect, QPainter* Canvas, const TImageList* Images,
                         bool Selected);
