/*
 * Walks a QTextDocument from its root frame and builds the RTF body first, while each font and
 * colour met on the way gets a number in a shared TRtfTables. DocumentToRtf then writes the header
 * from the filled tables and puts the body behind it, because RTF wants the tables ahead of the
 * text that refers to them. PutFrame hands tables to PutTable and plain blocks to PutBlockRuns,
 * which table cells use as well. PutBlockRuns turns each fragment into pictures, merge fields, a
 * link or formatted text. Document text passes through PutText, which keeps RTF syntax characters
 * and non-ASCII out of the output.
 */
#include "importexport/documents/RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include "importexport/documents/MergeFields.h"

namespace {

// The page width that table columns share, in twips (six inches).
constexpr int kTableWidthTwips = 8640;
// An inch has 1440 twips, and 1440 / 96 = 15.
constexpr int kWriterTwipsPerPixel = 15;  // at 96 dots per inch

void PutText(QByteArray& Out, const QString& Text) {
  for (const QChar c : Text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      Out += '\\';
      Out += static_cast<char>(u);
    } else if (u == u'\t') {
      // The space ends the control word and is swallowed by the reader; without it a following
      // "Name" would read as the control word \tabName.
      Out += "\\tab ";
    } else if (u == QChar::LineSeparator || u == u'\n') {
      Out += "\\line ";
    } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
      // Pictures and merge fields sit in the text as this character; PutBlockRuns writes them
      // itself, so here the placeholder is dropped.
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

// The font and colour tables, filled while the body is written.
struct TRtfTables {
  // Arial has to stay at index 0: \deff0 and the \f0 ahead of the body refer to it.
  QStringList Fonts{QStringLiteral("Arial")};
  QList<QColor> Colors;

  // Entries are only appended, so a number already written into the body stays valid as the list
  // grows.
  int Font(const QString& Family) {
    qsizetype i = Fonts.indexOf(Family);
    if (i < 0) {
      Fonts.append(Family);
      i = Fonts.size() - 1;
    }
    return static_cast<int>(i);
  }
  int Color(const QColor& C) {  // 1-based: entry 0 is "automatic"
    // QColor's equality also compares the colour model, so without this an HSV colour and its RGB
    // equal would take two entries.
    const QColor rgb = C.toRgb();
    qsizetype i = Colors.indexOf(rgb);
    if (i < 0) {
      Colors.append(rgb);
      i = Colors.size() - 1;
    }
    return static_cast<int>(i) + 1;
  }
};

// Gives only words that switch something on; the caller wraps them with the text in a group, whose
// closing brace restores the previous state. A property the format does not set yields nothing,
// leaving the \f0\fs20 default in force.
QByteArray CharControls(const QTextCharFormat& Format, TRtfTables& Tables) {
  QByteArray c;
  const QStringList families = Format.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty()) c += "\\f" + QByteArray::number(Tables.Font(families.first()));
  // RTF counts font size in half points: 18 points give \fs36, 10.5 give \fs21.
  if (Format.fontPointSize() > 0) c += "\\fs" + QByteArray::number(qRound(Format.fontPointSize() * 2));
  if (Format.fontWeight() >= QFont::Bold) c += "\\b";
  if (Format.fontItalic()) c += "\\i";
  if (Format.fontUnderline()) c += "\\ul";
  if (Format.fontStrikeOut()) c += "\\strike";
  if (Format.foreground().style() != Qt::NoBrush) c += "\\cf" + QByteArray::number(Tables.Color(Format.foreground().color()));
  if (Format.background().style() != Qt::NoBrush) c += "\\cb" + QByteArray::number(Tables.Color(Format.background().color()));
  return c;
}

// A picture resource may be held as an image, a pixmap or encoded bytes. Anything else gives a
// null image, which PutImage leaves out.
QImage ImageOf(const QTextDocument& Document, const QString& Name) {
  const QVariant v = Document.resource(QTextDocument::ImageResource, QUrl(Name));
  if (v.typeId() == QMetaType::QImage) return v.value<QImage>();
  if (v.typeId() == QMetaType::QPixmap) return v.value<QPixmap>().toImage();
  if (v.typeId() == QMetaType::QByteArray) return QImage::fromData(v.toByteArray());
  return QImage();
}

void PutImage(QByteArray& Out, const QTextDocument& Document, const QTextImageFormat& Format) {
  const QImage image = ImageOf(Document, Format.name());
  if (image.isNull()) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // Nothing has been added to Out yet, so a failed encoding leaves no half-written group.
  if (!image.save(&buffer, "PNG")) return;
  // A size set in the format wins over the pixel size, but only for the goal (shown) size. A 12 by
  // 8 picture without one gets \picwgoal180\pichgoal120.
  const double w = Format.width() > 0 ? Format.width() : image.width();
  const double h = Format.height() > 0 ? Format.height() : image.height();
  Out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height()) +
         "\\picwgoal" + QByteArray::number(qRound(w * kWriterTwipsPerPixel)) + "\\pichgoal" +
         QByteArray::number(qRound(h * kWriterTwipsPerPixel)) + '\n';
  const QByteArray hex = png.toHex();
  // Each line holds 64 bytes as 128 digits; mid gives a shorter last piece by itself.
  for (qsizetype i = 0; i < hex.size(); i += 128) Out += hex.mid(i, 128) + '\n';
  Out += '}';
}

