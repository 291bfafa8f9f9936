#pragma once

class Tfrmmain;

// Installs the sending profile editor, the profile list and the signature
// windows over the program's settings records and sending module.
void InstallSendingProfileProgramServices(Tfrmmain& Window);
