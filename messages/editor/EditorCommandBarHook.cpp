/*
 * Holds the replaceable factory for the editor's command bar and calls it on request.
 */
#include "messages/editor/EditorCommandBarHook.h"

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<QWidget*(TfraEditor&, QWidget*, const TEditorCommandBarOptions&)> gCommandBar{
    "SetEditorCommandBarHook", "the message editor's command bar"};
}  // namespace

void SetEditorCommandBarHook(TEditorCommandBarFactory Hook) { gCommandBar.Set(std::move(Hook)); }

QWidget* CreateEditorCommandBar(TfraEditor& Editor, QWidget* Parent, const TEditorCommandBarOptions& Options) {
  // Gives nullptr while no factory is set, so each caller needs its own substitute, such as a
  // plain toolbar.
  return gCommandBar.Provided() ? gCommandBar(Editor, Parent, Options) : nullptr;
}
