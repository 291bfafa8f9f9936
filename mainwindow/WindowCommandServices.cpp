/*
 * Fills two hooks with lambdas that hold a QPointer, so a call after the window is destroyed gives
 * false or does nothing instead of reaching a dead object.
 */
#include "mainwindow/WindowCommandServices.h"

#include <QPointer>

#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/frmmain.h"

void InstallWindowCommandServices(Tfrmmain& Window) {
  QPointer<Tfrmmain> window(&Window);
  MainWindowHooks().CheckForNewEntries = [window] { return window && window->CheckForNewEntries(false); };
  MainWindowHooks().ProcessParams = [window](const QString& Param1, const QString& Param2, const QString& Param3) {
    if (window) window->ProcessParams(Param1, Param2, Param3);
  };
}
