#pragma once

#include <QString>

#include <memory>

class TMemIniFile;

// The message and task files opened as INI files. A file that does not
// exist opens empty; one that exists but cannot be read, or holds no INI
// text (binary bytes, or text without any "[section]" line), raises EError
// naming the reason, so that it is neither taken for an empty file nor
// written over.
std::unique_ptr<TMemIniFile> OpenMessageIniFile(const QString& FileName);
