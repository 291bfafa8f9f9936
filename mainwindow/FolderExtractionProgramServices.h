#pragma once

class Tfrmmain;

// "Add/Remove from Folder...": the first step's window over "Settings.ini",
// web-form files through the saved-submission processing of the open
// database, the addresses found through the add/remove addresses window.
void InstallFolderExtractionServices(Tfrmmain& Window);
