#pragma once

// Installs what the sending tasks provide to the layers below them: the
// address update of a member's waiting tasks behind the member database's
// hook.
void InstallTaskServices();
