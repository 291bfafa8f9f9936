// Writes the seed corpora of the fuzz targets into the folder given as the
// only argument: expression/ (filter texts), sql/ (statements), table/ (packed table files made
// by the engine) and backup/ (backup files of those tables).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/storage/BlobFile.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpressionParser.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/IndexDescriptor.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tools/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

// Key positions count from 1 while the vector counts from 0, hence k + 1. The one descending
// setting applies to each key field.
TIndexDescriptor Index(const std::string& name, std::vector<std::int16_t> fields, bool descending,
                       bool caseInsensitive) {
  TIndexDescriptor index;
  index.SetName(name);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    index.SetKeyField(static_cast<int>(k + 1), fields[k]);
    index.SetDescending(static_cast<int>(k + 1), descending);
  }
  index.SetCaseInsensitive(caseInsensitive);
  return index;
}

// Copies the value into a zeroed buffer of 64 bytes, so that SetFieldValue finds zeros behind a
// short value. The size must not exceed 64; the longest value passed here is a text of 12 bytes
// with its terminator.
void SetValue(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field, const void* value, std::size_t size) {
  std::vector<std::uint8_t> bytes(64, 0);
  std::memcpy(bytes.data(), value, size);
  cursor.SetFieldValue(field, record.data(), bytes.data());
}

// Name is also the base name of the table's files, and PageSize is the page size of the index
// file. Records may be 0, which leaves a table with its structure only.
struct TTableSeed {
  std::string Name;
  int Records;
  bool Blobs;
  std::uint32_t PageSize;
};

// A table of an integer, a text, a date, a number, a flag and, when asked, a
// memo whose value chains are written to the BLOB file; indexes on the text
// (case-insensitive) and on the date (descending).
void MakeTable(TDataDirectory* database, const TTableSeed& seed) {
  std::vector<TFieldDescriptor> fields = {fuzz::Field(1, "N", dtInteger), fuzz::Field(2, "S", dtString, 24),
                                          fuzz::Field(3, "D", dtDate), fuzz::Field(4, "F", dtFloat),
                                          fuzz::Field(5, "B", dtBoolean)};
  if (seed.Blobs) fields.push_back(fuzz::Field(6, "M", dtBlob, 0, stMemo));
  // The two indexes take slots 1 and 2, slot 0 stays at its initial value, and the 2 given to
  // CreateTable matches them.
  TIndexDescriptors indexes{};
  indexes[1] = Index("ByText", {2}, false, true);
  indexes[2] = Index("ByDate", {3}, true, false);
  TNewTableValues values;
  values.IndexPageSize = seed.PageSize;
  values.BlobBlockSize = 64;
  values.Description = "seed table";
  {
    // This cursor lives in its own block so that it is gone before the second one opens the same
    // table exclusively.
    TDataCursor creator(database);
    creator.SetTableName(seed.Name);
    creator.Exclusive = true;
    creator.CreateTable(indexes, 2, fields, values);
  }
  TDataCursor cursor(database);
  cursor.SetTableName(seed.Name);
  cursor.Exclusive = true;
  cursor.OpenCursor();
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  for (int n = 0; n < seed.Records; ++n) {
    // One buffer serves all records, so it is reset each time; otherwise the fields skipped below
    // would carry over from the previous record.
    cursor.InitRecord(record.data());
    // Runs through negative and positive values: -20 for n = 0, 1 for n = 3.
    const std::int32_t number = n * 7 - 20;
    // The number jumps about and repeats after 101 records, so the text index gets unordered and,
    // in a large table, duplicate keys: n = 2 and n = 103 both give "member 74x". The ending mixes
    // cases for the case-insensitive index.
    const std::string text = "member " + std::to_string((n * 37) % 101) + (n % 3 ? "x" : "Y");
    // 13 and 400 share no factor, so up to 400 records get different days, though not in order: n
    // = 30 gives 730390 and n = 31 gives 730003.
    const std::int32_t day = 730000 + (n * 13) % 400;
    const double amount = n * 1.25;
    const std::uint16_t flag = n % 2;
    SetValue(cursor, record, 1, &number, 4);
    SetValue(cursor, record, 2, text.c_str(), text.size() + 1);
    SetValue(cursor, record, 3, &day, 4);
    SetValue(cursor, record, 4, &amount, 8);
    // Every fifth record, starting with the first, leaves the flag unset.
    if (n % 5) SetValue(cursor, record, 5, &flag, 2);
    if (seed.Blobs && n % 2 == 0) {
      // Lengths grow from 20 bytes at n = 0 to 438 at n = 38, from below the block size of 64 to
      // several times it.
      const std::string memo(static_cast<std::size_t>(20 + n * 11), static_cast<char>('a' + n % 26));
      std::int32_t first = 0;
      const std::uint32_t stamp = static_cast<std::uint32_t>(n + 1);
      // The chain is written before the record because the record holds only a reference of eight
      // bytes: first in bytes 0 to 3, stamp in bytes 4 to 7. The stamp is n + 1 and so never 0.
      cursor.Table()->BlobFile().WriteChain(&cursor, first, stamp, reinterpret_cast<const std::uint8_t*>(memo.data()),
                                            static_cast<std::uint32_t>(memo.size()));
      std::uint8_t reference[8];
      std::memcpy(reference, &first, 4);
      std::memcpy(reference + 4, &stamp, 4);
      SetValue(cursor, record, 6, reference, 8);
    }
    cursor.AppendRecord(record.data());
  }
  // The caller reads the table's files from disk right after this, so the cursor is closed first.
  cursor.CloseCursor();
}

