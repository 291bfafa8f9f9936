// Table upgrade: a table of an older format version is read through
// TLegacyTable and written record by record into a new table of the
// current format beside it, which takes the old one's place in one
// crash-safe replacement; the old files stay under the upgrade extensions.
// Until then the old files are only read, so a failed upgrade leaves the
// table as it was.

#include <cctype>
#include <cstring>
#include <memory>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/LegacyTable.h"
#include "tableengine/cursor/ProgressReporter.h"
#include "tableengine/cursor/TableFileReplacement.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineConvertError.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineNumbers.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/SqlTextForms.h"
#include "tableengine/storage/WorkFilesLock.h"

namespace {

// Byte offset of the four-byte record ID, the same in the old and the new record layout, so
// UpgradeTable copies the ID from buffer to buffer without converting it.
constexpr std::size_t kOfsRecordID = 5;

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char above 127 can be.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Strips blanks only, not tabs or line ends; a text of nothing but blanks gives an empty string.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A date written y-m-d, m/d/y or d.m.y (two-digit years in 1950..2049).
bool ReadLegacyDate(const std::string& text, double& value) {
  char separator = 0;
  // The last match in this list wins. A text that mixes separators still fails below, since the
  // other one is not a digit: "1-2.3" picks the point and stops at the hyphen.
  for (char c : {'-', '/', '.'})
    if (text.find(c) != std::string::npos) separator = c;
  if (separator == 0) return false;
  int parts[3] = {};
  std::size_t digits[3] = {};
  std::size_t part = 0;
  for (char c : text) {
    if (c == separator) {
      // Returning at the third separator also keeps part within the three-element arrays.
      if (++part > 2) return false;
    } else if (std::isdigit(static_cast<unsigned char>(c)) && digits[part] < 4) {
      parts[part] = parts[part] * 10 + (c - '0');
      ++digits[part];
    } else {
      return false;
    }
  }
  // Exactly three parts are needed, each with at least one digit, so "1/2" and "1//98" are both
  // refused.
  if (part != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] == 0) return false;
  int year = 0;
  int month = 0;
  int day = 0;
  // Four leading digits mean year first, whatever the separator. Otherwise a slash means month
  // first, and a point or hyphen means day first: "3/12/98" is 12 March, "3.12.98" is 3 December.
  if (digits[0] == 4) {
    year = parts[0], month = parts[1], day = parts[2];
  } else if (separator == '/') {
    month = parts[0], day = parts[1], year = parts[2];
  } else {
    day = parts[0], month = parts[1], year = parts[2];
  }
  // Picks the digit count of the part that held the year. A leading year has four digits and is
  // left alone, so the window only touches a trailing one: 49 becomes 2049 and 50 becomes 1950.
  if (digits[digits[0] == 4 ? 0 : 2] <= 2) year += year < 50 ? 2000 : 1900;
  return TryEncodeDate(year, month, day, value);
}

// A colon is required before the SQL reader is tried. Its conversion error becomes false, so that
// the caller can try another form; other exceptions pass through.
bool ReadLegacyTime(const std::string& text, double& value) {
  if (text.find(':') == std::string::npos) return false;
  try {
    value = SqlTextToTime(text);
    return true;
  } catch (const EEngineConvertError&) {
    return false;
  }
}

// The data parts of the full-text parameter pages read as the current
// format stores them: the stop words, then the space and include sets.
bool ReadTextParameters(const std::vector<std::vector<std::uint8_t>>& pages, std::vector<std::string>& stopWords,
                        TTextIndexCharSet& spaceChars, TTextIndexCharSet& includeChars) {
  std::size_t page = 0;
  std::size_t offset = 0;
  // Copies the next count bytes. A value is never split over two pages: with three bytes left, a
  // four-byte length is taken from the start of the next page. A value that does not fit there
  // either, or lies past the last page, makes the read fail.
  auto take = [&](std::uint8_t* target, std::size_t count) {
    if (page < pages.size() && offset + count > pages[page].size()) {
      ++page;
      offset = 0;
    }
    if (page >= pages.size() || offset + count > pages[page].size()) return false;
    std::memcpy(target, pages[page].data() + offset, count);
    offset += count;
    return true;
  };
  std::uint8_t word[4];
  if (!take(word, 4)) return false;
  const std::uint32_t count = ReadUInt32LE(word);
  // The count and the lengths come from the file, so both are bounded before they drive the loop
  // or an allocation.
  if (count > 65536) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!take(word, 4)) return false;
    const std::uint32_t length = ReadUInt32LE(word);
    if (length > 255) return false;
    std::string text(length, '\0');
    if (length > 0 && !take(reinterpret_cast<std::uint8_t*>(text.data()), length)) return false;
    stopWords.push_back(text);
  }
  for (TTextIndexCharSet* set : {&spaceChars, &includeChars}) {
    std::uint8_t bytes[32];
    // Each set is stored as a length that must be 32, followed by 32 bytes holding one bit for
    // each of the 256 characters.
    if (!take(word, 4) || ReadUInt32LE(word) != 32 || !take(bytes, 32)) return false;
    set->reset();
    // The lowest bit of a byte comes first: character 65 is bit 1 of byte 8.
    for (std::size_t c = 0; c < 256; ++c)
      if (bytes[c / 8] & (1u << (c % 8))) set->set(c);
  }
  return true;
}

}  // namespace

