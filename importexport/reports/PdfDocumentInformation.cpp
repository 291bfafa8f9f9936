/*
 * Adds document information to a finished PDF by appending to it: the given bytes stay in place,
 * followed by one new object, a one-entry cross-reference section and a trailer that links back to
 * the earlier table. The numbers this needs are searched for as text around the last trailer. If
 * one is missing the result is empty, which WritePdfReport treats as a failure.
 */
#include "importexport/reports/PdfDocumentInformation.h"

#include <QRegularExpression>

namespace {

// A text as a PDF string: UTF-16BE with its byte-order mark, in hex, so no
// character of it can end the string.
QByteArray PdfText(const QString& Text) {
  // The length is given explicitly and each code unit follows high byte first, so "A" becomes
  // <FEFF0041>.
  QByteArray bytes("\xFE\xFF", 2);
  for (const QChar c : Text) {
    bytes.append(char(c.unicode() >> 8));
    bytes.append(char(c.unicode() & 0xFF));
  }
  return '<' + bytes.toHex().toUpper() + '>';
}

}  // namespace

QByteArray AddPdfDocumentInformation(const QByteArray& Pdf, const TPdfDocumentInformation& Info) {
  // Searched from the end, since a PDF that was already updated holds several trailers and the
  // last one is in force.
  const qsizetype startXref = Pdf.lastIndexOf("startxref");
  const qsizetype trailer = Pdf.lastIndexOf("trailer", startXref);
  if (startXref < 0 || trailer < 0) return {};
  const QString tail = QString::fromLatin1(Pdf.mid(startXref + 9, 32));
  const QRegularExpressionMatch offset = QRegularExpression(QStringLiteral("^\\s*(\\d{1,15})")).match(tail);
  const QString dict = QString::fromLatin1(Pdf.mid(trailer, startXref - trailer));
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d{1,9})")).match(dict);
  const QRegularExpressionMatch root =
      QRegularExpression(QStringLiteral("/Root\\s+(\\d{1,9}\\s+\\d{1,5}\\s+R)")).match(dict);
  if (!offset.hasMatch() || !size.hasMatch() || !root.hasMatch()) return {};
  // Size is one above the highest object number, hence the first free one: with /Size 12 the new
  // object is 12 and the new trailer says 13.
  const qint64 objectNumber = size.captured(1).toLongLong();
  if (objectNumber < 1) return {};

  QByteArray out = Pdf;
  if (!out.endsWith('\n')) out.append('\n');
  // Taken after the line break is ensured, because the table must point at the exact byte where
  // the object starts.
  const qsizetype objectOffset = out.size();
  out += QByteArray::number(objectNumber) + " 0 obj\n<<";
  const std::pair<const char*, const QString*> entries[] = {{"/Title", &Info.Title},       {"/Author", &Info.Author},
                                                             {"/Subject", &Info.Subject},   {"/Producer", &Info.Producer},
                                                             {"/Creator", &Info.Creator}};
  for (const auto& [key, value] : entries)
    if (!value->isEmpty()) out += QByteArray("\n") + key + ' ' + PdfText(*value);
  out += "\n>>\nendobj\n";
  const qsizetype xrefOffset = out.size();
  out += "xref\n" + QByteArray::number(objectNumber) + " 1\n";
  // Entries have a fixed length of 20 bytes, so the offset is padded to ten digits: 5120 is
  // written as 0000005120.
  out += QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + QByteArray::number(objectNumber + 1) + " /Root " + root.captured(1).toLatin1() +
         " /Info " + QByteArray::number(objectNumber) + " 0 R /Prev " + offset.captured(1).toLatin1() + " >>\n";
  out += "startxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
  return out;
}
