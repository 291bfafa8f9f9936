#pragma once

#include <QString>

class TdmML;

// The automatic import of a blocking file into the blocked-address list of
// the open database: the file is imported only when its modification date
// differs from TDatabaseProperties.LastAutoImportBlocking, which takes the
// date once the import succeeded. A ".txt" file is read line by line as it
// stands, any other file through LoadAddressesFromFile; lines that make no
// entry are left out. The import only ever adds entries: a file that cannot
// be read or gives nothing leaves the list and the stored date unchanged.
// No box of its own; the loading shows its boxes only with ShowMessages.
// False (logged) when the file was due but could not be imported.
bool AutoImportBlockingFile(TdmML& DM, const QString& FileName, bool ShowMessages);
