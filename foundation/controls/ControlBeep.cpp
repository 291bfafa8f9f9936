#include "foundation/controls/ControlBeep.h"

#include <QApplication>

namespace {
std::function<void()>& BeepHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void ControlBeep() {
  if (BeepHook())
    BeepHook()();
  else
    QApplication::beep();
}

void SetControlBeepHook(std::function<void()> Hook) { BeepHook() = std::move(Hook); }
