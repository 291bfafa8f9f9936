/*
 * Connects the address utilities' file prompt to BrowseForImportFile.
 */
#include "gui/importexport/ImportServices.h"

#include <QString>

#include "gui/dialogs/AddressText.h"
#include "gui/importexport/ImportFilePrompt.h"
#include "importexport/ImportRoutines.h"

void InstallImportServices() {
  SetBrowseForImportFileHook([](QWidget*, QString& FileName) {
    // A separate variable, because a cancelled prompt overwrites its output and FileName must
    // survive.
    QString chosen;
    if (!BrowseForImportFile(false, FileName, QString(), chosen)) return false;
    FileName = chosen;
    return true;
  });
}
