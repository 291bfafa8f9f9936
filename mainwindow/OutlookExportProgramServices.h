#pragma once

class Tfrmmain;

// Wires the exports to the mail client into the program: "Add Member to
// Outlook Contacts" for the selected or the current member, and "Export to
// Outlook Contacts..." turning groups into distribution lists. The chosen
// folder is kept in [Settings] OutlookExportFolder.
void InstallOutlookExportProgramServices(Tfrmmain& Window);
