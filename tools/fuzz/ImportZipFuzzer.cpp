// Reads arbitrary bytes as a workbook (.xlsx), an OpenDocument file and a
// Word document through the import's zip and XML layer, to the last record.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include <QByteArray>
#include <QStringList>

#include "importexport/DocumentTableSource.h"
#include "importexport/GridImportReader.h"
#include "importexport/XlsxRowSource.h"
#include "importexport/zip/ZipArchive.h"

namespace {

void Drain(std::unique_ptr<TImportRowSource> Source, int Table, bool Header) {
  TGridImportReader reader(std::move(Source), Table, Header, Header);
  reader.Columns();
  QStringList values;
  while (reader.NextRecord(values)) {
  }
}

template <typename TSource>
void Read(const QByteArray& Bytes, int Table, bool Header) {
  try {
    Drain(std::make_unique<TSource>(std::make_unique<TZipArchive>(Bytes, QStringLiteral("fuzz"))), Table, Header);
  } catch (const std::exception&) {
    // Damaged input is refused with an error: that is the expected outcome.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  Read<TXlsxRowSource>(bytes, 0, true);
  Read<TOdfTableSource>(bytes, -1, false);
  Read<TDocxTableSource>(bytes, -1, true);
  return 0;
}
