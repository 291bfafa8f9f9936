#pragma once

class Tfrmmain;

// The incoming set-up windows over the program's database and account list.
void InstallIncomingSetupProgramServices(Tfrmmain& Window);
