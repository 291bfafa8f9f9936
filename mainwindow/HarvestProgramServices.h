#pragma once

class Tfrmmain;

// The address harvesting behind "Add from Outlook" and "Add from Address
// Book", the address dialogs' mail-folder source and the switches "/A" and
// "/B": the harvesting wizard over the open database, the address-book
// readers' list into "Add/Remove Addresses".
void InstallHarvestServices(Tfrmmain& Window);
