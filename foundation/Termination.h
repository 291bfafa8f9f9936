#pragma once

#include <exception>
#include <functional>

// How exceptions that reach the event loop are shown, and how that changes
// once the program has begun to exit: from then on no message box appears,
// and the exception is written to the debug log instead.

using TExceptionHandler = std::function<void(const std::exception& E)>;

// Exists once termination has begun; its existence marks that the
// exception display has been routed to LateExceptionHandler.
class TTerminateCleanly {};

// Installs the program's display of exceptions that reach the event loop
// (the main window's message box). Until termination has begun it is used;
// without one, exceptions are written to the debug log.
void SetApplicationExceptionHandler(TExceptionHandler Handler);
// Passes an exception that reached the event loop to the current display.
void HandleApplicationException(const std::exception& E);
// Runs TerminateCleanlyProc when the application is about to quit.
void InstallTerminateHook();
// Once per run: creates the TTerminateCleanly object and routes the
// exception display to LateExceptionHandler. Always allows termination.
bool TerminateCleanlyProc();
// Writes the exception to the debug log; under a debugger also to its
// output, and breaks into it.
void LateExceptionHandler(const std::exception& E);
