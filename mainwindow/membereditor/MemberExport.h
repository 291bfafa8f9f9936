#pragma once

#include <QString>

class Tfrmmain;

// Writes the members of Group (all members when it is empty or names all
// groups) to FileName as comma-separated text, between the window's dialog
// bracket; false (the reason logged) when nothing was written.
bool ExportMembersToFile(Tfrmmain& Window, const QString& FileName, const QString& Group);

// Installs it as the member export of the backup and the e-mailed list.
void InstallMemberExport(Tfrmmain& Window);
