#pragma once

#include <QString>

// The desktop's list of recently used documents (the XDG
// "recently-used.xbel" file in the user's data folder).

// Adds fileName (an existing file) to the list, or moves it to the newest
// place when it is listed already; false when the list cannot be written.
bool AddRecentDocument(const QString& fileName, const QString& appName);
