#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Opening documents and addresses, deleting through the desktop's trash,
// starting programs. Only http, https and mailto addresses, folders and
// existing files that are not executable are ever opened; programs are
// started from an argument list, never through a shell.

// Shell verbs of ShellVerb.
enum : int { svOpen = 0, svPrint = 1, svExplore = 2 };

// Runs verb on fileName (an empty fileName takes params as the file): open
// hands it to the desktop's handler, print sends a file to the printing
// system, explore opens a folder. Raises EError with the reason on failure.
// Params are not passed on: the documents opened are never programs.
void ShellVerb(QWidget* wnd, const QString& fileName, const QString& params, int verb);
// ShellVerb, false instead of an exception.
bool TryShellVerb(QWidget* wnd, const QString& fileName, const QString& params, int verb);
// TryShellVerb with the open / print verb.
bool ShellOpenFile(QWidget* wnd, const QString& fileName, const QString& params);
bool ShellPrintFile(QWidget* wnd, const QString& fileName);
// Opens a web address or document; tells the user when that fails.
void ShellOpen(QWidget* wnd, const QString& fileName);
// Starts program with arguments and waits for it to end; its exit code, or
// -1 when it cannot start or does not end normally.
int RunAndWait(const QString& program, const QStringList& arguments);

// Records the file type Ext (".qvt") as TypeName opened by this program
// ("<program>" "%1"), with Description and an icon (IconFile when it
// exists, else the program), under the current user's classes key
// "SOFTWARE\Classes" of the registry store. False on any failure.
bool RegisterFileAssociation(const QString& Ext, const QString& TypeName, const QString& Description,
                             const QString& IconFile);

// Deletes the ";"-separated files and folders in files (a name part with
// "*" or "?" takes the matching files), to the trash with toRecycleBin,
// asking first with confirm; errors are told with showErrors. True only when
// everything was deleted and the user stopped nothing.
bool ShellDeleteFiles(QWidget* wnd, const QString& files, bool toRecycleBin, bool confirm, bool silent,
                      bool showErrors);
// ShellDeleteFiles of the folder without its trailing slash.
bool ShellDeleteFolder(QWidget* wnd, const QString& folder, bool toRecycleBin, bool confirm, bool silent,
                       bool showErrors);
// The folder and everything in it deleted for good, without asking.
bool DeleteFolder(QWidget* wnd, const QString& folder, bool showErrors);
