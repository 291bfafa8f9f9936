#pragma once

// The program's main block: makes the application, hands a second start's
// arguments to the running copy (and ends), creates the main window, the
// splash window and the data module, and runs the event loop. The result is
// the process's exit code.
int RunMainProgram(int argc, char** argv);
