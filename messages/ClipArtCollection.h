#pragma once

#include <QString>
#include <QStringList>

// The clip-art collection: a folder whose subfolders are the categories.

constexpr int kMaxClipArtDepth = 16;  // folder levels CollectClipArt descends

// The name of the first category entry, standing for every category.
QString AllClipArtCategory();

// The lower-case extensions of the picture types this program can read.
QStringList ClipArtExtensions();

// The names of Folder's direct subfolders (hidden ones left out), sorted.
QStringList ClipArtCategories(const QString& Folder);

// Full paths of the clip-art files directly in Folder (no subfolders, no
// hidden files), sorted by name.
QStringList ClipArtFilesIn(const QString& Folder);

// Appends the clip-art files of every subfolder of Folder, at any depth up
// to kMaxClipArtDepth, to List. Files lying directly in Folder are not
// collected, folders whose names begin with "." are skipped, and links to
// folders are not followed, so a link loop ends.
void CollectClipArt(QStringList& List, const QString& Folder);

// The text a list entry shows for File: its base name, "_" shown as a blank.
QString ClipArtDisplayName(const QString& File);
