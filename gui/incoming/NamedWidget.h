#pragma once

#include <QString>

// Gives a new child widget its component name and hands it back.
template <typename T>
T* Named(T* Widget, const char* Name) {
  Widget->setObjectName(QString::fromLatin1(Name));
  return Widget;
}
