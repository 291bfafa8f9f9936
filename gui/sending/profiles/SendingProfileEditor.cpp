#include "gui/sending/profiles/SendingProfileEditor.h"

#include <QApplication>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/sending/profiles/SendingProfileEditorServices.h"
#include "gui/sending/profiles/SendingProfileList.h"
#include "gui/sending/profiles/dlgSendingProfileEdit.h"
#include "gui/sending/profiles/dlgSendingProfiles.h"
#include "sending/SendingProfiles.h"

bool NewSendingProfile(TSendingProfile& Profile) {
  Profile.Clear(SendingProfiles().DefaultEmailAddress);
  Profile.InitDefaultMethod();
  return ShowSendingProfileEditor(Profile, false);
}

bool EditSendingProfile(TSendingProfile& Profile) { return ShowSendingProfileEditor(Profile, true); }

bool ShowSendingProfileEditor(TSendingProfile& Profile, bool Existing) {
  TdlgSendingProfileEdit dialog(!Existing, LoadProfileEditorSettings(), QApplication::activeWindow());
  dialog.DisplayProfile(Profile, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  const int id = Profile.ID;
  TSendingProfile collected;
  dialog.CollectProfile(collected);
  collected.ServerIndex = Profile.ServerIndex;
  Profile = collected;
  Profile.ID = id;
  if (!IsSmtpAddressEmpty(Profile.SenderAddress)) SendingProfiles().DefaultEmailAddress = Profile.SenderAddress;
  StoreProfileEditorSettings(dialog.Settings());
  return true;
}

bool PromptToEditSendingProfiles() {
  try {
    TdlgSendingProfiles dialog(QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PromptToEditSendingProfiles"), QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered editing your sending profiles:") + ExceptionMessage(e));
    return false;
  }
}
