// Text import and export: a table's records from and to a delimited text
// file, read and written through one 64 KB buffer.

#include "tableengine/cursor/TextImportExport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/ProgressReporter.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EngineFile.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FormattedTextConversions.h"
#include "tableengine/storage/ImportParser.h"
#include "tableengine/storage/StagedFiles.h"
#include "tableengine/storage/ValueConversions.h"

namespace {

// Room for a value in its record form or as text of up to 513 characters.
constexpr std::size_t kValueBufferSize = 1024;
constexpr std::int32_t kMaxExportTextSize = 514;

bool IsTemporal(std::uint8_t type) { return type == dtDate || type == dtTime || type == dtTimestamp; }

// Puts the text with zeros after it into the buffer. Only the first cleared
// bytes are read back (the text, its terminator and the value made of it),
// so the rest of the buffer is left as it was.
void PutText(std::vector<std::uint8_t>& buffer, const std::string& text, std::size_t cleared) {
  const std::size_t length = std::min(text.size(), buffer.size() - 1);
  std::memcpy(buffer.data(), text.data(), length);
  const std::size_t end = std::min(buffer.size(), std::max(cleared, length + 1));
  std::memset(buffer.data() + length, 0, end - length);
}

// A plain decimal integer of at most nine digits after an optional sign: the
// text that reads as the same 32-bit value through every conversion, so it
// is stored without one. Anything else goes through the general conversion.
bool PlainInteger(const std::string& text, std::int32_t& result) {
  std::size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  const std::size_t digits = text.size() - i;
  if (digits == 0 || digits > 9) return false;
  std::int32_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  result = text[0] == '-' ? -value : value;
  return true;
}

// The field's value from an imported text, in the record form; false when
// the text does not read as one. A BLOB field takes none (NULL).
bool TextToFieldValue(const TFieldDescriptor& field, const std::string& text, const TTextFileOptions& options,
                      std::vector<std::uint8_t>& value) {
  const std::uint8_t type = field.DataType();
  if (type == dtFloat || type == dtBCD || IsTemporal(type)) {
    // The formatted conversions read at most 255 characters.
    PutText(value, text.size() > 255 ? text.substr(0, 255) : text, 256);
    if (IsTemporal(type)) return FormattedTextToDateTime(value.data(), type, options.DateFormat, options.TimeFormat);
    return FormattedTextToNumber(value.data(), type, field.Scale(), options.DecimalSeparator);
  }
  std::int32_t whole = 0;
  if (type == dtInteger && PlainInteger(text, whole)) {
    WriteUInt32LE(value.data(), static_cast<std::uint32_t>(whole));
    return true;
  }
  PutText(value, text, std::size_t(field.StoredSize()) + 1);
  if (type == dtString) return true;
  return ConvertFieldValue(dtString, static_cast<std::int32_t>(text.size() + 1), 0, type, field.StoredSize(),
                           field.Scale(), value.data());
}

// The text in double quotes, each double quote doubled.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// The exported text of a field's value (in value, the record form); false
// when the value has no text form. Strings stand in quotes, and so does any
// other text that holds the delimiter (a date "1/2/2024" between "/").
bool FieldValueToText(const TFieldDescriptor& field, std::vector<std::uint8_t>& value,
                      const TTextFileOptions& options, std::string& text) {
  const std::uint8_t type = field.DataType();
  bool converted = true;
  if (type == dtBlob) {
    text.clear();
    return true;
  }
  if (type == dtString) {
    value[field.StoredSize()] = 0;
  } else if (type == dtFloat || type == dtBCD) {
    converted = NumberToFormattedText(value.data(), type, options.DecimalSeparator);
  } else if (IsTemporal(type)) {
    converted = DateTimeToFormattedText(value.data(), type, options.DateFormat, options.TimeFormat);
  } else {
    converted = ConvertFieldValue(type, field.StoredSize(), field.Scale(), dtString, kMaxExportTextSize, 0,
                                  value.data());
    value[kMaxExportTextSize - 1] = 0;
  }
  text = reinterpret_cast<const char*>(value.data());
  if (type == dtString || text.find(options.Delimiter) != std::string::npos) text = Quoted(text);
  return converted;
}

// The export's output: text gathered in one buffer and written in pieces of
// at most 64 KB into a staged file that replaces the target only when whole.
class TExportWriter {
public:
  TExportWriter(TDataEngine* engine, const std::string& fileName)
      : fFinalName(std::filesystem::absolute(fileName).string()),
        fStaged(std::filesystem::path(fFinalName).parent_path().string(), false, engine) {
    fFile.SetEngine(engine);
    fFile.SetFileName(fStaged.Stage(fFinalName));
    fFile.SetExclusive(true);
    fFile.SetCreateNew(true);
    fFile.CreateFile();
    fBuffer.reserve(kTextBufferSize);
  }
  ~TExportWriter() { fFile.CloseQuietly(); }
  TExportWriter(const TExportWriter&) = delete;
  TExportWriter& operator=(const TExportWriter&) = delete;

