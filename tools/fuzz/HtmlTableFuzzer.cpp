// Reads arbitrary bytes as a web page through the import's HTML table
// reader, to the last record.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include <QByteArray>
#include <QStringList>

#include "importexport/GridImportReader.h"
#include "importexport/HtmlTableSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const bool header : {false, true}) {
    try {
      TGridImportReader reader(std::make_unique<THtmlTableSource>(bytes, QStringLiteral("fuzz.html")), -1, header);
      reader.Columns();
      QStringList values;
      while (reader.NextRecord(values)) {
      }
    } catch (const std::exception&) {
      // An unclosed table or a page without one is refused with an error.
    }
  }
  return 0;
}
