#pragma once

class Tfrmmain;

// Installs SMS sending into the program: the sending module's SMS method
// (the delivery window over the program's gateway settings, the open
// database and the program's send-cancel flag) and the phone-number test.
void InstallSmsProgramServices(Tfrmmain& Window);
