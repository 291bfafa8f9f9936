/*
 * Compares a data file's header and field descriptors with what the fields themselves and the
 * file's size imply, and in a repair writes the implied values back. CheckDataHeader walks the
 * fields once, carrying a running record offset and a BLOB count, then uses both totals for the
 * header checks. Each mismatch goes through one TChecker, which logs it and remembers that
 * something was found. The same walk serves both modes and goes on after a finding; only the
 * changes depend on the mode.
 */
#include "tableengine/storage/DataHeaderCheck.h"

#include <algorithm>
#include <string_view>

#include "tableengine/storage/DataFileLayout.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/SqlTextForms.h"

namespace {

std::string RawName(const TFieldDescriptor& field) {
  // The name as read, with its stored length even when that is damaged.
  const std::uint8_t* p = field.Bytes() + TFieldDescriptor::kOfsName;
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Digits and byte 255 are refused as a first character; bytes 128 to 254 pass, so names may begin
// with a non-ASCII letter.
bool IsNameStartChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 128 && c <= 254);
}

// The text without the control characters and spaces at either end.
std::string_view Trimmed(std::string_view text) {
  // The casts to unsigned char keep bytes above 127 from counting as negative and being trimmed
  // where char is signed. The result points into the caller's text and must not outlive it.
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

// Only a to z change, whatever the locale; bytes above 127 are compared exactly as stored.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string TrimmedUpper(const std::string& text) {
  std::string out(Trimmed(text));
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// TrimmedUpper(first) == TrimmedUpper(second), without making either.
bool SameTrimmedUpper(const std::string& first, const std::string& second) {
  const std::string_view a = Trimmed(first), b = Trimmed(second);
  // The four-iterator form also compares the lengths, so a name that is only the beginning of
  // another does not match it.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

// The types whose descriptor must carry a length; for the others CheckDataHeader expects 0.
bool IsSizedType(std::uint8_t type) { return type == 1 || type == 9 || type == 15; }

// Carries the mode and the outcome of one run. It keeps a reference to the context, which must
// outlive it.
class TChecker {
public:
  TChecker(bool verifyOnly, const TDataHeaderCheckContext& context) : fVerifyOnly(verifyOnly), fContext(context) {}

  // Logs a finding; message is the verify form, fixedEnding what a repair adds.
  void Finding(const std::string& message, const std::string& fixedEnding) {
    // Set in both modes, so a finding that was mended still makes the result not valid.
    fValid = false;
    if (fContext.Log) fContext.Log(fVerifyOnly ? message : message + fixedEnding);
  }
  bool Repairing() const { return !fVerifyOnly; }
  bool Valid() const { return fValid; }
  bool ValidText(const TFieldDescriptor& field, const std::string& text) const {
    // Without a validator in the context, every text is accepted.
    return !fContext.IsValidValueText || fContext.IsValidValueText(field, text);
  }

private:
  bool fVerifyOnly;
  const TDataHeaderCheckContext& fContext;
  bool fValid = true;
};

// Turns a converter that throws on bad text into a yes or no answer; the converted value is
// dropped.
template <typename TReader>
bool Reads(TReader reader) {
  try {
    reader();
    return true;
  } catch (...) {
    return false;
  }
}

// The text is read as 64 bits first, so 40000 for a 16-bit field is out of range rather than
// wrapped to a negative number.
bool InRange(const std::string& text, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  return TryTextToInt64(text, value) && value >= low && value <= high;
}

}  // namespace

bool IsValidValueText(const TFieldDescriptor& field, const std::string& text) {
  if (text.empty()) return true;
  const std::uint8_t type = field.DataType();
  if (IsSizedType(type)) return true;
  // Used only to recognise the CURRENT_ words; the converters below get the text as it was given.
  const std::string word = TrimmedUpper(text);
  const bool currentDate = word == "CURRENT_DATE", currentTime = word == "CURRENT_TIME";
  switch (type) {
    case dtDate: return currentDate || Reads([&] { SqlTextToDate(text); });
    case dtBoolean: return Reads([&] { SqlTextToBoolean(text); });
    case dtSmallInt: return InRange(text, -32768, 32767);
    case dtInteger: return InRange(text, INT32_MIN, INT32_MAX);
    case dtFloat: return Reads([&] { SqlTextToFloat(text); });
    case dtBCD: return Reads([&] { SqlTextToCurrency(text); });
    case dtTime: return currentTime || Reads([&] { SqlTextToTime(text); });
    case dtTimestamp:
      // A date alone or a time alone is enough for a timestamp, so the three readers are tried in
      // turn.
      return currentDate || currentTime || word == "CURRENT_TIMESTAMP" || Reads([&] { SqlTextToTimestamp(text); }) ||
             Reads([&] { SqlTextToDate(text); }) || Reads([&] { SqlTextToTime(text); });
    case dtWord: return InRange(text, 0, 65535);
    case dtLargeInt: return InRange(text, INT64_MIN, INT64_MAX);
    default: return false;  // BLOBs admit no text; unknown types none either
  }
}

// The order matters: mended lengths settle the stored sizes, these the offsets and the record
// length, and that length the record count.
TDataHeaderCheckResult CheckDataHeader(TDataFileHeader& header, std::vector<TFieldDescriptor>& fields,
                                       std::uint64_t fileSize, bool verifyOnly,
                                       const TDataHeaderCheckContext& context) {
  TChecker check(verifyOnly, context);
  const std::string kInHeader = " in table header";
  const std::string kFixed = ", error fixed";
  std::uint32_t running = DataFileLayout::kRecordPrefixSize;
  std::uint16_t blobCount = 0;

  for (std::size_t i = 0; i < fields.size(); ++i) {
    TFieldDescriptor& field = fields[i];
    const std::uint16_t position = static_cast<std::uint16_t>(i + 1);
    const std::string number = std::to_string(field.FieldNumber());
    const std::string name = RawName(field);  // messages name the field as read
    std::uint16_t storedSize =
        static_cast<std::uint16_t>(StoredFieldSize(field.DataType(), field.SubType(), field.Length()));

    if (name.empty()) {
      check.Finding("Invalid field name (blank) for field # " + number + kInHeader, kFixed);
      if (check.Repairing()) field.SetName("Repaired_Fld" + number);
    } else if (!IsNameStartChar(static_cast<unsigned char>(name[0]))) {
      check.Finding("Invalid field name (first character) for field " + name + kInHeader, kFixed);
      if (check.Repairing()) field.SetName(("_" + name).substr(0, TFieldDescriptor::kMaxNameLength));
    }
    if (RawName(field).size() > TFieldDescriptor::kMaxNameLength) {
      check.Finding("Invalid field name (too long) for field " + name + kInHeader, kFixed);
      if (check.Repairing()) field.SetName(RawName(field).substr(0, TFieldDescriptor::kMaxNameLength));
    }
    // Compares with the names as they stand now, including those already mended in this run, and
    // leaves out the field itself by address.
    auto taken = [&](const std::string& candidate) {
      return std::any_of(fields.begin(), fields.end(), [&](const TFieldDescriptor& other) {
        return &other != &field && SameTrimmedUpper(RawName(other), candidate);
      });
    };
    if (taken(RawName(field))) {
      check.Finding("Invalid field name (duplicate) for field " + name + kInHeader, kFixed);
      // The number leads behind a "_", so that the new name passes the first
      // character check; a further count keeps it apart from every other name.
      if (check.Repairing()) {
        const std::string base = RawName(field);
        std::string candidate;
        for (std::size_t k = 0;; ++k) {
          // The tag leads so that the cut to the maximum length takes the end of the old name, not
          // the tag. A second "Total" with field number 3 becomes "_3Total", or "_3_1Total" when
          // that is taken too.
          const std::string tag = "_" + number + (k == 0 ? std::string() : "_" + std::to_string(k));
          candidate = (tag + base).substr(0, TFieldDescriptor::kMaxNameLength);
          if (!taken(candidate)) break;
        }
        field.SetName(candidate);
      }
    }

    const std::uint8_t type = field.DataType();
    if (type == 0) check.Finding("Invalid field data type (Unknown) for field " + name + kInHeader, ", error cannot be fixed");

    if (IsSizedType(type)) {
      const std::uint16_t limit = (type == 1 && field.SubType() == 32) ? 256 : 512;
      if (field.Length() > limit) {
        check.Finding("Invalid field length for field " + name + kInHeader + " (" + std::to_string(field.Length()) + ")",
                      kFixed);
        if (check.Repairing()) {
          field.SetLength(limit);
          // The size taken before the cut no longer holds, and the offsets of all later stored
          // fields build on it.
          storedSize = static_cast<std::uint16_t>(StoredFieldSize(type, field.SubType(), limit));
        }
      } else if (field.Length() == 0) {
        // Nothing else in the descriptor tells the intended length, so a repair leaves the 0 in
        // place.
        check.Finding("Invalid field length for field " + name + kInHeader + " (0)", ", error cannot be fixed");
      }
    } else if (field.Length() != 0) {
      check.Finding("Invalid field length for field " + name + kInHeader, kFixed);
      if (check.Repairing()) field.SetLength(0);
    }

    if (!check.ValidText(field, field.DefaultValue())) {
      check.Finding("Invalid default value for field " + name + kInHeader, kFixed);
      if (check.Repairing()) field.SetDefaultValue("");
    }
    if (!check.ValidText(field, field.MinValue())) {
      check.Finding("Invalid minimum value for field " + name + kInHeader, kFixed);
      if (check.Repairing()) field.SetMinValue("");
    }
    if (!check.ValidText(field, field.MaxValue())) {
      check.Finding("Invalid maximum value for field " + name + kInHeader, kFixed);
      if (check.Repairing()) field.SetMaxValue("");
    }
    if (type != 8 && field.Scale() != 0) {
      check.Finding("Invalid field decimals for field " + name + kInHeader, kFixed);
      if (check.Repairing()) field.SetScale(0);
    }
    // These two are rewritten without a finding, so a difference in them alone does not make the
    // result invalid.
    if (check.Repairing()) {
      field.SetStoredSize(storedSize);
      field.SetValueScale(field.Scale());
    }

    // A calculated field takes no place in the record, so it neither has an
    // offset of its own nor moves the running offset.
    if (!field.Calculated()) {
      // The first stored field belongs at 25; with a stored size of 4 the next belongs at 25 + 4 +
      // 1 = 30.
      if (field.Offset() != running) {
        check.Finding("Invalid field offset for field " + name + kInHeader, kFixed);
        if (check.Repairing()) field.SetOffset(static_cast<std::uint16_t>(running));
      }
      running += storedSize + 1u;
    }
    if (field.FieldNumber() != position) {
      check.Finding("Invalid field number for field " + name + kInHeader, kFixed);
      if (check.Repairing()) field.SetFieldNumber(position);
    }
    // Calculated BLOB fields count too, as they do in ComputeRecordLayout.
    if (type == 3) ++blobCount;
  }

  TDataHeaderCheckResult result;
  const std::uint32_t computedLength = DataFileLayout::RoundRecordLength(running);
  if (header.RecordLength() != computedLength) {
    check.Finding("Invalid physical record length in table header", kFixed);
    if (check.Repairing()) header.SetRecordLength(static_cast<std::uint16_t>(computedLength));
  }
  // In a verify run the header may still hold 0, which must not become a divisor. Any other stored
  // length is used even if it was just reported as wrong.
  const std::uint32_t recordLength = header.RecordLength() != 0 ? header.RecordLength() : computedLength;
  const std::uint64_t descriptorsEnd = DataFileLayout::FirstRecordOffset(static_cast<std::uint32_t>(fields.size()));
  // A file that ends before the descriptors do counts as having no records; the unsigned
  // subtraction would otherwise wrap.
  std::uint64_t recordBytes = fileSize > descriptorsEnd ? fileSize - descriptorsEnd : 0;
  if (recordBytes % recordLength != 0) {
    check.Finding("Physical records not aligned on even record size boundaries", kFixed);
    if (check.Repairing()) {
      // With 56-byte records and 150 bytes after the descriptors, 150 % 56 = 38 bytes are left
      // over, so 112 bytes and 2 records stay. The file itself is not cut here; the caller gets
      // the new size in the result.
      recordBytes -= recordBytes % recordLength;
      result.TruncateFile = true;
      result.NewFileSize = descriptorsEnd + recordBytes;
    }
  }
  const std::uint64_t records = recordBytes / recordLength;
  // The field holds the number the next appended record would get, so 2 records call for 3 and an
  // empty table for 1.
  if (static_cast<std::int64_t>(header.NextPhysicalRecord()) != static_cast<std::int64_t>(records + 1)) {
    check.Finding("Physical record count not correct", kFixed);
    if (check.Repairing()) header.SetNextPhysicalRecord(static_cast<std::int32_t>(records + 1));
  }
  // 0 passes as an empty chain; the cast makes a value with the top bit set count as negative.
  if (static_cast<std::int32_t>(header.FirstDeletedRecord()) < 0 || header.FirstDeletedRecord() > records) {
    check.Finding("Invalid next free record pointer", kFixed);
    if (check.Repairing()) header.SetFirstDeletedRecord(0);
  }
  if (header.BlobFieldCount() != blobCount) {
    check.Finding("Invalid BLOB field count in table header", kFixed);
    if (check.Repairing()) header.SetBlobFieldCount(blobCount);
  }

  // Done even when no check failed: a repair drops the deleted-record chain although its head may
  // have passed the check above.
  if (check.Repairing()) {
    header.SetFormatVersion(TDataFileHeader::kFormatVersion);
    header.SetFirstDeletedRecord(0);
  }
  result.Valid = check.Valid();
  return result;
}
