#pragma once

#include <QByteArray>

class QTextDocument;

// A text document as Rich Text Format: paragraphs with bold, italic and
// underlined runs, and tables as RTF table rows. Characters outside ASCII
// are written as \u escapes, so the file is plain ASCII. Images and other
// frames are left out.
QByteArray DocumentToRtf(const QTextDocument& Document);
