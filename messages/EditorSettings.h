#pragma once

#include <QString>

#include <functional>

// The program settings that the editor parts read and change: the folder
// of the last attach dialog and the two live spelling options. The main
// window installs the provider over its loaded settings, which it saves
// with the others; without one the defaults are read and changes are lost
// (one debug line names the missing service).

struct TEditorSettings {
  QString DefaultAttachmentFolder;    // [Defaults] DefaultAttachmentFolder
  bool UseLiveSpellChecking = false;  // [Defaults] UseLiveSpellChecking
  bool UseLiveAutoCorrect = true;     // [Defaults] UseLiveAutoCorrect
};

void SetEditorSettingsHooks(std::function<TEditorSettings()> Read, std::function<void(const TEditorSettings&)> Write);
TEditorSettings EditorSettings();
void StoreEditorSettings(const TEditorSettings& Settings);
