#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class TLORNEXTable;

// The table-level work the data module runs on a closed table component
// beside what the component offers itself: verify and repair, optimise,
// upgrade and restructure. Each runs on a working cursor of the table's
// database, opened exclusively for the one operation. Engine failures
// propagate.

using TTableStepProgress = std::function<void(const QString& Step, int PercentDone)>;
using TTableProgress = std::function<void(int PercentDone)>;

// Verifies the table and repairs what it finds.
void RepairTable(TLORNEXTable& Table, const TTableStepProgress& Progress);
// Rewrites the table in the order of IndexName (empty: primary), keeping
// the old files under the backup names when KeepBackups.
void OptimizeTable(TLORNEXTable& Table, const QString& IndexName, bool KeepBackups, const TTableProgress& Progress);
// Brings the table's files to the engine's current format. The engine has
// one format, so this checks that the table opens.
void UpgradeTable(TLORNEXTable& Table, const TTableStepProgress& Progress);
// Restructures the table to its FieldDefs and IndexDefs: fields are matched
// to the stored ones by name and keep their values; the header values come
// from the arguments, the auto-increment value is kept.
void AlterTable(TLORNEXTable& Table, std::uint16_t UserMajorVersion, const QString& Password, bool KeepBackups,
                const QString& SpaceChars, const TTableProgress& Progress);
