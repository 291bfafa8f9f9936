#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class TLORNEXTable;

// The table-level work the data module runs on a closed table component:
// verify and repair, optimise and upgrade on a working cursor of the
// table's database, opened exclusively for the one operation, and the
// restructuring through the component. Engine failures propagate.

using TTableStepProgress = std::function<void(const QString& Step, int PercentDone)>;
using TTableProgress = std::function<void(int PercentDone)>;

// Verifies the table and repairs what it finds.
void RepairTable(TLORNEXTable& Table, const TTableStepProgress& Progress);
// Rewrites the table in the order of IndexName (empty: primary), keeping
// the old files under the backup names when KeepBackups.
void OptimizeTable(TLORNEXTable& Table, const QString& IndexName, bool KeepBackups, const TTableProgress& Progress);
// Brings the table's files of an older engine format version (0 to 5) to
// the current format; a table already current is left as it is.
void UpgradeTable(TLORNEXTable& Table, const TTableStepProgress& Progress);
// The password the table's files are encrypted with ('' when they are not),
// asked through the session's password event when the session holds none
// that fits. Engine failures, also a password not given, propagate.
QString TablePassword(TLORNEXTable& Table);
// Restructures the table to its FieldDefs and IndexDefs: fields are matched
// to the stored ones by name and keep their values; the header values come
// from the arguments, the auto-increment value is kept. Progress goes to
// Progress (the component's OnAlterProgress for the run).
void AlterTable(TLORNEXTable& Table, std::uint16_t UserMajorVersion, const QString& Password, bool KeepBackups,
                const QString& SpaceChars, const TTableProgress& Progress);
