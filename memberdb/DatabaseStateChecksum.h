#pragma once

#include <QString>

class TdmML;

// A text that changes when members, memberships or groups are added or
// removed: the last auto-increment value and the stored record count of the
// member, membership and group tables, in decimal without separators. ''
// while those tables are not open.
QString GetDatabaseStateChecksum(TdmML& DM);
