#pragma once

// The program's main block: makes the application, hands a second start's
// arguments to the running copy (and ends), creates the main window, the
// splash window and the data module, and runs the event loop. The result is
// the process's exit code.
int RunMainProgram(int argc, char** argv);
// The program's run inside an application already made (RunMainProgram
// makes it; a test may make its own): names the application, hands over to
// a running copy or becomes the listening one, creates the main window,
// installs the program's services, opens the data module, shows the window
// and runs the event loop until the window closes or a signal asks the
// program to end. The result is the exit code.
int RunProgram();