  void Add(const std::string& text) {
    if (fBuffer.size() + text.size() >= kTextBufferSize) WriteBuffer();
    fBuffer += text;
  }
  void Add(char c) { Add(std::string(1, c)); }
  // Writes the rest, syncs the file and puts it in place of the target.
  void Finish() {
    WriteBuffer();
    fFile.Flush();
    fFile.Close();
    fStaged.Commit();
  }

private:
  void WriteBuffer() {
    if (!fBuffer.empty()) fFile.Write(fBuffer.data(), static_cast<std::int64_t>(fBuffer.size()));
    fBuffer.clear();
  }

  std::string fFinalName;
  TStagedFiles fStaged;
  TEngineFile fFile;
  std::string fBuffer;
};

}  // namespace

TTextFieldList TDataCursor::TextFieldList(const std::vector<std::string>& names, bool unknownSkipped) const {
  TTextFieldList list;
  if (names.empty()) {
    for (const TFieldDescriptor& field : fFields) list.emplace_back(field);
    return list;
  }
  if (names.size() > kMaxTextColumns) RaiseError(LORNEX_OUTOFRANGE, names[kMaxTextColumns]);
  for (const std::string& name : names) {
    if (unknownSkipped && !FieldNameExists(name))
      list.emplace_back();
    else
      list.emplace_back(FieldDescByName(name));
  }
  return list;
}