void WriteSeed(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  fuzz::WriteFile((folder / name).string(), bytes);
}

void WriteExpressionSeeds(const fs::path& folder) {
  const char* texts[] = {
      "Name = 'Smith'",
      "(Count > 3) AND NOT (Active = FALSE) OR Small <> -2",
      "Name LIKE 'A%' AND Code IN ('X1', 'Y2', NULL)",
      "Born BETWEEN '2024-01-01' AND '2024-12-31'",
      "At >= '10:30' OR Stamp < '2020-02-29 23:59:59.999'",
      "UPPER(Name) = LOWER(Code) || 'x'",
      "SUBSTRING(Name FROM 2 FOR 3) = TRIM(BOTH ' ' FROM Code)",
      "CAST(Count AS VARCHAR(10)) = '5' AND CAST(Ratio AS DECIMAL(10,2)) > 1.5E3",
      "Price * 2 / (Ratio - 1) + Amount MOD 3 > Big",
      "CASE WHEN Count > 1 THEN 'a' WHEN Count IS NULL THEN 'n' ELSE Name END = 'a'",
      "EXTRACT(YEAR FROM Born) = 2024 AND CURRENT_DATE > Born",
      "Notes IS NOT NULL AND TEXTSEARCH('word other' IN Notes)",
      "COALESCE(Name, Code, 'none') <> '' AND IF(Active, 1, 0) = 1",
      "[Name] = \"Code\" AND #65 = 'A' AND Id = ?",
      "SUM(Count) > 10 AND COUNT(*) < 5 AND AVG(Ratio) > MIN(Price)",
      "-- comment\nName /* inner */ = 'x''y'\r\nAND Wide = Guid",
      "POSITION('a' IN Name) > 0 AND LENGTH(Raw) = 16 AND Word = 3",
      "Active",
      "Count",
      "t.Name = 'x'",
  };
  // These become the first input byte, which the expression target splits into parse flags,
  // condition rewrite (0x40) and untyped passing (0x80). The texts take the four variants in turn,
  // so inserting a text shifts the variant and the file number of those after it.
  const std::uint8_t flags[] = {pfPredicates, pfPredicates | 0x40, 0x3F & ~pfSubQueries, pfPredicates | 0x80};
  int n = 0;
  for (const char* text : texts) {
    // Read before n is incremented in the next statement, so seed0 gets the first variant and
    // seed4 gets it again.
    const std::uint8_t flag = flags[n % 4];
    WriteSeed(folder, "seed" + std::to_string(n++), std::string(1, static_cast<char>(flag)) + text);
  }
}

