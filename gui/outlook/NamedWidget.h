#pragma once

#include <QObject>

// Gives a new child its object name as it is made.
template <typename TWidget>
TWidget* Named(TWidget* Widget, const char* Name) {
  Widget->setObjectName(QString::fromLatin1(Name));
  return Widget;
}
