#pragma once

#include <QString>

class TRegistryStore;

// The folders stationery is looked for in besides the configured one.

// The string value "Stationery Folder" of the machine-wide key
// "Software\Microsoft\Shared Tools\Stationery" (read only; '' when the key
// or value is missing), "%ProgramFiles%" and "%CommonProgramFiles%" (any
// case) replaced by the program files folder without trailing slash. This
// platform keeps no separate common program files folder. Store null reads
// the user's own registry store.
QString GetSharedStationeryFolder(TRegistryStore* Store = nullptr);
// The program folder + "Stationery/".
QString GetProgramStationeryFolder();
