#pragma once

#include "foundation/ServiceHooks.h"
#include "foundation/SettingsFolder.h"
#include "foundation/tests/TempFolderTest.h"
#include "platform/SpecialFolders.h"

// A test whose per-user settings folder is "local/Vantrel/Quorvant/" inside
// its temporary folder; hooks installed by the test are removed afterwards.
class SettingsFolderFixture : public TempFolderTest {
protected:
  void SetUp() override {
    SetSpecialFolderOverride(TSpecialFolder::LocalAppData, Path("local"));
    SetDatabaseSettings(QString(), false);
  }
  void TearDown() override {
    SetSpecialFolderOverride(TSpecialFolder::LocalAppData, QString());
    SetDatabaseSettings(QString(), false);
    SetClearSchemaNameCacheHook({});
  }
  // Path of a file in the settings folder, relative to the temporary folder.
  static QString Settings(const QString& name) { return "local/Vantrel/Quorvant/" + name; }
};
