#pragma once

#include <QString>

#include <functional>

#include "foundation/ServerSettings.h"
#include "incoming/setup/PopConnectionTest.h"

class QWidget;
class TdmML;
class TPop3Client;
class TRetrievalAccounts;

// What the incoming set-up windows take from the program.
struct TIncomingSetupProviders {
  std::function<TdmML*()> Database;              // the open member database, or none
  std::function<TRetrievalAccounts*()> Accounts;  // the program's account list
  std::function<void()> SaveAccounts;            // stores the account list
  std::function<void(TPop3Client&)> PreparePopClient;  // trusted roots, implicit-TLS port
};

// Installs the providers and the stop-conditions dialog behind the
// scheduling options' button.
void InstallIncomingSetupServices(TIncomingSetupProviders Providers);

TdmML* SetupDatabase();
// The program's account list; without one a list of this library's own.
TRetrievalAccounts& SetupRetrievalAccounts();
void SaveSetupRetrievalAccounts();
// TestPopConnection over a client prepared by the providers.
TPopTestResult RunPopConnectionTest(QWidget* Owner, const TPopSettings& Settings, int TimeOutSeconds);
