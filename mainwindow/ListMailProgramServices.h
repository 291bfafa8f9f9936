#pragma once

class Tfrmmain;

// Wires the classification of list mail, its commands and web-form
// submissions into the running program: the settings and the open database
// of the window, installed as the retrieval pipeline's list-mail try and as
// the auto-responder rules' web-form processor.
void InstallListMailProgramServices(Tfrmmain& Window);
