#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

#include "testsupport/DialogTestSupport.h"

namespace qvt::test {

// Saves a picture of a set-up window into the build folder's
// "screenshots/incomingsetup" at a size that shows its controls.
inline void SetupScreenshot(QWidget& Window, const QString& Name) {
  QDir().mkpath(QStringLiteral(QVT_BUILD_DIR "/screenshots/incomingsetup"));
  Window.resize(Window.sizeHint().expandedTo(QSize(560, 380)));
  SaveScreenshot(Window, QStringLiteral("screenshots/incomingsetup/") + Name + QStringLiteral(".png"));
}

}  // namespace qvt::test
