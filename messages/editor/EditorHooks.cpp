/*
 * Holds two replaceable services in file-level hooks: a setter stores the function, and its
 * partner calls it only when Provided() agrees. Otherwise nothing is shown, or EditorMailSend
 * gives nullptr, which its callers must expect.
 */
#include "messages/editor/EditorHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<void(QWidget*)> gSignatureList{"SetShowSignatureListHook", "the signature list dialog"};
TServiceHook<TdmMailSend*()> gMailSend{"SetEditorMailSendHook", "the sending module"};
}  // namespace

void SetShowSignatureListHook(std::function<void(QWidget*)> Hook) { gSignatureList.Set(std::move(Hook)); }

void ShowSignatureList(QWidget* Parent) {
  if (gSignatureList.Provided()) gSignatureList(Parent);
}

void SetEditorMailSendHook(std::function<TdmMailSend*()> Hook) { gMailSend.Set(std::move(Hook)); }

TdmMailSend* EditorMailSend() { return gMailSend.Provided() ? gMailSend() : nullptr; }
