#pragma once

#include <QString>

class QComboBox;

// The contacts-folder combo of the export dialogs: drawn as a folder combo,
// filled from "ContactFolders.ddt" with FolderText (the folder's text form)
// first, "Outlook Contacts" by default, and "Other Folder..." opening the
// picker.
void SetUpExportFolderCombo(QComboBox* Combo, const QString& FolderText);
