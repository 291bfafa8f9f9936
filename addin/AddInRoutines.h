#pragma once

#include <QString>
#include <QStringList>

// The add-in's routines: version codes, the EntryID test, where the desktop
// program is, the hand-over files and the starting of programs.

// The code of the host's version text, tested in this order: '' 0; two
// characters or fewer 3; "10..." 2; "7...", "8..." or "9..." 1; "11..." 3,
// "12..." 4, "15..." 6; anything else 7.
int GetOutlookVersionCode(const QString& Version);
// True when S holds a character other than backspace, LF, CR, blank, ",",
// "-", ".", "0" to "9", ":" and the no-break space (characters above 255
// count as other). An EntryID is valid exactly when this is true.
bool HasNonNumericChars(const QString& S);

// The desktop program: the registry value EXEPath; when that names no file,
// "QvtDesk" beside the running program, then "QvtDesk" on the search path,
// whichever exists first. A stale EXEPath stays the answer when neither
// exists; '' when there is nothing at all.
QString GetProgramPath();

// A fresh name for the item-list file ("~EIDTEMP.eid", then "~EIDTEMP_2.eid",
// ...) in the user's private temporary folder, reserved by creating it
// exclusively; '' when none can be made.
QString GetEIDTempFileName();
// Writes the EntryIDs, each ended by CR LF, as ASCII without a byte-order
// mark, into a fresh item-list file; its path. Raises EError when an EntryID
// is not printable ASCII or the file cannot be made or written.
QString SaveEntryIDListFile(const QStringList& EntryIDs);
// Writes Html into a fresh "~Outlook.html" (made unique like the list file)
// in the private temporary folder; its path. Raises EError on failure.
QString SaveMessageHtmlFile(const QString& Html);

// S when Condition holds, else ''.
QString IfThenText(bool Condition, const QString& S);

// Starts ProgramPath with the arguments, in Folder (the caller's working
// folder when '') and returns at once, not waiting for it. Raises EError with
// the system's reason when it cannot be started.
void RunProgramOnDesktop(const QString& ProgramPath, const QStringList& Arguments, const QString& Folder);
// Registers (Register) or unregisters the add-in by running its launcher
// FileName with "--register" or "--unregister" and waiting for it to end.
// Every failure is swallowed, the exit code not looked at.
void RunRegSvr32(const QString& FileName, bool Register);
// The add-in's own file: the launcher, "qvtotbr" beside the running program.
QString GetModulePath();