// Turns a constant of an old field definition into its current SQL form. A text that cannot be
// read as the field's type comes back exactly as given, outer blanks included, so nothing is lost
// or raised here.
std::string TDataCursor::ConvertLegacyConstant(const std::string& text, std::uint8_t type) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return text;
  const std::string upper = Upper(trimmed);
  double value = 0;
  switch (type) {
    case dtDate:
      if (upper == "DATE") return "CURRENT_DATE";
      if (ReadLegacyDate(trimmed, value)) return DateToSqlText(value);
      return text;
    case dtTime:
      if (upper == "TIME") return "CURRENT_TIME";
      if (ReadLegacyTime(trimmed, value)) return TimeToSqlText(true, value);
      return text;
    case dtTimestamp: {
      if (upper == "NOW") return "CURRENT_TIMESTAMP";
      if (upper == "DATE") return "CURRENT_DATE";
      if (upper == "TIME") return "CURRENT_TIME";
      // Splits at the first blank and needs a readable date before it and a readable time after
      // it; the two add up to one timestamp value. If that fails, the whole text is tried as a
      // date alone, then as a time alone.
      const auto blank = trimmed.find(' ');
      double time = 0;
      if (blank != std::string::npos && ReadLegacyDate(trimmed.substr(0, blank), value) &&
          ReadLegacyTime(Trim(trimmed.substr(blank + 1)), time))
        return TimestampToSqlText(true, value + time);
      if (ReadLegacyDate(trimmed, value)) return DateToSqlText(value);
      if (ReadLegacyTime(trimmed, value)) return TimeToSqlText(true, value);
      return text;
    }
    case dtFloat:
    case dtBCD: {
      // Only the decimal separator changes; the digits stay as written.
      std::string number = trimmed;
      for (char& c : number)
        if (c == ',') c = '.';
      // The parsed value serves only as a test. "1,50" is returned as "1.50", with its trailing
      // zero, rather than as a number formatted anew.
      double parsed = 0;
      return TryTextToFloat(number, '.', parsed) ? number : text;
    }
    default:
      return text;
  }
}

