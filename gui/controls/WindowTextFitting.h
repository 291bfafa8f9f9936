#pragma once

#include <QString>

class QWidget;

// The text fitting of foundation/TextFitting.h measured with a window's font.

// MinimizePathText measured with the window's font; MaxWidth -1 means the
// window's width. Path unchanged without a window.
QString MinimizePathForWindow(QWidget* Wnd, const QString& Path, int Margin, const QString& Reserved,
                              int MaxWidth = -1);
// FitTextWithMeasurer with the window's font, not trimming punctuation; S
// unchanged when empty or without a window.
QString FitTextToWindow(QWidget* Wnd, const QString& S, int MaxWidth);
