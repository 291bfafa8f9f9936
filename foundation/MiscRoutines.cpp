#include "foundation/MiscRoutines.h"

#include <QObject>

const QMetaObject* SafeClassType(const QObject* Obj) { return Obj ? Obj->metaObject() : nullptr; }
