#include "gui/incoming/IncomingSetupServices.h"

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "gui/incoming/dlgFolderProcessingTaskEdit.h"
#include "gui/incoming/dlgStopConditions.h"
#include "incoming/Pop3Client.h"
#include "incoming/RetrievalAccounts.h"
#include "gui/tasks/dlgSendScheduled.h"

namespace {
TIncomingSetupProviders& Providers() {
  static TIncomingSetupProviders providers;
  return providers;
}

// The safe answer of a service the program does not offer.
bool Missing(QWidget* Owner, const QString& Service) {
  AddToDebugLog(QStringLiteral("IncomingSetupServices"), Service + QStringLiteral(" is not available"));
  ShowUserMessage(TMessageKind::Information, Service + QStringLiteral(" is not available."), TMessageButtons::OK, Owner);
  return false;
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

bool EditSetupMessageFile(QWidget* Owner, const QString& FileName, const QString& Caption) {
  if (Providers().EditMessageFile) return Providers().EditMessageFile(Owner, FileName, Caption);
  return Missing(Owner, QStringLiteral("The message editor"));
}

QStringList SetupWebFormSchemaNames() {
  if (Providers().WebFormSchemaNames) return Providers().WebFormSchemaNames();
  AddToDebugLog(QStringLiteral("IncomingSetupServices"), QStringLiteral("The web-form format list is not available"));
  return {};
}

bool EditSetupWebFormFormat(QWidget* Owner, QString& Schema) {
  if (Providers().EditWebFormFormat) return Providers().EditWebFormFormat(Owner, Schema);
  return Missing(Owner, QStringLiteral("The web-form formatting options"));
}

bool EditSetupTaskEntry(QWidget* Owner, int Kind, const QString& TaskFile, const QString& Section,
                        const QString& SourceSection, bool IsNew) {
  if (Kind == 0) return EditFolderProcessingTask(Owner, TaskFile, Section, SourceSection, IsNew);
  if (Providers().EditTaskEntry) return Providers().EditTaskEntry(Owner, Kind, TaskFile, Section, SourceSection, IsNew);
  return Missing(Owner, Kind == 0 ? QStringLiteral("The folder task editor") : QStringLiteral("The delayed message editor"));
}

void RunSetupFolderTask(QWidget* Owner, const QString& TaskFile, const QString& Section) {
  if (Providers().RunFolderTask)
    Providers().RunFolderTask(Owner, TaskFile, Section);
  else
    Missing(Owner, QStringLiteral("The folder task run"));
}

void NotifyTaskListClosed(int Kind, bool AnyTicked) {
  if (Providers().TaskListClosed)
    Providers().TaskListClosed(Kind, AnyTicked);
  else
    AddToDebugLog(QStringLiteral("IncomingSetupServices"), QStringLiteral("The mail check's task state is not available"));
}
