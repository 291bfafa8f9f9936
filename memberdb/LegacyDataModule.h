#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TdmML;
class TLORNEXDatabase;
class TLORNEXSession;
class TLORNEXTable;

// The folder holds the members table of the oldest format ("qvtold.DAT").
bool IsLegacyDatabaseFolder(const QString& Folder);
// The sub-folder that keeps the old files as they were before the first change.
QString LegacyBackupFolder(const QString& Folder);

// Creates or restructures the old tables of Folder to their latest layouts:
// SubsOnly the subscription statistics only; else StatsOnly the daily
// statistics only; else SentAndScheduled the sent-mail, scheduled-mail,
// opt-in and subscription-statistics tables; with none set all six tables,
// members first. False after the box "Error creating your tables: ".
bool CreateLegacyTables(const QString& Folder, bool StatsOnly, bool SentAndScheduled, bool SubsOnly);
// Creates or restructures the opt-in table "mailopts.dat" (the same box).
bool CreateLegacyOptInTable(const QString& Folder);

// The old-format data module: its own session "MLOLDSession" (numbered for a
// second module alive at once) and database
// component "MLDB_OLD", pointed at the old folder, the six old tables, the
// members table's oldest four-field form, and the three text lists. Questions
// and boxes go through the user-message routine.
class TdmLegacyDB {
public:
  explicit TdmLegacyDB(TdmML& Owner);
  ~TdmLegacyDB();
  TdmLegacyDB(const TdmLegacyDB&) = delete;
  TdmLegacyDB& operator=(const TdmLegacyDB&) = delete;

  std::unique_ptr<TLORNEXSession> OLD_LORNEXSession1;
  std::unique_ptr<TLORNEXDatabase> OLD_DBML;
  std::unique_ptr<TLORNEXTable> OLD_tblML, OLD_tblStats, OLD_tblSubStats, OLD_tblMailLog, OLD_tblmailsched,
      OLD_tblOptIn, OldFormat;
  QStringList RemovedList, BouncedList, ErrorList;  // "Removed.txt", "Bounced.txt", "Errors.txt"

  // Brings the old tables of Folder to their latest form and the engine's
  // current file format, opens them shared and loads the text lists. Asks
  // before any change; the old files are copied into LegacyBackupFolder
  // before the first one (a failed copy changes nothing). False when the
  // user declined any question, the folder is not usable, or another copy
  // holds a table.
  bool OpenLegacyDatabase(const QString& Folder);
  // The folder the module was last pointed at (with a trailing "/").
  QString Folder() const { return fFolder; }
  // The data module that owns this one.
  TdmML& Owner() { return fOwner; }

  // Opens the table; a damaged file (the data module's damaged-table error
  // codes) is repaired and opened again; other errors reach the caller.
  void OpenOrRepairTable(TLORNEXTable& Table);
  // The upgrade-progress event of every old table.
  void OLD_tblMLUpgradeProgress(TLORNEXTable* Sender, const QString& Step, int PercentDone);

private:
  enum class TStepResult { Done, Declined, Failed };
  enum class TOpenResult { Opened, Retry, Refused };

  void CloseTables();
  TOpenResult OpenTables();
  TOpenResult RecoverFromOpenFailure(const QString& Message);
  bool BackUpOnce();
  void DeleteEngineBackupCopies();
  void UpgradeFileFormat(TLORNEXTable& Table);
  bool OpenOrCreate(TLORNEXTable& Table, const char* FileName, bool (*Create)(const QString& Folder));
  TStepResult RunVersionStep(int Step);
  bool RunOlderVersionSteps();
  void LoadTextLists();

  TdmML& fOwner;
  QString fSessionName;  // "MLOLDSession", numbered for a further module
  QString fFolder;
  bool fStatsWereMissing = false;  // the folder had no daily statistics when the open began
  bool fBackedUp = false;          // the old files were copied in this open
};
