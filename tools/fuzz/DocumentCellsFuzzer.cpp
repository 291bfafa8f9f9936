// Reads arbitrary bytes as the table part of an OpenDocument file, a Word
// document or a workbook sheet (the first byte chooses), packed into a zip
// by the target, so that the fuzzer mutates the XML that says how rows and
// cells repeat and span rather than the compressed bytes around it.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <zlib.h>

#include "importexport/DocumentTableSource.h"
#include "importexport/GridImportReader.h"
#include "importexport/XlsxRowSource.h"
#include "importexport/zip/ZipArchive.h"

namespace {

struct TEntry {
  QByteArray Name, Data;
};

void Put16(QByteArray& Out, unsigned V) {
  Out += char(V & 0xFF);
  Out += char((V >> 8) & 0xFF);
}

void Put32(QByteArray& Out, quint32 V) {
  Put16(Out, V & 0xFFFF);
  Put16(Out, V >> 16);
}

// A zip of stored entries.
QByteArray StoredZip(const QList<TEntry>& Entries) {
  QByteArray zip, directory;
  for (const TEntry& e : Entries) {
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(e.Data.constData()), uInt(e.Data.size())));
    const quint32 offset = quint32(zip.size());
    Put32(zip, 0x04034b50);
    Put16(zip, 20), Put16(zip, 0), Put16(zip, 0), Put16(zip, 0), Put16(zip, 0x21);
    Put32(zip, crc), Put32(zip, quint32(e.Data.size())), Put32(zip, quint32(e.Data.size()));
    Put16(zip, unsigned(e.Name.size())), Put16(zip, 0);
    zip += e.Name + e.Data;
    Put32(directory, 0x02014b50);
    Put16(directory, 20), Put16(directory, 20), Put16(directory, 0), Put16(directory, 0), Put16(directory, 0),
        Put16(directory, 0x21);
    Put32(directory, crc), Put32(directory, quint32(e.Data.size())), Put32(directory, quint32(e.Data.size()));
    Put16(directory, unsigned(e.Name.size())), Put16(directory, 0), Put16(directory, 0), Put16(directory, 0),
        Put16(directory, 0);
    Put32(directory, 0), Put32(directory, offset);
    directory += e.Name;
  }
  const quint32 start = quint32(zip.size());
  zip += directory;
  Put32(zip, 0x06054b50);
  Put16(zip, 0), Put16(zip, 0), Put16(zip, unsigned(Entries.size())), Put16(zip, unsigned(Entries.size()));
  Put32(zip, quint32(directory.size())), Put32(zip, start), Put16(zip, 0);
  return zip;
}

template <typename TSource>
void Read(const QByteArray& Zip, int Table) {
  try {
    TGridImportReader reader(std::make_unique<TSource>(std::make_unique<TZipArchive>(Zip, QStringLiteral("fuzz"))),
                             Table, true);
    reader.Columns();
    QStringList values;
    while (reader.NextRecord(values)) {
    }
  } catch (const std::exception&) {
    // Damaged or oversized tables are refused with an error.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QByteArray xml(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  switch (data[0] % 3) {
    case 0:
      Read<TOdfTableSource>(StoredZip({{"content.xml", xml}}), -1);
      break;
    case 1:
      Read<TDocxTableSource>(StoredZip({{"word/document.xml", xml}}), -1);
      break;
    default:
      Read<TXlsxRowSource>(
          StoredZip({{"xl/workbook.xml",
                      "<workbook xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
                      "<sheets><sheet name='S' r:id='rId1'/></sheets></workbook>"},
                     {"xl/_rels/workbook.xml.rels",
                      "<Relationships><Relationship Id='rId1' Type='x/worksheet' Target='s.xml'/></Relationships>"},
                     {"xl/s.xml", xml}}),
          0);
      break;
  }
  return 0;
}
