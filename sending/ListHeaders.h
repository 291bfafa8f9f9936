#pragma once

#include <QString>
#include <QStringList>

// The headers that mark mail the list forwards to its members, so that no
// copy of it is ever forwarded again.

// The list name as a List-Id value: "<" + letters, digits, "-" and "." + ">".
QString ListIdOf(const QString& ListName);
// The loop header line of the list's forwarded messages.
QString ListLoopHeaderLine(const QString& ListName);
// The header lines forwarded messages carry: List-Id and the loop header.
QStringList ForwardedMessageHeaderLines(const QString& ListName);
// The message carries the list's own loop header (Headers: raw "Name: value" lines).
bool HasOwnLoopHeader(const QStringList& Headers, const QString& ListName);
