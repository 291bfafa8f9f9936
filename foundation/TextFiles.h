#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files of the program: written as UTF-8 with LF line ends; read as
// UTF-8, or as Windows-1252 when the bytes are not valid UTF-8 (older files),
// with CR LF accepted as a line end.

// Bytes as text: UTF-8 (a leading byte-order mark dropped) when valid, else
// Windows-1252.
QString DecodeText(const QByteArray& Bytes);
// Text with every CR LF pair turned into LF (a lone CR is kept).
QString NormalizeLineBreaks(const QString& Text);
// The decoded content of FileName with LF line ends; '' and *Ok false (when
// given) when the file cannot be read.
QString ReadTextFile(const QString& FileName, bool* Ok = nullptr);
// The lines of FileName (no line-end characters; a final line end adds no
// empty line); empty and *Ok false when the file cannot be read.
QStringList ReadTextLines(const QString& FileName, bool* Ok = nullptr);
// Writes Text as UTF-8 with LF line ends, replacing FileName atomically; with
// OwnerOnly the file gets mode 0600. False on failure.
bool WriteTextFile(const QString& FileName, const QString& Text, bool OwnerOnly = false);
// Writes each line followed by LF, as WriteTextFile does.
bool WriteTextLines(const QString& FileName, const QStringList& Lines, bool OwnerOnly = false);
