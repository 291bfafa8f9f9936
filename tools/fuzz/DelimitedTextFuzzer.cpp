// Reads arbitrary bytes as a delimited text file with each kind of
// separator, with and without a header row, to the last record.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <QByteArray>
#include <QStringList>

#include "importexport/DelimitedTextReader.h"
#include "tools/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString name = fuzz::WriteInputFile(QStringLiteral("fuzz.csv"), data, size);
  for (const QChar separator : {QChar(u','), QChar(u'\t'), QChar(u'"')}) {
    for (const bool header : {false, true}) {
      try {
        TDelimitedTextReader reader(name, separator, header);
        reader.Columns();
        reader.HeaderValues();
        const int count = reader.RecordCount();
        QStringList values;
        int read = 0;
        while (reader.NextRecord(values)) ++read;
        if (read != count) __builtin_trap();  // the counting pass and the reading pass disagree
      } catch (const std::exception&) {
        // A record over the limit is refused with an error.
      }
    }
  }
  TDelimitedTextReader::SplitRecord(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), u';');
  return 0;
}
