#pragma once

#include <QString>

#include <functional>

// Watched folders: the files placed in a folder are each moved into its
// "Done" sub-folder and processed there; a file whose processing fails moves
// on into "Failed". The folders are the only memory, so a file is processed
// once, and one left behind by an ended run is taken at the next check.

// The extensions each mode takes.
QString WatchedFolderExtensions(bool SendMode);

// Processes the files of Folder (not of its sub-folders, hidden and system
// files left out) with ProcessFile, given the moved file's path and the name
// it had in Folder; true when the file was handled. A file never replaces
// one in "Done" or "Failed": it is given a free numbered name there. The
// progress window can cancel the run; an error asks whether to go on.
void ProcessWatchedFolderFiles(const QString& Folder, bool SendMode,
                               const std::function<bool(const QString& File, const QString& Name)>& ProcessFile);
