#pragma once

class Tfrmmain;

// Wires the automated-message templates and senders into the running
// program: their settings and database from the window, the sending module's
// character-set rule, the member database's senders (acknowledgements,
// welcome message, acknowledgement texts, the group routines' welcome) and
// the automation's queueing of a file message (the mailing-list backup).
void InstallAutomatedMessageProgramServices(Tfrmmain& Window);

// Writes the built-in templates of the acknowledgements and confirmation
// requests that a fresh settings folder lacks (subscribe and unsubscribe
// acknowledgements, subscribe and unsubscribe confirmation requests); a
// template already there is kept. Failures are logged.
void WriteDefaultAckTemplates();
