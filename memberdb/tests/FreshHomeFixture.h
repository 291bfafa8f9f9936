#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsFolder.h"
#include "foundation/tests/MessageRecorder.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/storage/DataEngine.h"
#include "testsupport/TempDir.h"

namespace qvt::test {

// A user who has never run the program: HOME and the XDG folders point into
// an empty folder of the test's own, so the registry, the settings folder
// and the default database folder all start missing. Message boxes are
// answered with `answer` (No unless a test says otherwise) and recorded;
// debug entries and progress captions are kept.
class FreshHomeTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const auto& [var, sub] : kFolders) {
      const char* old = std::getenv(var);
      fSaved[var] = old ? std::optional<std::string>(old) : std::nullopt;
      const std::string path = fHome.file(sub);
      QDir().mkpath(QString::fromStdString(path));
      setenv(var, path.c_str(), 1);
    }
    SetDatabaseSettings(QString(), false);
    SetDebugLogListenerForTests([this](const QString& tag, const QString& text) { log << tag + ": " + text; });
    // Commits stay atomic without syncing; durability is tested in the table engine.
    GetEngine()->Core().SyncCommits = false;
    TdmML::SetUpEngine();  // as the program's data module does before any table opens
    MainWindowServices() = {};
    MainWindowServices().ShowProgress = [this](const QString& caption, const QString&, int, int, bool, bool) {
      if (!captions.contains(caption)) captions << caption;
      return true;
    };
  }
  void TearDown() override {
    MainWindowServices() = {};
    ShutdownEngine();
    SetDebugLogListenerForTests({});
    for (const auto& [var, value] : fSaved) {
      if (value) setenv(var, value->c_str(), 1);
      else unsetenv(var);
    }
    SetDatabaseSettings(QString(), false);
    QDir::setCurrent(QDir::tempPath());
  }
  // A folder inside the test's own, with a trailing "/".
  QString Folder(const QString& name) const { return QString::fromStdString(fHome.file(name.toStdString())) + "/"; }
  // The default database folder of this user.
  QString DefaultFolder() const { return Folder("data") + "Vantrel/Quorvant/DB/"; }
  bool Logged(const QString& line) const { return log.contains(line); }

  MessageRecorder boxes{TMessageAnswer::No};
  QStringList log;
  QStringList captions;  // progress captions, each once

private:
  static constexpr std::pair<const char*, const char*> kFolders[] = {
      {"HOME", "home"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"}};
  TempDir fHome;
  std::map<const char*, std::optional<std::string>> fSaved;
};

}  // namespace qvt::test
