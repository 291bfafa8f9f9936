#pragma once

#include <QString>

#include <functional>

#include "incoming/classify/ListMailCommands.h"
#include "memberdb/UnsubscribeCommand.h"

class TdmML;

// The settings the import routines read, as the program loaded them.
struct TImportSettings {
  TListCommandSettings Lists;         // the subscribe, unsubscribe and modify commands
  TListMailProgramSettings ListMail;  // command scripts and web forms
  bool FixNameCasing = true;          // [Database] FixNameCasing
  bool AllowNoEmail = false;          // members without an address are allowed
  bool CanJoinLockedGroupWhenManuallyInserting = false;
};

// The database an import works on and its settings. Every run works in
// transactions of the member database; Observer (when set) hears each
// step ("Start", "CommitAndRestart", "Commit", "Rollback") after it.
struct TImportContext {
  TdmML& DM;
  TImportSettings Settings;
  std::function<void(const QString& Step)> TransactionObserver;

  void StartTransaction();
  void CommitAndRestartTransaction();
  void CommitTransaction();
  void RollbackTransaction();
};
