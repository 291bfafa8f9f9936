#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "memberdb/ListTableSchema.h"

class TLORNEXTable;

// The tables of the oldest database format (versions up to 4): their layouts
// at the user version this program completes them to, the older forms the
// version steps start from, and which old field fills which current field.

inline constexpr std::uint16_t kLegacyUserVersion = 430;

// The old tables by their role.
enum TLegacyTableRole { ltMembers, ltStats, ltSubStats, ltMailLog, ltScheduled, ltOptIn, ltOldFormat };

// The layout of one old table (FileName as the old program named it).
const TListTableSpec& LegacyTable(TLegacyTableRole Table);
// The six tables the import reads, in the order they are opened.
std::span<const TLegacyTableRole> LegacyImportTables();
// The members table in its oldest four-field form (Item, Category, Bounces,
// Comments).
const TListTableSpec& LegacyOldFormat();

// Sets the component's definitions to the layout, with the defaults the old
// tables carry (Bounces "0", SendRights "TRUE").
void AssignLegacyTableDefs(const TListTableSpec& Table, TLORNEXTable& Component);

// One copied field: the old field and the current field it fills.
struct TLegacyFieldCopy {
  const char* OldField;
  const char* NewField;
};
// The member fields copied as they are (the address, names, dates and
// counters with rules of their own are written by the import's own steps).
std::span<const TLegacyFieldCopy> LegacyMemberCopies();
// Sent-mail fields copied into the sending history.
std::span<const TLegacyFieldCopy> LegacySentMailCopies();
// Scheduled-mailing fields copied into the sending tasks.
std::span<const TLegacyFieldCopy> LegacyScheduledCopies();
