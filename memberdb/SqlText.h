#pragma once

#include <QString>

// The one way values and names enter the member database's SQL texts.

// A field or table name in double quotes, embedded double quotes doubled.
QString SqlName(const QString& Name);
// A table by its full path: the database folder and the file name, quoted.
QString SqlTablePath(const QString& Folder, const QString& FileName);
// A text value as a literal: in single quotes with embedded quotes doubled.
// Line breaks cannot stand inside a literal, so they are joined in as
// character codes ('a' || #13 || #10 || 'b'). The empty text is ''.
QString SqlText(const QString& Value);
