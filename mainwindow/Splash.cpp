#include "mainwindow/Splash.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QSplashScreen>

#include "foundation/ServiceHooks.h"
#include "gui/dialogs/SplashPicture.h"

namespace {
QSplashScreen* gSplash = nullptr;
}  // namespace

// Paths here begin with "/" as switches do: an existing file is a path.
bool SplashWanted(const QStringList& Args) {
  return Args.size() < 2 || !Args[1].startsWith(u'/') || QFileInfo::exists(Args[1]);
}

void ShowSplash() {
  if (gSplash) return;
  gSplash = new QSplashScreen(SplashPicture());
  gSplash->setObjectName(QStringLiteral("frmSplash"));
  gSplash->show();
}

void HideSplashWindow() {
  if (!gSplash) return;
  gSplash->hide();
  delete gSplash;
  gSplash = nullptr;
}

bool IsSplashShowing() { return gSplash != nullptr; }
