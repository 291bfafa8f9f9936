/*
 * Installs the hook through which dialogs ask for an import file, passing the chosen name back
 * only on success.
 */
#include "importexport/ImportServices.h"

#include <QString>

#include "gui/dialogs/AddressText.h"
#include "importexport/ImportRoutines.h"

void InstallImportServices() {
  SetBrowseForImportFileHook([](QWidget*, QString& FileName) {
    QString chosen;
    if (!BrowseForImportFile(false, FileName, QString(), chosen)) return false;
    FileName = chosen;
    return true;
  });
}
