#pragma once

#include <QString>

#include <functional>

class QPainter;

// Shortening paths and texts to a pixel width. The fitting itself works on
// any measurer (a text's width in pixels); the canvas forms measure with
// the painter's font, the window forms (gui/controls/WindowTextFitting.h)
// with the widget's.
using TTextMeasurer = std::function<int(const QString&)>;

// Path shortened to fit MaxWidth less Margin and the width of Reserved (text
// shown beside it): folders replaced by "..." from the first on, then the
// drive dropped, then the name cut and ended with "...". "/" and "\" both
// separate folders.
QString MinimizePathText(const TTextMeasurer& Measure, const QString& Path, int Margin, const QString& Reserved,
                         int MaxWidth);
// MinimizePathText measured on a painter; MaxWidth -1 means its device's
// width. Path unchanged without a painter or device.
QString MinimizePathForCanvas(QPainter* Canvas, const QString& Path, int Margin, const QString& Reserved,
                              int MaxWidth = -1);
// S when it fits MaxWidth; else cut from the end until S + "..." fits, then
// (with TrimPunctuation) trailing blanks, commas and points removed, and
// "..." appended.
QString FitTextWithMeasurer(const TTextMeasurer& Measure, const QString& S, int MaxWidth, bool TrimPunctuation);
// FitTextWithMeasurer on a painter, trimming punctuation; S unchanged
// without a painter.
QString FitTextToWidth(QPainter* Canvas, const QString& S, int MaxWidth);
// The width of S in the painter's font; 0 without a painter.
int GetTextWidthDC(QPainter* DC, const QString& S);
