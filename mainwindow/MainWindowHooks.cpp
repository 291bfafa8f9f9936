#include "mainwindow/MainWindowHooks.h"

TMainWindowHooks& MainWindowHooks() {
  static TMainWindowHooks hooks;
  return hooks;
}
