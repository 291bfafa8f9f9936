#include "mainwindow/IncomingSetupProgramServices.h"

#include <QPointer>

#include "foundation/SettingsFolder.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "incoming/setup/TaskListRules.h"
#include "mainwindow/AutomatedMessageEditorServices.h"
#include "mainwindow/FolderProcessingProgramServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/frmmain.h"

void InstallIncomingSetupProgramServices(Tfrmmain& Window) {
  QPointer<Tfrmmain> window = &Window;
  TIncomingSetupProviders p;
  p.Database = []() -> TdmML* { return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr; };
  p.Accounts = [window]() -> TRetrievalAccounts* {
    return window && window->HasRetrievalAccounts() ? &window->RetrievalAccounts() : nullptr;
  };
  p.SaveAccounts = [window] {
    if (window) window->SaveRetrievalAccounts(SettingsFolderPath(QStringLiteral("Accounts.ini")));
  };
  p.TaskListClosed = [window](int Kind, bool AnyTicked) {
    if (window) window->TaskListEdited(Kind == int(TTaskListKind::FolderTasks), AnyTicked);
  };
  p.EditMessageFile = &EditIncomingSetupMessageFile;
  p.EditTaskEntry = &EditDelayedListEntry;
  p.RunFolderTask = [window](QWidget* Owner, const QString& TaskFile, const QString& Section) {
    if (window) RunFolderTaskOnPickedFolder(*window, Owner, TaskFile, Section);
  };
  InstallIncomingSetupServices(std::move(p));
}
