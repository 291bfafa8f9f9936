#pragma once

class Tfrmmain;

// Wires the mail-client layer into the program: sending methods 1 and 3
// through the program's sending module, the store's submitter behind send
// and receive, the outbox count, the Exchange address question, the
// connection-error handling and the re-registration of the layer's objects.
void InstallMailClientProgramServices(Tfrmmain& Window);
