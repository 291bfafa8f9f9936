#pragma once

#include <QPoint>
#include <QRect>

class QObject;
struct QMetaObject;

// Width (right - left) / height (bottom - top) of R.
inline int GetRectWidth(const QRect& R) { return R.width(); }
inline int GetRectHeight(const QRect& R) { return R.height(); }
// The point (X, Y).
inline QPoint MakePoint(int X, int Y) { return QPoint(X, Y); }
// The class of Obj, or nullptr for a missing object.
const QMetaObject* SafeClassType(const QObject* Obj);
