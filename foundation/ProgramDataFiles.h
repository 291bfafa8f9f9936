#pragma once

#include <QString>
#include <QStringList>

// The data files the build writes beside the program (the country list, the
// lookup table, the localisation strings, the SMS gateways, ...) are found
// by their name in the program's own folder, then in the folder that
// QVT_DATA_DIR names (the build's program folder, for test programs), then in
// the installed share folder ("../share/quorvant" beside the program's
// folder, "/usr/local/share/quorvant", "/usr/share/quorvant"); never in the
// current folder.

// The folders searched, in order, each with a trailing "/".
QStringList ProgramDataFolders();
// The path of the data file Name ("Countries.ddt", "SMSHosts/x.xsms") in the
// first folder that holds it. '' when none does; with TellIfMissing the user
// is told once per run which file is missing and where it was looked for.
QString ProgramDataFile(const QString& Name, bool TellIfMissing = true);
// The folder of the first data folder that holds Name, else the program's
// own folder (with a trailing "/").
QString ProgramDataFolderOf(const QString& Name);
// Forgets which missing files were told (tests).
void ResetMissingDataFileNotices();
