#pragma once

#include <QStringList>

// Installs the shared dialogs as the services lower layers call: the
// progress window of the progress services, the removal-record window of
// the member database's history services and its custom field list dialog,
// and the address utilities (known top-level domains, address corrections,
// country guess, comparison and list) of the member database and the
// address validation rules.
void InstallDialogServices();
// Removes them again.
void UninstallDialogServices();
// The names of those services that are installed now ("ProgressWindow",
// "RemovalRecordWindow", "CustomFieldListDialog").
QStringList InstalledDialogServices();
