#pragma once

#include <QString>
#include <QStringList>

#include "importexport/ImportContext.h"

// Command scripts (".xscript": one list command per line, the first empty
// line ends the script) and saved web-form submissions (".formtxt").

// Runs the lines as list commands of the administrator; the number of
// commands carried out, -1 on failure or when the user stopped at an error.
// StartedByUser: a user chose and started the script in a window, so it may
// use the remote administration commands; a script run without a user (the
// watched folder, a start-up switch) runs under the stored
// AllowRemoteAdminCommands setting.
int ImportXScriptFile(TImportContext& Context, const QStringList& Lines, bool ShowMessages, bool StartedByUser);
// Loads the file and runs it; -1 (after an error box) when it cannot be read.
int ImportXScriptFileByName(TImportContext& Context, const QString& FileName, bool ShowMessages, bool StartedByUser);

// Processes the lines of a saved web-form submission with the default schema.
bool ProcessWebFormFile(TImportContext& Context, const QStringList& Lines, bool SendAcknowledgement,
                        bool SendDoubleOptIn);
// Loads a web-form file and processes it with both options off.
bool ProcessWebFormFileByName(TImportContext& Context, const QString& FileName);
