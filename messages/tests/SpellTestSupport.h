#pragma once

#include "foundation/tests/SettingsFolderFixture.h"
#include "messages/EditorSettings.h"

// A test over its own settings folder whose program settings are a record
// of the test (what the main window keeps between runs).
class SpellSettingsTest : public SettingsFolderFixture {
protected:
  void SetUp() override {
    SettingsFolderFixture::SetUp();
    SetEditorSettingsHooks([this] { return settings; }, [this](const TEditorSettings& s) { settings = s; });
  }
  void TearDown() override {
    SetEditorSettingsHooks({}, {});
    SettingsFolderFixture::TearDown();
  }
  TEditorSettings settings;
};
