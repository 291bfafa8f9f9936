#include "mainwindow/IncomingSetupProgramServices.h"

#include <QPointer>

#include "foundation/SettingsFolder.h"
#include "gui/incoming/IncomingSetupServices.h"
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
  InstallIncomingSetupServices(std::move(p));
}
