/*
 * Streams one zip entry through QXmlStreamReader and works out part names inside a package.
 * SkipElement, ElementText and MainPartName all advance through Next, so its checks for device
 * errors, bad XML and document types cover them too. The reader pulls from a device that unpacks
 * from the archive, so the archive must outlive the entry.
 */
#include "importexport/zip/ZipXmlEntry.h"

#include "foundation/Exceptions.h"
#include "importexport/zip/ZipArchive.h"

// fDevice is declared before fXml, so the device exists before the reader uses it and is destroyed
// after it.
TZipXmlEntry::TZipXmlEntry(TZipArchive& Archive, const QString& EntryName)
    : fArchive(Archive), fEntryName(EntryName), fDevice(Archive.Open(EntryName)) {
  fXml.setDevice(fDevice.get());
  fXml.setNamespaceProcessing(true);
}

void TZipXmlEntry::Fail() {
  // A failed device can also look like XML that ends too early, so the archive's error is reported
  // first as the real cause.
  if (!fArchive.DeviceError().isEmpty()) throw EError(fArchive.DeviceError());
  throw EError(fArchive.ErrorText(QStringLiteral("%1 is not valid XML (line %2: %3)")
                                      .arg(fEntryName)
                                      .arg(fXml.lineNumber())
                                      .arg(fXml.errorString())));
}

bool TZipXmlEntry::Next() {
  const QXmlStreamReader::TokenType token = fXml.readNext();
  if (!fArchive.DeviceError().isEmpty()) Fail();
  if (fXml.hasError()) Fail();
  if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
    throw EError(fArchive.ErrorText(QStringLiteral("%1 declares a document type or entities").arg(fEntryName)));
  }
  return token != QXmlStreamReader::EndDocument;
}

void TZipXmlEntry::SkipElement() {
  // The start token is already consumed, hence 1. With an empty b inside a, the depth runs 1, 2,
  // 1, 0 and the end of a is left as the current token.
  int depth = 1;
  while (depth > 0 && Next()) {
    if (fXml.isStartElement()) ++depth;
    else if (fXml.isEndElement()) --depth;
  }
}

QString TZipXmlEntry::ElementText() {
  QString text;
  int depth = 1;
  while (depth > 0 && Next()) {
    if (fXml.isStartElement()) ++depth;
    else if (fXml.isEndElement()) --depth;
    else if (fXml.isCharacters()) text += fXml.text();
  }
  return text;
}

QString TZipXmlEntry::Attribute(QStringView LocalName) const {
  for (const QXmlStreamAttribute& a : fXml.attributes())
    if (a.name() == LocalName) return a.value().toString();
  return QString();
}

QString ResolvePartName(const QString& BaseFolder, const QString& Target) {
  QString path = Target;
  path.replace(u'\\', u'/');
  if (!path.startsWith(u'/') && !BaseFolder.isEmpty()) path = BaseFolder + u'/' + path;
  QStringList parts;
  for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
    if (segment == QStringLiteral(".")) continue;
    if (segment == QStringLiteral("..")) {
      // A ".." with nothing left to remove is dropped, so the path cannot climb above the root.
      // "xl/worksheets" with "../media/a.png" gives "xl/media/a.png".
      if (!parts.isEmpty()) parts.removeLast();
      continue;
    }
    parts << segment;
  }
  return parts.join(u'/');
}

QString MainPartName(TZipArchive& Archive, const QString& Default) {
  const QString rels = QStringLiteral("_rels/.rels");
  // The entry's constructor raises for a missing name, so absence is tested first and gives
  // Default.
  if (!Archive.Contains(rels)) return Default;
  TZipXmlEntry x(Archive, rels);
  while (x.Next()) {
    // Just the end of the type is compared, so types with different leading parts match; the first
    // match wins.
    if (x.IsStart(u"Relationship") && x.Attribute(u"Type").endsWith(QStringLiteral("/officeDocument")))
      return ResolvePartName(QString(), x.Attribute(u"Target"));
  }
  return Default;
}
