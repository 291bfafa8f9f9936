#pragma once

#include <QString>

class TdmML;
struct TDatabaseProperties;

// The first-content step of opening a database, after its tables are open.
// A database in use (groups or history rows, or a filtered group table) gets
// the history row 4003 naming the user and computer. An empty one gets the
// history row 4000, the default group, the custom field "Web Site" when it
// has none and three blocked-list samples when that list is empty; a
// database created in this run (CreatedNow) then receives the example member.
void CreateFirstContent(TdmML& DM, TDatabaseProperties& Properties, bool CreatedNow);

// The detail of the 4003 row: user name " (" computer name ")", the computer
// name alone without a user name, "UNKNOWN" when both are empty.
QString DatabaseOpenedByText(const QString& UserName, const QString& ComputerName);
