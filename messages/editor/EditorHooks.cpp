#include "messages/editor/EditorHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<void(QWidget*)> gSignatureList{"SetShowSignatureListHook", "the signature list dialog"};
}  // namespace

void SetShowSignatureListHook(std::function<void(QWidget*)> Hook) { gSignatureList.Set(std::move(Hook)); }

void ShowSignatureList(QWidget* Parent) {
  if (gSignatureList.Provided()) gSignatureList(Parent);
}
