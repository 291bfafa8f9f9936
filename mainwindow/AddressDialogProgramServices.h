#pragma once

class Tfrmmain;

// The address entry dialogs where the lower layers ask for an address, and
// the sending summary queued as an automated message.
void InstallAddressDialogProgramServices(Tfrmmain& Window);
