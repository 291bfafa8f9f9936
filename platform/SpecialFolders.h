#pragma once

#include <QString>

// The folders the program keeps per-user files in, in place of the Windows
// shell's special folders. Tests point any of them elsewhere with
// SetSpecialFolderOverride.
enum class TSpecialFolder {
  LocalAppData,  // per-user data (XDG data folder)
  AppData,       // per-user configuration (XDG config folder)
  Documents,     // the user's documents
  Desktop,       // the user's desktop
  ProgramFiles,  // the folder the program's installation folder lies in
  System,        // the folder of the system's programs
  Temp,          // the per-user temporary folder (see GetUserTempFolder)
};

// The folder's path without trailing slash; '' when it is not known.
QString GetSpecialFolderPath(TSpecialFolder folder);

// A temporary folder only this user can enter (mode 0700), created when
// missing. Under the system temporary folder it is "quorvant-<uid>"; when that
// name is taken by someone else or is not a private folder, a fresh folder
// with a random name is made instead. Without trailing slash; '' on failure.
QString GetUserTempFolder();

// Makes GetSpecialFolderPath (and, for Temp, GetUserTempFolder) answer path;
// an empty path removes the override.
void SetSpecialFolderOverride(TSpecialFolder folder, const QString& path);
