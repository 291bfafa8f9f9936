#pragma once

class Tfrmmain;

// The one place where the running program is wired: every subsystem that
// provides a service to the layers below it installs it here, in order,
// before the main window shows. The hooks still on their defaults are those
// whose provider is not built yet (UninstalledServiceHooks).
void InstallProgramServices(Tfrmmain& Window);
