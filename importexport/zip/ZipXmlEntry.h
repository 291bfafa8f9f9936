#pragma once

#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

#include <memory>

class TZipArchive;

// An XML entry of a zip file read as a stream while it is unpacked. A
// document type declaration is refused (no part of a workbook or document
// has one), so no entity of the file is ever expanded or fetched.
class TZipXmlEntry {
public:
  // Raises EError when the entry is missing.
  TZipXmlEntry(TZipArchive& Archive, const QString& EntryName);
  TZipXmlEntry(const TZipXmlEntry&) = delete;
  TZipXmlEntry& operator=(const TZipXmlEntry&) = delete;

  // The next token; false at the document's end. Raises EError for bad XML
  // and for an entry that is damaged or unpacks past the archive's bounds.
  bool Next();
  // Skips the rest of the current element (after its start token).
  void SkipElement();
  // The text of the current element and all its descendants.
  QString ElementText();
  // Whether the current token starts / ends an element of this local name.
  bool IsStart(QStringView Name) const { return fXml.isStartElement() && fXml.name() == Name; }
  bool IsEnd(QStringView Name) const { return fXml.isEndElement() && fXml.name() == Name; }
  // The value of the attribute of this local name, whatever its prefix.
  QString Attribute(QStringView LocalName) const;
  QXmlStreamReader& Xml() { return fXml; }

private:
  [[noreturn]] void Fail();

  TZipArchive& fArchive;
  QString fEntryName;
  std::unique_ptr<QIODevice> fDevice;
  QXmlStreamReader fXml;
};

// The path inside a zip file of a part a relationship names: Target
// relative to the folder of the part that names it ("" for the root), or
// absolute with a leading "/"; "." and ".." segments resolved. Never a
// file-system path.
QString ResolvePartName(const QString& BaseFolder, const QString& Target);
// The part a package's root relationships name as its main document, or
// Default when there is none.
QString MainPartName(TZipArchive& Archive, const QString& Default);
