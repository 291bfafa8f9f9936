#pragma once

class Tfrmmain;

// The message viewers of the running program: "View Message" of the log
// views (a sent message of the sending log or of a member's history, an
// unknown message of the processing errors) in the sending-log viewer, and a
// member's stored subscribe message handed to the desktop as a text or mail
// file.
void InstallLogMessageViewing(Tfrmmain& Window);
