#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <functional>

#include "foundation/tests/MessageRecorder.h"
#include "foundation/tests/SettingsFolderFixture.h"
#include "gui/incoming/webforms/WebFormWindows.h"
#include "incoming/webforms/SchemaPicker.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {

// The web-form windows over a settings folder of the test's own, the
// windows' services installed without a database, message boxes recorded
// and the clock fixed.
class WebFormWindowsTest : public SettingsFolderFixture {
protected:
  void SetUp() override {
    SettingsFolderFixture::SetUp();
    InstallWebFormWindowServices([] { return nullptr; });
  }
  void TearDown() override {
    ClearSchemaDisplayNameCache();
    SettingsFolderFixture::TearDown();
  }
  // Moves the clock on by Ms milliseconds.
  void Advance(int Ms) {
    now = now.addMSecs(Ms);
    clock.Set(now);
  }
  // Runs Act on the next shown modal window of type T (polling until it is up).
  template <class T>
  static void OnModal(std::function<void(T&)> Act) {
    QTimer::singleShot(0, [Act] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
          Act(*d);
          return;
        }
      OnModal<T>(Act);
    });
  }
  template <class C>
  static C* Child(QWidget& W, const char* Name) {
    C* c = W.findChild<C*>(QString::fromLatin1(Name));
    EXPECT_NE(c, nullptr) << Name;
    return c;
  }
  // Saves a picture of W as Name in the build folder's screenshot folder.
  static void Screenshot(QWidget& W, const QString& Name) {
    const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/webforms/");
    QDir().mkpath(folder);
    EXPECT_TRUE(W.grab().save(folder + Name + ".png", "PNG")) << Name.toStdString();
  }

  QDateTime now{QDate(2026, 12, 16), QTime(10, 0)};
  ScopedFixedClock clock{now};
  MessageRecorder boxes;
};

}  // namespace qvt::test