std::int32_t TDataCursor::ImportTable(const std::string& fileName, const TTextFieldList& fields,
                                      const TTextFileOptions& options) {
  if (!fOpen) RaiseError(11010);
  TDataEngine* engine = GetSession()->Engine();
  TEngineFile file;
  file.SetEngine(engine);
  file.SetFileName(fileName);
  file.SetReadOnly(true);
  file.Open();
  const std::int64_t fileSize = file.GetSize();

  TImportParser parser(this);
  parser.Delimiter = options.Delimiter;
  parser.ErrorCode = LORNEX_IMPORTERROR;
  parser.TableName = GetDisplayName();
  parser.DatabaseName = GetDirectoryName();
  parser.Description = "import data";

  std::vector<char> text(kTextBufferSize + 1, 0);
  std::size_t filled = 0;
  std::int64_t bytesRead = 0;
  bool exhausted = false;
  TProgressReporter progress(GetProgressStep(), [this](std::uint16_t p) { DoProgress(p); });
  // Moves the text from consumed on to the start and fills the rest.
  auto fill = [&](std::size_t consumed) {
    std::memmove(text.data(), text.data() + consumed, filled - consumed);
    filled -= consumed;
    const std::int64_t wanted = static_cast<std::int64_t>(kTextBufferSize - filled);
    const std::int64_t got = wanted > 0 ? file.Read(text.data() + filled, wanted, true) : 0;
    filled += static_cast<std::size_t>(got);
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(filled), text.end(), 0);
    bytesRead += got;
    exhausted = got < wanted || bytesRead >= fileSize;
    progress.Item(bytesRead, fileSize);
    parser.SetText(text.data(), parser.Line());
  };

  TTextFieldList columns = options.Headers ? TTextFieldList{} : fields;
  bool headerLine = options.Headers;
  std::vector<std::uint8_t> record = NewRecordBuffer();
  std::vector<std::uint8_t> value(kValueBufferSize);
  InitRecord(record.data());
  std::size_t column = 0;
  bool valueSet = false;
  std::int32_t added = 0;
  std::string valueText;  // kept between values, so that its room is reused
  auto endLine = [&] {
    if (headerLine) {
      if (columns.empty()) parser.RaiseMessage("No fields specified");
      headerLine = false;
    } else if (valueSet) {
      AppendRecord(record.data(), false);
      ++added;
    }
    InitRecord(record.data());
    column = 0;
    valueSet = false;
  };

  fill(0);
  if (columns.empty() && !headerLine) parser.RaiseMessage("No fields specified");
  for (;;) {
    const std::uint8_t token = parser.NextToken();
    if (token == '\r' || token == '\n') {
      if (token == '\r' && parser.NextToken() != '\n') parser.RaiseCharExpected('\n');
      endLine();
      parser.NextLine();
      const std::size_t at = parser.Offset();
      if (!exhausted && !std::memchr(text.data() + at, '\n', filled - at)) fill(at);
    } else if (token == 0) {
      if (!exhausted) parser.RaiseInvalid();
      if (headerLine && column == 0 && columns.empty()) break;  // an empty file
      endLine();
      break;
    } else if (token == static_cast<std::uint8_t>(options.Delimiter)) {
      ++column;
    } else if (headerLine) {
      if (column >= kMaxTextColumns) parser.RaiseMessage("Invalid number of fields");
      columns.resize(column);
      columns.emplace_back(FieldDescByName(parser.GetTokenText()));
    } else {
      if (column >= columns.size()) parser.RaiseMessage("Invalid number of fields");
      if (const std::optional<TFieldDescriptor>& field = columns[column]) {
        parser.GetTokenText(valueText);
        if (valueText.size() > kMaxImportValueLength) valueText.resize(kMaxImportValueLength);
        if (field->DataType() == dtBlob) {
          WriteFieldToBuffer(*field, record.data(), nullptr);
        } else {
          if (!TextToFieldValue(*field, valueText, options, value)) parser.RaiseInvalid();
          WriteFieldToBuffer(*field, record.data(), value.data());
        }
        valueSet = true;
      }
    }
  }
  file.Close();
  progress.Finish();
  return added;
}

std::int32_t TDataCursor::ExportTable(const std::string& fileName, const TTextFieldList& fields,
                                      const TTextFileOptions& options) {
  if (fields.empty()) RaiseError(LORNEX_EXPORTERROR, {}, {}, "No fields specified for export data");
  if (!fOpen) RaiseError(11010);
  TExportWriter out(GetSession()->Engine(), fileName);
  if (options.Headers) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out.Add(options.Delimiter);
      if (fields[i]) out.Add(fields[i]->Name());
    }
    out.Add("\r\n");
  }
  TProgressReporter progress(GetProgressStep(), [this](std::uint16_t p) { DoProgress(p); });
  const std::int32_t total = GetRecordCount();
  std::vector<std::uint8_t> record = NewRecordBuffer();
  std::vector<std::uint8_t> value(kValueBufferSize);
  std::string valueText;
  std::int32_t written = 0;
  SetToBegin();
  while (GetNextRecord(record.data()) == 0) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out.Add(options.Delimiter);
      if (!fields[i]) continue;
      std::fill(value.begin(), value.end(), 0);
      if (!ReadFieldFromBuffer(*fields[i], record.data(), value.data())) continue;
      if (!FieldValueToText(*fields[i], value, options, valueText))
        RaiseError(LORNEX_EXPORTERROR, fields[i]->Name(), {}, "Error exporting data value");
      out.Add(valueText);
    }
    out.Add("\r\n");
    progress.Item(++written, total);
  }
  out.Finish();
  progress.Finish();
  return written;
}
