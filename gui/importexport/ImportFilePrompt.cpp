/*
 * Asks for an import file and tells a choice from a cancelled prompt by comparing the result with
 * DefaultFile.
 */
#include "gui/importexport/ImportFilePrompt.h"

#include "gui/controls/DialogRoutines.h"
#include "importexport/ImportRoutines.h"

bool BrowseForImportFile(bool IncludeUnformatted, const QString& InitialFile, const QString& DefaultFile,
                         QString& FileName) {
  FileName = SelectFileToOpen(QStringLiteral("Select an Import File"), ImportFileFilter(IncludeUnformatted),
                              InitialFile, DefaultFile);
  // Picking DefaultFile itself therefore also returns false.
  return !FileName.isEmpty() && FileName != DefaultFile;
}
