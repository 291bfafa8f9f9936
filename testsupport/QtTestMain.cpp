#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testsupport/TempDir.h"

// The Qt test programs run without the leak check at exit: with many image
// plugins loaded into one process it fails on their thread-local storage
// (the sanitizer's own fault, "Tracer caught signal 11").
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

// Every test program of a Qt layer runs with its XDG folders inside one
// temporary folder, so no test reads or writes the real user's settings.
int main(int argc, char** argv) {
  qvt::test::TempDir home;
  const auto set = [&](const char* var, const char* sub) {
    std::filesystem::create_directories(home.path() / sub);
    setenv(var, home.file(sub).c_str(), 1);
  };
  set("HOME", "home");
  set("XDG_CONFIG_HOME", "config");
  set("XDG_DATA_HOME", "data");
  set("XDG_CACHE_HOME", "cache");
  set("XDG_RUNTIME_DIR", "runtime");
  std::filesystem::permissions(home.path() / "runtime", std::filesystem::perms::owner_all);
  setenv("TMPDIR", home.file("tmp").c_str(), 1);
  std::filesystem::create_directories(home.path() / "tmp");
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Without a session bus the bus library would start one by forking this
  // multi-threaded process, and the child can hang in the sanitizer's locks:
  // an address nobody listens on fails at once instead.
  if (!getenv("DBUS_SESSION_BUS_ADDRESS"))
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home.file("runtime") + "/no-session-bus").c_str(), 1);

  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
