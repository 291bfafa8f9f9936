#include "importexport/documents/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The page width that table columns share, in twips (six inches).
constexpr int kTableWidthTwips = 8640;

void PutText(QByteArray& Out, const QString& Text) {
  for (const QChar c : Text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      Out += '\\';
      Out += static_cast<char>(u);
    } else if (u == u'\t') {
      Out += "\\tab ";
    } else if (u == QChar::LineSeparator || u == u'\n') {
      Out += "\\line ";
    } else if (u < 0x20) {
      continue;
    } else if (u < 0x80) {
      Out += static_cast<char>(u);
    } else {
      // RTF's \u takes a signed 16-bit number; a "?" (written as a hex
      // escape, which no reader takes for text) stands in for readers without it.
      Out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "\\'3f";
    }
  }
}

void PutBlockRuns(QByteArray& Out, const QTextBlock& Block) {
  for (auto it = Block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const QTextCharFormat format = fragment.charFormat();
    QByteArray open;
    if (format.fontWeight() >= QFont::Bold) open += "\\b";
    if (format.fontItalic()) open += "\\i";
    if (format.fontUnderline()) open += "\\ul";
    if (!open.isEmpty()) Out += '{' + open + ' ';
    PutText(Out, fragment.text());
    if (!open.isEmpty()) Out += '}';
  }
}

void PutTable(QByteArray& Out, QTextTable& Table) {
  const int columns = std::max(1, Table.columns());
  for (int r = 0; r < Table.rows(); ++r) {
    Out += "\\trowd\\trgaph108";
    for (int c = 1; c <= columns; ++c) Out += "\\cellx" + QByteArray::number(kTableWidthTwips * c / columns);
    Out += '\n';
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = Table.cellAt(r, c);
      Out += "\\pard\\intbl ";
      bool first = true;
      for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid()) continue;
        if (!first) Out += "\\line ";
        first = false;
        PutBlockRuns(Out, block);
      }
      Out += "\\cell\n";
    }
    Out += "\\row\n";
  }
  Out += "\\pard\n";
}

void PutFrame(QByteArray& Out, QTextFrame* Frame) {
  for (QTextFrame::iterator it = Frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* child = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(child))
        PutTable(Out, *table);
      else
        PutFrame(Out, child);
      continue;
    }
    const QTextBlock block = it.currentBlock();
    if (!block.isValid()) continue;
    Out += "\\pard ";
    PutBlockRuns(Out, block);
    Out += "\\par\n";
  }
}

}  // namespace

QByteArray DocumentToRtf(const QTextDocument& Document) {
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}\n\\f0\\fs20\n";
  PutFrame(out, Document.rootFrame());
  out += "}\n";
  return out;
}
