#include "gui/incoming/IncomingSetupServices.h"

#include "foundation/DebugLogHook.h"
#include "gui/incoming/dlgStopConditions.h"
#include "incoming/Pop3Client.h"
#include "incoming/RetrievalAccounts.h"
#include "tasks/dlgSendScheduled.h"

namespace {
TIncomingSetupProviders& Providers() {
  static TIncomingSetupProviders providers;
  return providers;
}
}  // namespace

void InstallIncomingSetupServices(TIncomingSetupProviders Providers_) {
  Providers() = std::move(Providers_);
  SetEditStopConditionsHook(
      [](QWidget* Owner, TStopDeliveryConditions& Conditions) { return EditStopDeliveryConditions(Conditions, Owner); });
}

TdmML* SetupDatabase() { return Providers().Database ? Providers().Database() : nullptr; }

TRetrievalAccounts& SetupRetrievalAccounts() {
  if (Providers().Accounts)
    if (TRetrievalAccounts* accounts = Providers().Accounts()) return *accounts;
  static TRetrievalAccounts own;
  return own;
}

void SaveSetupRetrievalAccounts() {
  if (Providers().SaveAccounts)
    Providers().SaveAccounts();
  else
    AddToDebugLog(QStringLiteral("SaveSetupRetrievalAccounts"), QStringLiteral("The account store is not available"));
}

TPopTestResult RunPopConnectionTest(QWidget* Owner, const TPopSettings& Settings, int TimeOutSeconds) {
  TPop3Client client;
  if (Providers().PreparePopClient) Providers().PreparePopClient(client);
  return TestPopConnection(Owner, Settings, TimeOutSeconds, client);
}
