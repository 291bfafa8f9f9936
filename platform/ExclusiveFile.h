#pragma once

#include <QString>

// Creates an empty file that did not exist before (O_CREAT | O_EXCL, no link
// followed), readable and writable by the owner only. False when the name
// exists already or the file cannot be made.
bool CreateFileExclusive(const QString& fileName);
