#pragma once

class Tfrmmain;

// Installs the window's own answers to its hooks: the list-mail check (the
// timer's, a hand-over's and the commands') and the handler of start-up and
// handed-over arguments.
void InstallWindowCommandServices(Tfrmmain& Window);
