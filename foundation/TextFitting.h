#pragma once

#include <QString>

#include <functional>

class QPainter;
class QWidget;

// Shortening paths and texts to a pixel width. The fitting itself works on
// any measurer (a text's width in pixels); the window and canvas forms
// measure with the widget's or the painter's font.
using TTextMeasurer = std::function<int(const QString&)>;

// Path shortened to fit MaxWidth less Margin and the width of Reserved (text
// shown beside it): folders replaced by "..." from the first on, then the
// drive dropped, then the name cut and ended with "...". "/" and "\" both
// separate folders.
QString MinimizePathText(const TTextMeasurer& Measure, const QString& Path, int Margin, const QString& Reserved,
                         int MaxWidth);
// MinimizePathText measured with the window's font; MaxWidth -1 means the
// window's width. Path unchanged without a window.
QString MinimizePathForWindow(QWidget* Wnd, const QString& Path, int Margin, const QString& Reserved,
                              int MaxWidth = -1);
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
// FitTextWithMeasurer with the window's font, not trimming punctuation; S
// unchanged when empty or without a window.
QString FitTextToWindow(QWidget* Wnd, const QString& S, int MaxWidth);
// The width of S in the painter's font; 0 without a painter.
int GetTextWidthDC(QPainter* DC, const QString& S);
