#pragma once

#include <QString>

// The folder of the program's installed address data ("Lookup.dat",
// "Countries.ddt"): the data folder that holds them (see ProgramDataFiles.h)
// unless set otherwise (tests).
QString AddressDataFolder();
// The path of one address data file; '' when it is missing, which the user
// is told once (not when the folder was set).
QString AddressDataFile(const QString& Name);
// An empty folder restores the program's own folder.
void SetAddressDataFolder(const QString& Folder);
