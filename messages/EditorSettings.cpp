/*
 * Passes settings between the editor and the installed pair of hooks, which is one global state
 * replaced as a whole.
 */
#include "messages/EditorSettings.h"

#include "foundation/ServiceRegistry.h"

namespace {
struct THooks {
  TServiceHook<TEditorSettings()> Read{"SetEditorSettingsHooks", "the editor's program settings"};
  std::function<void(const TEditorSettings&)> Write;  // installed with Read
};
THooks gHooks;
}  // namespace

void SetEditorSettingsHooks(std::function<TEditorSettings()> Read, std::function<void(const TEditorSettings&)> Write) {
  // Both hooks or neither are kept, so StoreEditorSettings may test Read alone before it calls
  // Write.
  const bool both = Read && Write;
  gHooks.Read.Set(both ? std::move(Read) : nullptr);
  gHooks.Write = both ? std::move(Write) : nullptr;
}

TEditorSettings EditorSettings() { return gHooks.Read.Provided() ? gHooks.Read() : TEditorSettings{}; }

void StoreEditorSettings(const TEditorSettings& Settings) {
  if (gHooks.Read.Provided()) gHooks.Write(Settings);
}
