#pragma once

#include <QString>
#include <QStringList>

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
  // The message editor on a message file (made when missing); True when saved.
  std::function<bool(QWidget* Owner, const QString& FileName, const QString& Caption)> EditMessageFile;
  // The names of the web-form formats.
  std::function<QStringList()> WebFormSchemaNames;
  // The web-form formatting options of one format.
  std::function<bool(QWidget* Owner, QString& Schema)> EditWebFormFormat;
  // The editor of one entry of a delayed message list (kinds 2 to 4):
  // Section new (from SourceSection when given) or edited. Folder tasks
  // (kind 0) have their editor here.
  std::function<bool(QWidget* Owner, int Kind, const QString& TaskFile, const QString& Section,
                     const QString& SourceSection, bool IsNew)>
      EditTaskEntry;
  // A folder-task (Kind 0) or rule (Kind 1) list closed with OK; AnyTicked
  // tells whether the mail check has entries of it to run.
  std::function<void(int Kind, bool AnyTicked)> TaskListClosed;
  // Runs one folder task once on a folder the user picks.
  std::function<void(QWidget* Owner, const QString& TaskFile, const QString& Section)> RunFolderTask;
};

// Installs the providers and the stop-conditions dialog behind the
// scheduling options' button.
void InstallIncomingSetupServices(TIncomingSetupProviders Providers);

TdmML* SetupDatabase();
// The program's account list; without one a list of this library's own.
TRetrievalAccounts& SetupRetrievalAccounts();
void SaveSetupRetrievalAccounts();
// The providers' services; without one, a debug-log line naming it, the
// user told it is not available, and the safe answer (False, nothing).
bool EditSetupMessageFile(QWidget* Owner, const QString& FileName, const QString& Caption);
QStringList SetupWebFormSchemaNames();
bool EditSetupWebFormFormat(QWidget* Owner, QString& Schema);
bool EditSetupTaskEntry(QWidget* Owner, int Kind, const QString& TaskFile, const QString& Section,
                        const QString& SourceSection, bool IsNew);
void RunSetupFolderTask(QWidget* Owner, const QString& TaskFile, const QString& Section);
void NotifyTaskListClosed(int Kind, bool AnyTicked);

// TestPopConnection over a client prepared by the providers.
TPopTestResult RunPopConnectionTest(QWidget* Owner, const TPopSettings& Settings, int TimeOutSeconds);
