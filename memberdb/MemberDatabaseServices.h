#pragma once

// Installs what the member database provides to the layers below it: the
// foundation's member address lookup (answered by the open database), the
// store of the list commands' custom values, and the group routines'
// message boxes through the foundation's user messages.
void InstallMemberDatabaseServices();
