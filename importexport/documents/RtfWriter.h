#pragma once

#include <QByteArray>

class QTextDocument;

// A text document as Rich Text Format: paragraphs with their alignment and
// page breaks; runs with font, size, bold, italic, underline, strike-out
// and colours; hyperlinks as HYPERLINK fields and merge fields (see
// MergeFields.h) as MERGEFIELD fields showing their names; pictures as PNG;
// tables as RTF table rows. Characters outside ASCII are written as \u
// escapes, so the file is plain ASCII. Other frames are left out.
QByteArray DocumentToRtf(const QTextDocument& Document);
