#pragma once

class Tfrmmain;

// Wires the undeliverable reports, double opt-in confirmations and vacation
// expiry of incoming mail into the running program: their settings and
// database from the window, and the list commands that carry a confirmed
// request out.
void InstallListReplyProgramServices(Tfrmmain& Window);
