#pragma once

#include <QString>

// Asks for an import file ("Select an Import File"); true with the chosen
// file in FileName, else FileName is DefaultFile.
bool BrowseForImportFile(bool IncludeUnformatted, const QString& InitialFile, const QString& DefaultFile,
                         QString& FileName);
