#include "foundation/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

HourglassHandler::HourglassHandler() : fShown(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
  if (fShown) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

HourglassHandler::~HourglassHandler() {
  if (fShown && QCoreApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

THourglass ShowHourglass() { return std::make_shared<HourglassHandler>(); }
