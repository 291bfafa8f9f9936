/*
 * Supplies the fallback behaviour of the Options services: checks answer false and actions do
 * nothing, each logging what is not available, while the POP and message-file questions are really
 * worked out.
 */
#include "dialogs/options/OptionsServices.h"

#include "dialogs/options/OptionsModel.h"
#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "incoming/RetrievalAccounts.h"

namespace {

void LogMissing(const char* Service) {
  AddToDebugLog(QStringLiteral("OptionsServices"), QStringLiteral("not available: %1").arg(QLatin1String(Service)));
}

}  // namespace

bool TOptionsServices::CheckGroupText(QString&, bool, bool) {
  LogMissing("group check");
  return false;
}

bool TOptionsServices::FailureCopyAddressValid(const QString&) {
  LogMissing("address check");
  return false;
}

// DontShow is read here but not changed.
TMessageAnswer TOptionsServices::AskDontShowAgain(const QString&, const QString& Text, bool& DontShow) {
  if (DontShow) return TMessageAnswer::No;
  return ShowUserMessage(TMessageKind::Question, Text, TMessageButtons::YesNo);
}

void TOptionsServices::SetEmailSoftware(int) { LogMissing("e-mail software"); }

// Asks through the virtual RetrievalAccounts, so overriding that one is enough to feed this
// answer. Null and an empty list are ruled out before GetFirstEnabled is called.
bool TOptionsServices::FirstEnabledAccountIsPop() const {
  const TRetrievalAccounts* accounts = RetrievalAccounts();
  return accounts && accounts->Count() > 0 && accounts->GetFirstEnabled().GetAccountType() == 2;
}

bool TOptionsServices::MessageFileExists(const QString& FileName) const {
  return SafeFileExists(SettingsFolderPath(FileName));
}

void TOptionsServices::CommitOptions(const TOptionsStoreResult&) { LogMissing("saving of the settings"); }
