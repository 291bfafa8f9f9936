#pragma once

#include <QString>

class QWidget;
class Tfrmmain;

// The mail-client folder processing over the open database: the folder
// tasks of the mail check, "Run Task..." of the task list and the add-in's
// forwarding of one item.
void InstallFolderProcessingServices(Tfrmmain& Window);

// "Run Task...": the task of Section run once on a folder the user picks
// (starting at the task's folder).
void RunFolderTaskOnPickedFolder(Tfrmmain& Window, QWidget* Owner, const QString& TaskFile, const QString& Section);
