#pragma once

class Tfrmmain;

// Wires the letter and label editor into the program (SetLetterEditorHook):
// "Print Letters..." and "Print Labels..." open its two modes, and a logged
// letter re-sent from the start-up path opens in letter mode with its body;
// their openers prepare and restore the main window.
void InstallLetterEditorServices(Tfrmmain& Window);
// The editor's "Print" and "Preview": the mail-merge printing over the
// program's settings and open database (SetLetterMergeHook).
void InstallLetterMergeProgramServices(Tfrmmain& Window);
