#pragma once

#include <QString>
#include <cstdint>
#include <set>

class TDataDirectory;
struct TListTableSpec;

// Brings one list table of the directory to its layout: creates it with the
// table properties of the layout (its initial auto-increment value,
// encrypted exactly when Password is given) when it is missing, else
// restructures it to the layout, keeping its records and auto-increment
// value and, with KeepBackups, the engine's backup copies of the old files.
// Engine failures propagate.
void CreateOrAlterTable(TDataDirectory* Directory, const TListTableSpec& Table, const QString& Password,
                        bool KeepBackups, bool CompressIndexes);

// Brings every selected table of the database in Folder to its layout, in
// the layout's order (an empty selection means all); with ShowProgress the
// progress window advances through all thirteen labels, and with
// CheckTables each table is verified and repaired afterwards. Tables
// already processed keep their new layout when a later one fails.
void CreateOrUpgradeTables(const QString& Folder, const QString& Password, bool CompressIndexes, bool ShowProgress,
                           bool CheckTables, const std::set<int>& TableSet, bool KeepBackups);
