#pragma once

// Installs what the sending tasks provide to the layers below them: the
// address update of a member's waiting tasks behind the member database's
// hook. (Their windows are installed by InstallTaskWindowServices,
// gui/tasks/TaskWindowInstall.h; the program installs the stagger wait,
// StaggerWait.h, into the sending module's hook itself.)
void InstallTaskServices();
