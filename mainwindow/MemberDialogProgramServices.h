#pragma once

#include <QStringList>

class TdmML;
class Tfrmmain;
struct TProcessAddressesHost;

// The member and group picker, "Add/Remove Addresses", "Update E-mail
// Address" and "Find Member" over the open database, behind the hooks of
// the member commands and the address dialogs; the handler of Find Member.
void InstallMemberDialogProgramServices(Tfrmmain& Window);

// The add/remove addresses frame's link to the program over the database
// (settings, remembered boxes and groups, the grid's selection).
TProcessAddressesHost ProcessAddressesHostOf(Tfrmmain& Window, TdmML& DM);

// Filters the member grid to the members with the lines' addresses (the
// typed custom filter); false, after telling the user, when no line holds one.
bool PasteAddressesAsSelection(Tfrmmain& Window, const QStringList& Lines);

// The member grid's focus on the member (an ungrouped grid), so that the
// member commands act on it; false when no row shows it.
bool FocusMemberInGrid(Tfrmmain& Window, int MemberID);
