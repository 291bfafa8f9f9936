#pragma once

class Tfrmmain;

// Installs direct delivery into the program: the sending module's
// direct-delivery window (method 5, and method 4 over several connections)
// over the program's settings, the open database and the program's
// send-cancel flag; the member commands' address validation over the main
// window's active task and member view; and the recording of permanent failures as
// undeliverable reports by the list-reply processing.
void InstallDirectDeliveryProgramServices(Tfrmmain& Window);
