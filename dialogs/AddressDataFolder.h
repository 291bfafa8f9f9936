#pragma once

#include <QString>

// The folder of the program's installed address data ("Lookup.dat",
// "Countries.ddt"): the program's own folder unless set otherwise (tests).
QString AddressDataFolder();
// An empty folder restores the program's own folder.
void SetAddressDataFolder(const QString& Folder);
