#pragma once

#include <QByteArray>

class QTextDocument;

// Reads Rich Text Format into Document (emptied first): paragraphs with
// their alignment and page breaks, runs with font, size, bold, italic,
// underline, strike-out and colours, tables, PNG and JPEG pictures (added
// to the document as resources), hyperlinks and merge fields (MERGEFIELD
// fields, see MergeFields.h). Other fields give their shown text; headers,
// footers, linked pictures and other destinations are skipped, so nothing
// outside the bytes is read. False (Document left empty) when Rtf does not
// begin with "{\rtf" or exceeds kMaxRtfBytes or kMaxRtfDepth.
bool RtfToDocument(const QByteArray& Rtf, QTextDocument& Document);

constexpr qsizetype kMaxRtfBytes = 256 * 1024 * 1024;
constexpr int kMaxRtfDepth = 512;  // nested groups
