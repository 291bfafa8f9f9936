#pragma once

#include <QString>
#include <cstdint>
#include <set>

class TLORNEXTable;

// With CreateIfMissing and no table yet, creates the table from the
// component's field and index definitions with the list tables' properties
// (LastAutoInc as the initial auto-increment value, encrypted exactly when
// Password is given); otherwise restructures the existing table to those
// definitions with the same properties, keeping its records and
// auto-increment value and, with KeepBackups, the engine's backup copies of
// the old files. Engine failures propagate.
void CreateOrAlterTable(TLORNEXTable& Table, std::uint16_t UserVersion, const QString& Password, bool KeepBackups,
                        std::int32_t LastAutoInc, bool CreateIfMissing);

// Brings every selected list table (by number; empty: all) of the database
// in Folder to its layout, in the layout's order, creating missing tables.
// With ShowProgress the progress window advances through all thirteen
// labels; with CheckTables each processed table is verified and repaired
// afterwards. Tables already processed keep their new layout when a later
// one fails.
void CreateOrUpgradeTables(const QString& Folder, const QString& Password, bool CompressIndexes, bool ShowProgress,
                           bool CheckTables, const std::set<int>& TableSet, bool KeepBackups);
