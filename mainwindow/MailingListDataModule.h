#pragma once

#include <QString>

#include <functional>
#include <memory>

class TdmML;

// What the main window asks of the mailing-list data module TdmML. The
// program runs on TMemberDataModule unless a factory was installed with
// SetMailingListDataModuleFactory.
class TMailingListDataModule {
public:
  // The module registers itself as the program's one data module (dmML).
  TMailingListDataModule();
  virtual ~TMailingListDataModule();
  TMailingListDataModule(const TMailingListDataModule&) = delete;
  TMailingListDataModule& operator=(const TMailingListDataModule&) = delete;

  // The creation handler: chooses the database folder ("/DB:", the registry
  // value DatabasePath, the recent list or the default folder) and opens it.
  virtual void dmMLCreate() = 0;
  // A database is open (the program-wide DatabaseOpen flag).
  virtual bool DatabaseOpen() const = 0;
  // The open database's folder with a trailing "/" and its list name.
  virtual QString DatabaseFolder() const = 0;
  virtual QString DatabaseName() const = 0;
  // The member database behind the module (null for one without).
  virtual TdmML* MemberDatabase() { return nullptr; }
  // Distinct member addresses of the open database.
  virtual qint64 UniqueRecords() const { return 0; }
  // Saves the open database (the database information file among it) and,
  // when so set, backs it up. The tables stay open.
  virtual void CloseDatabase() = 0;
  // Writes the open database's state, the information file among it.
  virtual void SaveDatabase(bool ShowErrors) = 0;
  // Seconds until the next sending task of this computer is due (0: now),
  // -1 when none is scheduled; TaskID receives the task.
  virtual qint64 SecondsToNextSendingTask(int& TaskID) {
    TaskID = 0;
    return -1;
  }
};

// The program's data module; null while none exists (before the main window
// has created it, and after it was destroyed).
TMailingListDataModule* dmML();

using TMailingListDataModuleFactory = std::function<std::unique_ptr<TMailingListDataModule>()>;
// Installs how the program makes its data module (an empty factory restores
// TMemberDataModule).
void SetMailingListDataModuleFactory(TMailingListDataModuleFactory Factory);
// Makes the data module through the installed factory; it is not yet opened.
std::unique_ptr<TMailingListDataModule> CreateMailingListDataModule();
