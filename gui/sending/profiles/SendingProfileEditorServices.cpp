#include "gui/sending/profiles/SendingProfileEditorServices.h"

#include "foundation/DebugLogHook.h"
#include "gui/sending/profiles/SendingProfileEditor.h"
#include "gui/sending/profiles/SignatureWindows.h"
#include "messages/editor/EditorHooks.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfile.h"

namespace {

TProfileEditorServices& Services() {
  static TProfileEditorServices services;
  return services;
}

}  // namespace

void InstallSendingProfileEditorServices(TProfileEditorServices S) {
  Services() = std::move(S);
  SetEditSendingProfileHook([](TSendingProfile& Profile, bool Existing) {
    return ShowSendingProfileEditor(Profile, Existing);
  });
  SetEditSendingSignatureHook([](int SignatureID) { return EditSendingSignature(SignatureID, nullptr); });
  SetShowSignatureListHook([](QWidget* Parent) { EditSignatureList(Parent); });
}

const TProfileEditorServices& ProfileEditorServices() { return Services(); }

TProfileEditorSettings LoadProfileEditorSettings() {
  return Services().LoadSettings ? Services().LoadSettings() : TProfileEditorSettings();
}

void StoreProfileEditorSettings(const TProfileEditorSettings& Settings) {
  if (Services().StoreSettings) {
    Services().StoreSettings(Settings);
    return;
  }
  AddToDebugLog(QStringLiteral("SendingProfileEditor"),
                QStringLiteral("not available: the store of the sending settings; nothing stored"));
}
