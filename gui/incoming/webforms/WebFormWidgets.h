#pragma once

#include <QString>

// The web-form windows build their controls in code; each control carries
// the component name tests find it by.
template <typename W>
W* Named(W* Widget, const char* Name) {
  Widget->setObjectName(QString::fromLatin1(Name));
  return Widget;
}

// How often the windows look whether a delayed refresh has come due.
constexpr int kRefreshPollMs = 50;
