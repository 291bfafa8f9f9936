#pragma once

// Installs what the import offers the lower layers: the import-file prompt
// of the address utilities.
void InstallImportServices();