// Needs a closed, exclusive, writable cursor. The new table is built, filled and closed, then
// repaired, and only then put in place of the old one. A table whose version is not older than the
// current one is left alone with a log message.
void TDataCursor::UpgradeTable() {
  CommitBeforeDefinitionChange();
  CheckClosed();
  CheckExclusive();
  CheckNotReadOnly();
  // The upgrade replaces the files: nobody in the database may have them open.
  if (fDatabase->FindTable(fTableName)) RaiseError(10031);
  TDataEngine* engine = GetSession()->Engine();
  const bool memory = fDatabase->IsMemory();
  // The order of the extensions matters: the names are used below as data, index and BLOB file.
  const std::vector<std::string> files = TDataTable::TableFileNames(
      fDatabase->Folder() + fTableName, {engine->TableDataExtension, engine->TableIndexExtension, engine->TableBlobExtension},
      memory);
  const std::string table = GetDisplayName();
  const std::string version = TLegacyTable::VersionName(TLegacyTable::kCurrentVersion);
  const std::string upgraded = " upgraded to latest table version " + version;

  // Declared outside the try block, so the lock is still held while the handler at the end deletes
  // a half-made work table.
  const TWorkFilesLock workLock(fDatabase->Locks());
  // Empty as long as there is no work table to clear up; the handler at the end goes by this.
  std::string workName;
  try {
    auto old = std::make_unique<TLegacyTable>(*fDatabase->Engine(), files[0], files[1], files[2], memory);
    if (old->Version() == TLegacyTable::kCurrentVersion) {
      DoLog(table + " is already at the highest table version of " + version + ", upgrade aborted");
      return;
    }
    if (old->Version() > TLegacyTable::kCurrentVersion) {
      DoLog(table + " is already at a higher table version then the current engine version, upgrade aborted");
      return;
    }
    DoLog("Upgrade of table " + table + " to version " + version + " started at " + LogTimeNow());

    TNewTableValues values;
    values.Locale = old->Locale();
    values.UserMajorVersion = old->UserMajorVersion();
    values.UserMinorVersion = old->UserMinorVersion();
    values.Description = old->Description();
    // Rounds the block size up to a multiple of 8: 100 becomes 104, while 512 stays.
    values.BlobBlockSize = (old->BlobBlockSize() + 7) / 8 * 8;
    values.IndexPageSize = 4096;
    values.LastAutoInc = static_cast<std::int32_t>(old->LastRecordID());
    values.Overwrite = false;
    values.CreateNew = true;
    if (old->Encrypted()) {
      values.Encrypted = true;
      values.Password = old->Password();
      // Asks again until the session holds this table's password; an entry that is some other
      // password just leads to the next question. Only a refused prompt ends the upgrade.
      while (!GetSession()->HasPassword(values.Password))
        if (!GetSession()->AskPassword()) RaiseError(10498);
    }

    // Field definitions, numbered by position.
    const std::vector<TLegacyTable::TField>& oldFields = old->Fields();
    std::vector<TFieldDescriptor> fields;
    // Maps an old field number to its new position, counted from 1, with 0 for a number no field
    // has. Old numbers may have gaps: fields 1, 2 and 5 become 1, 2 and 3, and an index on 5 must
    // then name 3.
    std::vector<int> positionOfNumber(65536, 0);
    {
      const std::string step = "Upgrading field definitions for " + table;
      TProgressReporter progress(GetProgressStep(), [&](std::uint16_t p) { DoSteppedProgress(step, p); });
      for (std::size_t i = 0; i < oldFields.size(); ++i) {
        TFieldDescriptor field = oldFields[i].Field;
        // Only versions up to 4 have their constants converted; later ones are copied unchanged.
        if (old->Version() <= 4) {
          field.SetMinValue(ConvertLegacyConstant(field.MinValue(), field.DataType()));
          field.SetMaxValue(ConvertLegacyConstant(field.MaxValue(), field.DataType()));
          field.SetDefaultValue(ConvertLegacyConstant(field.DefaultValue(), field.DataType()));
        }
        const std::string name = field.Name();
        // The comparison ignores case. Indexes refer to fields by number, so the new name does not
        // disturb them.
        if (SameTextAscii(name, "RecordID") || SameTextAscii(name, "RecordHash")) {
          const std::string renamed = ("_" + name).substr(0, 60);
          field.SetName(renamed);
          DoLog("Field name '" + name + "' is a reserved field name and has been changed to '" + renamed + "'");
        }
        // Must use the number from the old definition, because the copy in field is renumbered on
        // the next line.
        positionOfNumber[oldFields[i].Field.FieldNumber()] = static_cast<int>(i + 1);
        field.SetFieldNumber(static_cast<std::uint16_t>(i + 1));
        fields.push_back(field);
        progress.Item(static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(oldFields.size()));
      }
      progress.Finish();
    }
    DoLog("Field definitions of " + table + upgraded);

    // Index definitions and the full-text parameters.
    TIndexDescriptors indexes{};
    int secondaryCount = 0;
    if (old->HasIndexFile()) {
      std::vector<TLegacyTable::TIndex> oldIndexes;
      std::vector<std::int16_t> textFields;
      bool noPrimary = false;
      std::vector<std::vector<std::uint8_t>> parameterPages;
      old->ReadIndexes(oldIndexes, textFields, noPrimary, parameterPages);
      // Translates one old index. Key fields count from 1, and the single descending flag of the
      // old index is applied to each of them. Compression is taken over from version 3 on and is 0
      // before that.
      auto describe = [&](const TLegacyTable::TIndex& from, TIndexDescriptor& to) {
        to.SetName(from.Name);
        to.SetUnique(from.Unique);
        to.SetCaseInsensitive(from.CaseInsensitive);
        to.SetCompression(old->Version() >= 3 ? from.Compression : 0);
        for (std::size_t k = 0; k < from.Fields.size(); ++k) {
          const std::int16_t number = from.Fields[k];
          const int position = number > 0 ? positionOfNumber[static_cast<std::size_t>(number)] : 0;
          // A key on an unknown field stops the upgrade, since the index could not be built as
          // defined.
          if (position == 0) RaiseError(10023, std::to_string(number), from.Name);
          to.SetKeyField(static_cast<int>(k + 1), static_cast<std::int16_t>(position));
          to.SetDescending(static_cast<int>(k + 1), from.Descending);
        }
      };
      // Slot 0 is the primary index. It stays undescribed when the table has none or the slot has
      // no fields; the secondary indexes keep their slot numbers from 1 either way.
      if (!oldIndexes.empty() && !noPrimary && !oldIndexes[0].Fields.empty()) describe(oldIndexes[0], indexes[0]);
      secondaryCount = static_cast<int>(oldIndexes.size()) - 1;
      const std::string step = "Upgrading index definitions for " + table;
      TProgressReporter progress(GetProgressStep(), [&](std::uint16_t p) { DoSteppedProgress(step, p); });
      for (int slot = 1; slot <= secondaryCount; ++slot) {
        describe(oldIndexes[static_cast<std::size_t>(slot)], indexes[static_cast<std::size_t>(slot)]);
        progress.Item(slot, secondaryCount);
      }
      progress.Finish();
      for (std::size_t k = 0; k < textFields.size(); ++k) {
        // Unlike an ordinary index key, a full-text field number that matches no field is passed
        // over without an error.
        const int position = textFields[k] > 0 ? positionOfNumber[static_cast<std::size_t>(textFields[k])] : 0;
        if (position > 0) indexes[kTextIndexSlot].SetKeyField(static_cast<int>(k + 1), static_cast<std::int16_t>(position));
      }
      if (!parameterPages.empty()) {
        std::vector<std::string> stopWords;
        // The character sets are read straight into the new table's values. Unreadable parameters
        // stop the upgrade here, before any new file is created.
        if (!ReadTextParameters(parameterPages, stopWords, values.SpaceChars, values.IncludeChars)) RaiseError(8965);
        values.StopWords = stopWords;
      }
      DoLog("Index definitions of " + table + upgraded);
    }

    // The new table beside the old one, under a name of its own.
    // Named for the clearing up only once made: files that were there
    // under the name are not the upgrade's to delete.
    const std::string name = TDataTable::TableNameOf(fDatabase->GetUniqueTableName(), *fDatabase->Engine());
    auto work = std::make_unique<TDataCursor>(fDatabase);
    work->SetTableName(name);
    // Carries the display name of the old table, so that messages do not show the temporary name.
    work->SetDisplayName(table);
    work->Exclusive = true;
    work->CreateTable(indexes, secondaryCount, fields, values);
    workName = name;
    work->KeepRecordIDs = true;
    work->NoTriggers = true;
    work->OpenCursor();
    work->SetActiveIndex(kPhysicalOrder);

    // The next record number is one past the last slot, so 101 means 100 slots. The test for 0
    // keeps the unsigned subtraction from wrapping round to over four billion.
    const std::uint32_t slots = old->NextPhysicalRecord() > 0 ? old->NextPhysicalRecord() - 1 : 0;
    try {
      const std::string step = "Upgrading records for " + table;
      TProgressReporter progress(GetProgressStep(), [&](std::uint16_t p) { DoSteppedProgress(step, p); });
      std::vector<std::uint8_t> oldRecord;
      std::vector<std::uint8_t> record = work->NewRecordBuffer();
      std::vector<std::uint8_t> bytes;
      for (std::uint32_t n = 1; n <= slots; ++n) {
        old->ReadRecord(n, oldRecord);
        progress.Item(n, slots);
        // A first byte other than 0 marks a slot without a live record. Progress is reported
        // before this test, so skipped slots count too.
        if (oldRecord[0] != 0) continue;
        // The buffer is reused for each record. Without clearing it, a field skipped below as null
        // would keep the previous record's value.
        work->ClearRecordBuffer(record.data());
        std::memcpy(record.data() + kOfsRecordID, oldRecord.data() + kOfsRecordID, 4);
        const std::uint32_t id = ReadUInt32LE(oldRecord.data() + kOfsRecordID);
        for (std::size_t i = 0; i < oldFields.size(); ++i) {
          const TLegacyTable::TField& from = oldFields[i];
          const int position = static_cast<int>(i + 1);
          const TFieldDescriptor& to = work->GetFieldDesc(position);
          const bool autoInc = to.DataType() == dtInteger && to.SubType() == stAutoInc;
          const bool legacyBcd = to.DataType() == dtBCD && old->Version() <= 4;
          // Bytes the field takes in the old record: an auto-increment has 4 and no null flag, an
          // old BCD has the flag and 8 bytes, a BLOB the flag and a 4-byte reference, others the
          // flag and their stored size. The check below keeps reads inside the record.
          const std::size_t size = autoInc ? 4 : legacyBcd ? 9 : to.DataType() == dtBlob ? 5 : to.StoredSize() + 1u;
          if (from.OldOffset + size > oldRecord.size()) RaiseError(8961, to.Name());
          const std::uint8_t* at = oldRecord.data() + from.OldOffset;
          // Must come before the null test: the first byte here belongs to the number itself, and
          // 256 stored low byte first would otherwise pass for null.
          if (autoInc) {
            work->WriteFieldValue(position, record.data(), at);
          } else if (at[0] == 0) {
            continue;
          } else if (to.DataType() == dtBlob) {
            // An unreadable BLOB costs only its own field: it stays null, the loss is logged and
            // the record is still copied.
            if (!old->ReadBlob(ReadUInt32LE(at + 1), bytes)) {
              DoLog("BLOB field " + to.Name() + " of physical record # " + std::to_string(n) +
                    " (logical record ID of " + std::to_string(id) + ") could not be read and is left empty");
              continue;
            }
            if (bytes.empty()) continue;
            work->OpenBlob(position, record.data(), true, kBlobReadWrite, true);
            work->WriteBlobData(position, record.data(), static_cast<std::uint32_t>(bytes.size()), bytes.data(), 0,
                                true);
          } else if (legacyBcd) {
            std::int64_t scaled = 0;
            // Copied bytewise because the value follows a one-byte flag and need not be aligned
            // for a 64-bit read.
            std::memcpy(&scaled, at + 1, sizeof scaled);
            std::uint8_t bcd[sizeof(TEngineBcd)];
            WriteBcd(bcd, CurrencyToBcd(LegacyScaledToCurrency(scaled), from.BcdDecimals));
            work->WriteFieldValue(position, record.data(), bcd);
          } else {
            work->WriteFieldValue(position, record.data(), at + 1);
          }
        }
        try {
          work->AppendRecord(record.data(), false, false, true, false, true);
        } catch (...) {
          // The BLOBs were written before the record that refers to them, so a failed append has
          // to release them.
          work->FreeAllBlobs(false);
          throw;
        }
      }
      progress.Finish();
      // Both counters are only ever raised. If the old table had reached ID 120 but its last live
      // record is 100, the new one must not hand out 101 to 120 again.
      if (work->GetLastAutoIncValue() < values.LastAutoInc) work->SetLastAutoIncValue(values.LastAutoInc);
      if (work->GetLastRecordID() < old->LastRecordID()) work->SetLastRecordID(old->LastRecordID());
      work->FlushOSBuffers();
      work->CloseCursor();
    } catch (...) {
      // The work table has to be closed before the outer handler can delete its files.
      work->CloseCursor(true);
      throw;
    }
    work.reset();
    DoLog(std::to_string(slots) + " records of " + table + upgraded);
    if (old->HasBlobFile()) {
      DoLog("BLOB header of " + table + upgraded);
      DoLog(std::to_string(old->BlobBlockCount()) + " BLOB blocks of " + table + upgraded);
    }
    // Releases the old files, which the replacement below has to move.
    old.reset();

    // The repair settles the counters and checks the new files.
    auto repair = std::make_unique<TDataCursor>(fDatabase);
    repair->SetTableName(workName);
    repair->SetDisplayName(table);
    repair->Exclusive = true;
    repair->OnLog = OnLog;
    repair->OnStepProgress = OnStepProgress;
    repair->RepairTable(false, true, true);
    repair.reset();

    // A table in memory keeps no old files; one on disk keeps them under the upgrade extensions.
    const bool keepOld = !memory;
    ReplaceTableFiles(fDatabase, fTableName, workName, keepOld,
                      {engine->TableDataUpgradeExtension, engine->TableIndexUpgradeExtension,
                       engine->TableBlobUpgradeExtension});
    // The work files are now the table itself, so the handler must no longer delete them by this
    // name.
    workName.clear();
  } catch (...) {
    if (!workName.empty()) {
      try {
        // A failure while deleting is swallowed, so that the caller gets the error that stopped
        // the upgrade.
        fDatabase->DeleteTable(workName);
      } catch (...) {
      }
    }
    throw;
  }
  DoLog("Upgrade of table " + table + " to version " + version + " completed at " + LogTimeNow());
  OnStepProgress = nullptr;
  OnLog = nullptr;
}