// A field code's quoted argument: quotes and backslashes escaped.
QByteArray FieldArgument(const QString& Text) {
  QString s = Text;
  // Backslashes go first, or those added for the quotes would be doubled too. PutText then escapes
  // for RTF, so a quote ends up as \\" and a single backslash as four.
  s.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
  QByteArray out;
  PutText(out, s);
  return '"' + out + '"';
}

void PutBlockRuns(QByteArray& Out, const QTextDocument& Document, const QTextBlock& Block, TRtfTables& Tables) {
  for (auto it = Block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) {
      // Equal pictures side by side share one fragment, with one placeholder character for each.
      for (int i = 0; i < fragment.length(); ++i) PutImage(Out, Document, format.toImageFormat());
      continue;
    }
    const QByteArray controls = CharControls(format, Tables);
    if (IsMergeField(format)) {
      QByteArray name;
      PutText(name, MergeFieldName(format));
      const QByteArray field = "{\\field{\\*\\fldinst{MERGEFIELD " + FieldArgument(MergeFieldName(format)) +
                               "}}{\\fldrslt{" + (controls.isEmpty() ? QByteArray() : controls + ' ') + name + "}}}";
      // Text typed beside a field may carry its format: it stays text.
      for (const QChar c : fragment.text()) {
        // Each placeholder is one field, so two equal fields in one fragment are written twice.
        if (c == QChar::ObjectReplacementCharacter) {
          Out += field;
          continue;
        }
        if (!controls.isEmpty()) Out += '{' + controls + ' ';
        PutText(Out, QString(c));
        if (!controls.isEmpty()) Out += '}';
      }
      continue;
    }
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    if (link) Out += "{\\field{\\*\\fldinst{HYPERLINK " + FieldArgument(format.anchorHref()) + "}}{\\fldrslt{";
    if (!controls.isEmpty()) Out += '{' + controls + ' ';
    PutText(Out, fragment.text());
    if (!controls.isEmpty()) Out += '}';
    // Closes the inner group, \fldrslt and \field, in that order.
    if (link) Out += "}}}";
  }
}

// Left alignment needs no word, since the \pard written before this already resets to it.
QByteArray ParagraphControls(const QTextBlockFormat& Format) {
  const Qt::Alignment a = Format.alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignHCenter) return "\\qc";
  if (a & Qt::AlignRight) return "\\qr";
  if (a & Qt::AlignJustify) return "\\qj";
  return QByteArray();
}

void PutTable(QByteArray& Out, const QTextDocument& Document, QTextTable& Table, TRtfTables& Tables) {
  const int columns = std::max(1, Table.columns());
  for (int r = 0; r < Table.rows(); ++r) {
    Out += "\\trowd\\trgaph108";
    // \cellx gives a cell's right edge, not its width: three columns give 2880, 5760 and 8640.
    // Multiplying before dividing keeps the last edge at exactly the full width.
    for (int c = 1; c <= columns; ++c) Out += "\\cellx" + QByteArray::number(kTableWidthTwips * c / columns);
    Out += '\n';
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = Table.cellAt(r, c);
      Out += "\\pard\\intbl ";
      bool first = true;
      for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid()) continue;
        // Blocks within a cell are joined by line breaks, so the cell stays one paragraph ended by
        // \cell.
        if (!first) Out += "\\line ";
        first = false;
        PutBlockRuns(Out, Document, block, Tables);
      }
      Out += "\\cell\n";
    }
    Out += "\\row\n";
  }
  // Resets the paragraph state, so that \intbl does not carry over to the text after the table.
  Out += "\\pard\n";
}

// Takes child frames and blocks in document order. A child that is no table has its blocks written
// in place, with nothing marking the frame.
void PutFrame(QByteArray& Out, const QTextDocument& Document, QTextFrame* Frame, TRtfTables& Tables) {
  for (QTextFrame::iterator it = Frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* child = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(child))
        PutTable(Out, Document, *table, Tables);
      else
        PutFrame(Out, Document, child, Tables);
      continue;
    }
    const QTextBlock block = it.currentBlock();
    if (!block.isValid()) continue;
    // The policy is a set of flags, hence the bit test; a break after the block is not looked at.
    if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) Out += "\\page\n";
    Out += "\\pard" + ParagraphControls(block.blockFormat()) + ' ';
    PutBlockRuns(Out, Document, block, Tables);
    Out += "\\par\n";
  }
}

}  // namespace

QByteArray DocumentToRtf(const QTextDocument& Document) {
  TRtfTables tables;
  QByteArray body;
  PutFrame(body, Document, Document.rootFrame(), tables);
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
  for (int i = 0; i < tables.Fonts.size(); ++i) {
    out += "{\\f" + QByteArray::number(i) + "\\fnil ";
    // A semicolon ends a font table entry, so it may not occur within the name.
    PutText(out, QString(tables.Fonts[i]).remove(u';'));
    out += ";}";
  }
  out += "}\n";
  if (!tables.Colors.isEmpty()) {
    // The lone semicolon is the automatic entry 0, which is why Color returns the list index plus
    // one.
    out += "{\\colortbl;";
    for (const QColor& c : tables.Colors)
      out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
             QByteArray::number(c.blue()) + ';';
    out += "}\n";
  }
  out += "\\f0\\fs20\n" + body + "}\n";
  return out;
}
