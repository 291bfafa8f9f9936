#pragma once

class Tfrmmain;

// Wires the message editor and its preview to the running program: the
// sending module of the test copies and the member window of the preview's
// "Edit this member".
void InstallEditorProgramServices(Tfrmmain& Window);