void WriteSqlSeeds(const fs::path& folder) {
  const char* texts[] = {
      "SELECT * FROM members",
      "SELECT id, name AS n FROM members WHERE name LIKE 'A%' ORDER BY name DESC, id",
      "SELECT m.name, COUNT(*) FROM members m INNER JOIN groups g ON g.member = m.id GROUP BY m.name HAVING COUNT(*) > 1",
      "SELECT DISTINCT TOP 5 name FROM members LEFT OUTER JOIN groups ON groups.member = members.id",
      "SELECT name FROM members WHERE id IN (SELECT member FROM groups WHERE title = 'x')",
      "SELECT name FROM members UNION ALL SELECT title FROM groups",
      "SELECT * INTO copy FROM members WHERE born BETWEEN DATE '2024-01-01' AND CURRENT_DATE",
      "INSERT INTO members (name, born) VALUES ('Ann', '2001-02-03')",
      "INSERT INTO groups SELECT id, id, name FROM members",
      "UPDATE members SET name = UPPER(name) || '!' WHERE id = ?",
      "DELETE FROM groups WHERE member NOT IN (1, 2, 3)",
      "SELECT CASE WHEN id > 1 THEN 'big' ELSE 'small' END, CAST(id AS VARCHAR(10)) FROM members",
      "SELECT * FROM members, groups WHERE members.id = groups.member AND notes IS NOT NULL",
      "SELECT name FROM \"members\" NOSORT ENCRYPTED WITH 'x'",
      "START TRANSACTION; COMMIT",
  };
  int n = 0;
  // Unlike the expression seeds, these are plain statement text with no flag byte in front.
  for (const char* text : texts) WriteSeed(folder, "seed" + std::to_string(n++), text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  // The text corpora need no engine and are written first, so they are there even if making the
  // tables fails.
  WriteExpressionSeeds(out / "expression");
  WriteSqlSeeds(out / "sql");
  // The tables themselves are built in the work folder; only packed inputs and finished backups
  // reach the output folder.
  const std::string folder = fuzz::WorkFolder() + "/seeds";
  fs::create_directories(folder);
  try {
    fuzz::TDatabaseScope scope(folder);
    // The seeds vary in shape: 300 records without memos, a table without a BLOB field, and an
    // empty one that has the field but no values.
    const TTableSeed seeds[] = {{"members", 40, true, 1024}, {"small", 3, false, 1024}, {"pages", 300, false, 1024},
                                {"empty", 0, true, 4096}};
    for (const TTableSeed& seed : seeds) {
      MakeTable(scope.Database(), seed);
      const std::string base = folder + "/" + seed.Name;
      // Joins the table's files into one input. A table without a BLOB file passes an empty string
      // in its place.
      WriteSeed(out / "table", seed.Name,
                fuzz::PackTableInput(fuzz::ReadFile(base + ".dat"), fuzz::ReadFile(base + ".idx"),
                                     fs::exists(base + ".blb") ? fuzz::ReadFile(base + ".blb") : std::string()));
    }
    const std::string plain = folder + "/plain.bak", packed = folder + "/packed.bak";
    // The tables named here must be among those made above. If the first backup fails, the second
    // is not tried and neither is copied out.
    if (!scope.Database()->Backup(plain, "seed backup", {"members", "small"}, 0) ||
        !scope.Database()->Backup(packed, "", {"members", "pages", "empty"}, 6)) {
      std::fprintf(stderr, "backup failed\n");
      return 1;
    }
    WriteSeed(out / "backup", "plain", fuzz::ReadFile(plain));
    WriteSeed(out / "backup", "packed", fuzz::ReadFile(packed));
  } catch (const ELORNEXEngineError& e) {
    std::fprintf(stderr, "seed tables: %s\n", e.what());
    return 1;
  }
  return 0;
}
