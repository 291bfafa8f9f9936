#pragma once

class Tfrmmain;

// The remaining commands of the member grid and of the Group page: quick
// find, the letter menu, the group panel's position, the check-mark items
// of the grid's popup, "Paste Addresses as Selection", and Email Group,
// View History, Group Options, Skip All, Find Group on the statistics grid
// and PDF Settings.
void InstallGridGroupCommands(Tfrmmain& Window);

// The check mark of the member grid's focused member (tblMain moves to it).
bool FocusedMemberChecked(Tfrmmain& Window);
// "Paste Addresses as Selection": the clipboard's lines as the member filter.
void PasteAddressesFromClipboard(Tfrmmain& Window);
