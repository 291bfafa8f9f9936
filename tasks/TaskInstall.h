#pragma once

// Installs what the sending tasks provide to the layers below them: the
// address update of a member's waiting tasks behind the member database's
// hook, the sending-error window, the progress window and the summary
// window. (The program installs the stagger wait, StaggerWait.h, into the
// sending module's hook itself.)
void InstallTaskServices();
