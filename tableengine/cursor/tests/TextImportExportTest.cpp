/*
 * Imports delimited text into tables, exports tables as text, and compares stored values, file
 * contents and error details with what is expected. In the first fixture a helper writes the text
 * to a file, imports it through a cursor of its own, and another reads the table back as short row
 * strings. The second fixture stores dates and times as raw numbers, exports them in several
 * formats, empties the table and imports the file again. It changes formats that the whole process
 * shares, so they are saved before each test and put back after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/FormatSettings.h"

namespace qvt::test {
namespace {

// A table of an integer ID, a name, an amount with a default, a date and a memo.
class TextImportExportTest : public CursorTest {
protected:
  void SetUp() override {
    CursorTest::SetUp();
    Create("people", PeopleSpec());
  }

  static TTableSpec PeopleSpec() {
    TTableSpec spec;
    TFieldDescriptor amount = Field("Amount", dtInteger);
    // A value that the text leaves out or leaves empty ends up as 7, which is why 7 stands in so
    // many expected rows.
    amount.SetDefaultValue("7");
    spec.Fields = Numbered({Field("ID", dtInteger), Field("Name", dtString, 40), amount, Field("Born", dtDate),
                            Field("Notes", dtBlob, 0, stMemo)});
    return spec;
  }

  std::string Path(const std::string& name) const { return fDir.file(name); }

  // Imports the text through a new cursor; the records added.
  std::int32_t Import(const std::string& text, const TTextFileOptions& options = {},
                      const std::vector<std::string>& names = {}) {
    // The file is replaced at each call, but the table is not emptied, so the records of
    // successive imports add up.
    WriteBytes(Path("in.txt"), text);
    TDataCursor* cursor = Open("people");
    // With true, a name the table lacks becomes a column that is skipped; the export tests pass
    // false, where such a name raises LORNEX_OUTOFRANGE. An empty list of names stands for all the
    // fields in table order.
    const std::int32_t added = cursor->ImportTable(Path("in.txt"), cursor->TextFieldList(names, true), options);
    delete cursor;
    return added;
  }

  // Each record as "ID|Name|Amount" in physical order.
  std::vector<std::string> Rows() {
    TDataCursor* cursor = Open("people");
    std::vector<std::string> rows;
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()) == 0) {
      const std::int32_t id = GetInt(*cursor, record.data(), 1);
      const std::int32_t amount = GetInt(*cursor, record.data(), 3);
      rows.push_back((id == INT32_MIN ? "<null>" : std::to_string(id)) + "|" + GetText(*cursor, record.data(), 2) +
                     "|" + (amount == INT32_MIN ? "<null>" : std::to_string(amount)));
    }
    delete cursor;
    return rows;
  }

  // The engine error an import raises.
  ELORNEXEngineError ImportError(const std::string& text, const TTextFileOptions& options = {}) {
    try {
      Import(text, options);
    } catch (const ELORNEXEngineError& error) {
      return error;
    }
    ADD_FAILURE() << "no error for " << text;
    return ELORNEXEngineError(0);
  }
};

TEST_F(TextImportExportTest, ImportsLinesOfValuesWithTheirQuotingRules) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> rows;
  };
  // In the second case the comma within quotes does not end the value and each doubled quote gives
  // one, so the name is read as Smith, "Jo". Single quotes work alike, and a doubled quote is
  // halved in an unquoted value too. Where a line has no third value, Amount takes its default.
  const Case cases[] = {
      {"last line without CR LF", "1,Ann,3\r\n2,Bob,4", {"1|Ann|3", "2|Bob|4"}},
      {"quoted delimiter and doubled quote", "1,\"Smith, \"\"Jo\"\"\",2\r\n", {"1|Smith, \"Jo\"|2"}},
      {"single quotes", "1,'it''s, here',2\r\n", {"1|it's, here|2"}},
      {"doubled quote in an unquoted value", "1,say \"\"x\"\"\r\n", {"1|say \"x\"|7"}},
      {"fewer values keep the defaults", "1\r\n", {"1|<null>|7"}},
      {"empty values keep the defaults", "1,,\r\n", {"1|<null>|7"}},
      {"empty line adds no record", "1,A\r\n\r\n2,B\r\n", {"1|A|7", "2|B|7"}},
      {"leading blanks are skipped", "  1,  Ann\r\n", {"1|Ann|7"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataCursor* cursor = Open("people", true);
    // Each case starts from an empty table, so the rows compared are its own.
    cursor->EmptyTable();
    delete cursor;
    EXPECT_EQ(Import(c.text), static_cast<std::int32_t>(c.rows.size()));
    EXPECT_EQ(Rows(), c.rows);
  }
}

TEST_F(TextImportExportTest, IntegerTextsReadAsTheirValueOrAreRefused) {
  struct Case {
    const char* text;
    const char* stored;  // nullptr: the line is refused and adds nothing
  };
  // INT32_MIN is how Rows() shows NULL, so the lowest value checked is one above.
  const Case cases[] = {
      {"0", "0"},
      {"-0", "0"},
      {"+12", "12"},
      {"007", "7"},
      {"-45", "-45"},
      {"999999999", "999999999"},
      {"-999999999", "-999999999"},
      {"1234567890", "1234567890"},
      {"2147483647", "2147483647"},
      {"-2147483647", "-2147483647"},
      {"0000000000012", "12"},
      {"2147483648", nullptr},
      {"-2147483649", nullptr},
      {"12a", nullptr},
      {"-", nullptr},
      {"+", nullptr},
      {"1-2", nullptr},
  };
  // The table is not emptied between cases; count is the number of texts accepted so far. Leading
  // zeros do not use up digits, as 0000000000012 gives 12, while 2147483648 and -2147483649 lie
  // one outside the 32-bit range and are refused.
  std::size_t count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string line = std::string(c.text) + ",Ann,3\r\n";
    if (c.stored) {
      EXPECT_EQ(Import(line), 1);
      const std::vector<std::string> rows = Rows();
      ASSERT_EQ(rows.size(), ++count);
      EXPECT_EQ(rows.back(), std::string(c.stored) + "|Ann|3");
    } else {
      EXPECT_EQ(ImportError(line).ErrorCode(), LORNEX_IMPORTERROR);
      EXPECT_EQ(Rows().size(), count);
    }
  }
}

TEST_F(TextImportExportTest, HeaderLineChoosesTheColumnsAndUnlistedColumnsAreSkipped) {
  TTextFileOptions options;
  options.Headers = true;
  options.Delimiter = ';';
  // The header puts the name before the ID and leaves out Amount, which takes its default. The
  // header line is not part of the 2 returned.
  EXPECT_EQ(Import("Name;ID\r\nAnn;5\r\nBob;6\r\n", options), 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"5|Ann|7", "6|Bob|7"}));

  // Without headers, a name the table lacks gives a column that is skipped.
  EXPECT_EQ(Import("9,skip,Cy\r\n", {}, {"ID", "Nothing", "Name"}), 1);
  EXPECT_EQ(Rows().back(), "9|Cy|7");
}

TEST_F(TextImportExportTest, UnknownHeaderFieldIsRefusedBeforeAnyRecordIsAdded) {
  TTextFileOptions options;
  options.Headers = true;
  // A name in the file's own header is held to a stricter rule than one in the list passed to
  // Import: it raises an error instead of being skipped, and does so before the two good lines are
  // stored.
  EXPECT_EQ(CodeOf([&] { Import("ID,Name,Missing\r\n1,Ann,2\r\n2,Bob,3\r\n", options); }), LORNEX_OUTOFRANGE);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(TextImportExportTest, TextThatDoesNotFitIsRefusedWithItsPlace) {
  struct Case {
    const char* name;
    std::string text;
    std::uint16_t code;
    const char* message;
    std::int32_t line;
  };
  const Case cases[] = {
      {"CR without LF", "1,A\r\n2,B\rx\r\n", LORNEX_IMPORTERROR, "Expected \n but instead found x in import data", 2},
      {"unterminated quote", "1,\"open\r\n", LORNEX_IMPORTERROR, "Expected \" but instead found \"open in import data",
       1},
      {"more values than fields", "1,A,2,2020-01-01,x,extra\r\n", LORNEX_IMPORTERROR,
       "Invalid number of fields in import data", 1},
      {"value that does not convert", "1,A\r\nabc,B\r\n", LORNEX_IMPORTERROR, "Invalid expression abc found  in import data",
       2},
      {"date that does not read", "1,A,2,31.12.2020\r\n", LORNEX_IMPORTERROR,
       "Invalid expression 31.12.2020 found  in import data", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ELORNEXEngineError error = ImportError(c.text);
    EXPECT_EQ(error.ErrorCode(), c.code);
    EXPECT_EQ(error.Details().MessageText, c.message);
    EXPECT_EQ(error.Details().LineNumber, c.line);
  }
  // The records before the failing line stay.
  EXPECT_EQ(Rows().front(), "1|A|7");
}

TEST_F(TextImportExportTest, ImportWithoutAnyFieldsIsRefused) {
  WriteBytes(Path("in.txt"), "1\r\n");
  TDataCursor* cursor = Open("people");
  const ELORNEXEngineError error = [&] {
    try {
      // Neither a list nor a header names the columns, so no value has a field to go to. An empty
      // list does work when the options say Headers, as the round-trip test below shows.
      cursor->ImportTable(Path("in.txt"), {}, {});
    } catch (const ELORNEXEngineError& e) {
      return e;
    }
    return ELORNEXEngineError(0);
  }();
  EXPECT_EQ(error.ErrorCode(), LORNEX_IMPORTERROR);
  EXPECT_EQ(error.Details().MessageText, "No fields specified in import data");
  EXPECT_EQ(CodeOf([&] { cursor->ExportTable(Path("out.txt"), {}, {}); }), LORNEX_EXPORTERROR);
  EXPECT_FALSE(FileExists("out.txt"));
  delete cursor;
}

TEST_F(TextImportExportTest, LongFilesAreReadInPiecesAndLinesCountOn) {
  std::string text;
  const int lines = 4000;  // about 110 KB: several buffer fills
  for (int i = 1; i <= lines; ++i) text += std::to_string(i) + ",\"name number " + std::to_string(i) + "\",1\r\n";
  std::vector<std::uint16_t> reports;
  WriteBytes(Path("in.txt"), text);
  TDataCursor* cursor = Open("people");
  cursor->OnProgress = [&](std::uint16_t percent) { reports.push_back(percent); };
  EXPECT_EQ(cursor->ImportTable(Path("in.txt"), cursor->TextFieldList({}, true), {}), lines);
  EXPECT_EQ(cursor->GetTotalRecordCount(), lines);
  delete cursor;
  ASSERT_GE(reports.size(), 2u);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_EQ(reports.back(), 100);
  EXPECT_EQ(Rows()[lines - 1], "4000|name number 4000|1");

  // An error far into the file names its own line.
  text += "x\rx\r\n";
  EXPECT_EQ(ImportError(text).Details().LineNumber, lines + 1);

  // A line longer than the buffer cannot be read.
  const ELORNEXEngineError tooLong = ImportError("1,\"" + std::string(70000, 'a') + "\"\r\n2\r\n");
  EXPECT_EQ(tooLong.ErrorCode(), LORNEX_IMPORTERROR);
}

TEST_F(TextImportExportTest, ExportWritesQuotedStringsHeadersAndEmptyBlobsAndNulls) {
  {
    TDataCursor* cursor = Open("people");
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, 1);
    SetText(*cursor, record, 2, "Smith, \"Jo\"");
    // The memo is written through the record buffer before the record is appended; the export then
    // leaves its text out and writes an empty value.
    cursor->OpenBlob(5, record.data(), false, TDataCursor::kBlobReadWrite);
    cursor->WriteBlobData(5, record.data(), 4, reinterpret_cast<const std::uint8_t*>("memo"), 0);
    cursor->AppendRecord(record.data());
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, 2);
    // Set to NULL by hand, since an Amount left alone gets 7, as record 1 shows.
    SetNull(*cursor, record, 3);
    cursor->AppendRecord(record.data());
    delete cursor;
  }
  ASSERT_TRUE(Import("3,Cy,4,2021-03-04\r\n"));
  TTextFileOptions options;
  options.Headers = true;
  TDataCursor* cursor = Open("people");
  EXPECT_EQ(cursor->ExportTable(Path("out.txt"), cursor->TextFieldList({}, false), options), 3);
  // Strings are quoted, with quotes inside them doubled; numbers, dates and header names are not.
  // A NULL and a memo both give an empty value, so record 2 is its ID and four commas.
  EXPECT_EQ(ReadBytes(Path("out.txt")),
            "ID,Name,Amount,Born,Notes\r\n"
            "1,\"Smith, \"\"Jo\"\"\",7,,\r\n"
            "2,,,,\r\n"
            "3,\"Cy\",4,2021-03-04,\r\n");

  // Only the records a filter shows, in the listed fields; the old file is replaced.
  TFilter* filter = cursor->AddFilter(nullptr, "ID > 1", nullptr, nullptr, false, false, true, false, true);
  cursor->ActivateFilter(filter);
  options.Headers = false;
  // Records 2 and 3 pass the filter. Columns follow the list, Name before ID, and the NULL name of
  // record 2 leaves its line starting with the delimiter.
  EXPECT_EQ(cursor->ExportTable(Path("out.txt"), cursor->TextFieldList({"Name", "ID"}, false), options), 2);
  EXPECT_EQ(ReadBytes(Path("out.txt")), ",2\r\n\"Cy\",3\r\n");
  EXPECT_EQ(CodeOf([&] { cursor->TextFieldList({"ID", "Missing"}, false); }), LORNEX_OUTOFRANGE);
  delete cursor;
}

TEST_F(TextImportExportTest, ExportedTextImportsBackToTheSameValues) {
  ASSERT_EQ(Import("1,\"a \"\"b\"\", c\",3,1999-12-31\r\n2,'x',,2000-02-29\r\n"), 2);
  TTextFileOptions options;
  options.Headers = true;
  // The same options serve the export and the import, which needs them to split the columns and to
  // read the dates.
  options.Delimiter = '\t';
  options.DateFormat = "dd.mm.yyyy";
  TDataCursor* cursor = Open("people", true);
  cursor->ExportTable(Path("round.txt"), cursor->TextFieldList({}, false), options);
  // Emptied after the export, so the rows compared at the end can come from the file alone.
  cursor->EmptyTable();
  delete cursor;
  // Rows does not show Born, so the date is checked in the text of the file.
  EXPECT_NE(ReadBytes(Path("round.txt")).find("\t31.12.1999\t"), std::string::npos);
  const std::vector<std::string> before = {"1|a \"b\", c|3", "2|x|7"};
  WriteBytes(Path("in.txt"), ReadBytes(Path("round.txt")));
  cursor = Open("people");
  EXPECT_EQ(cursor->ImportTable(Path("in.txt"), {}, options), 2);
  delete cursor;
  EXPECT_EQ(Rows(), before);
}

// A table of an integer ID, a date, a time and a timestamp, written while
// the process formats differ from every file format below.
class DateTimeTextTest : public CursorTest {
protected:
  void SetUp() override {
    CursorTest::SetUp();
    fSaved = ProcessFormatSettings();
    TEngineFormatSettings& formats = ProcessFormatSettings();
    // None of these may show up in an exported file: h:mm:ss must still give 13:07:09 and not
    // 13.07.09, and ampm must give PM and not nachm.
    formats.DateSeparator = '-';
    formats.TimeSeparator = '.';
    formats.TimeAMString = "vorm.";
    formats.TimePMString = "nachm.";
    TTableSpec spec;
    spec.Fields = Numbered(
        {Field("ID", dtInteger), Field("Day", dtDate), Field("Clock", dtTime), Field("Stamp", dtTimestamp)});
    Create("moments", spec);
  }
  void TearDown() override {
    ProcessFormatSettings() = fSaved;
    CursorTest::TearDown();
  }

  // A moment as its stored day number and milliseconds of the day.
  struct TMoment {
    std::int32_t Day;
    std::int32_t MSecs;
    bool operator==(const TMoment&) const = default;
  };
  static TMoment Moment(int year, int month, int day, int hour, int minute, int second, int msec) {
    double date = 0;
    EXPECT_TRUE(TryEncodeDate(year, month, day, date));
    // For 13:07:09.250 the milliseconds are ((13 * 60 + 7) * 60 + 9) * 1000 + 250 = 47229250.
    return {DateTimeToDayNumber(date), ((hour * 60 + minute) * 60 + second) * 1000 + msec};
  }

  // Fills the table with the moments, each in all three fields.
  void Fill(const std::vector<TMoment>& moments) {
    TDataCursor* cursor = Open("moments", true);
    cursor->EmptyTable();
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (std::size_t i = 0; i < moments.size(); ++i) {
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, static_cast<std::int32_t>(i + 1));
      std::uint8_t bytes[8];
      WriteUInt32LE(bytes, static_cast<std::uint32_t>(moments[i].Day));
      cursor->SetFieldValue(2, record.data(), bytes);
      WriteUInt32LE(bytes, static_cast<std::uint32_t>(moments[i].MSecs));
      cursor->SetFieldValue(3, record.data(), bytes);
      // A timestamp is one count of milliseconds, held as a double. Converting the day first keeps
      // the product out of 32-bit integers, which 25 days of milliseconds would already overflow.
      WriteDoubleLE(bytes, double(moments[i].Day) * kMSecsPerDay + moments[i].MSecs);
      cursor->SetFieldValue(4, record.data(), bytes);
      cursor->AppendRecord(record.data());
    }
    delete cursor;
  }

  // Each record's date with its time, and its timestamp, in physical order.
  std::vector<std::pair<TMoment, TMoment>> Stored() {
    TDataCursor* cursor = Open("moments");
    std::vector<std::pair<TMoment, TMoment>> rows;
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()) == 0) {
      std::uint8_t day[8] = {}, time[8] = {}, stamp[8] = {};
      cursor->GetFieldValue(2, record.data(), day);
      cursor->GetFieldValue(3, record.data(), time);
      cursor->GetFieldValue(4, record.data(), stamp);
      const double ms = ReadDoubleLE(stamp);
      // Undoes the sum made in Fill: the whole days are the day number and the rest is the time.
      // Unlike a plain cast, floor also keeps the rest from going negative for a day number below
      // zero.
      const auto stampDay = static_cast<std::int32_t>(std::floor(ms / kMSecsPerDay));
      rows.push_back({{static_cast<std::int32_t>(ReadUInt32LE(day)), static_cast<std::int32_t>(ReadUInt32LE(time))},
                      {stampDay, static_cast<std::int32_t>(ms - double(stampDay) * kMSecsPerDay)}});
    }
    delete cursor;
    return rows;
  }

  TEngineFormatSettings fSaved;
};

TEST_F(DateTimeTextTest, ExportedDatesAndTimesImportBackInTheirFormats) {
  // Half past midnight and noon both fall in hours that a 12-hour clock writes as 12, so they put
  // am and pm to the test; the third date is a leap day.
  const std::vector<TMoment> moments = {Moment(2024, 1, 5, 13, 7, 9, 250), Moment(1999, 12, 31, 0, 30, 0, 0),
                                        Moment(2000, 2, 29, 12, 0, 59, 999)};
  struct TCase {
    const char* DateFormat;
    const char* TimeFormat;
    char Delimiter;
    std::int32_t Precision;  // milliseconds the time format keeps
    const char* FirstLine;
  };
  const TCase cases[] = {
      {"m/d/yyyy", "h:mm:ss", ',', 1000, "1,1/5/2024,13:07:09,1/5/2024 13:07:09"},
      {"dd/mm/yyyy", "hh:mm:ss.zzz", ';', 1, "1;05/01/2024;13:07:09.250;05/01/2024 13:07:09.250"},
      // The delimiter inside a date or time puts the value in quotes.
      {"m/d/yyyy", "hh:mm am/pm", '/', 60000, "1/\"1/5/2024\"/01:07 pm/\"1/5/2024 01:07 pm\""},
      {"yyyy-mm-dd", "hh:mm:ss.zzz ampm", '-', 1,
       "1-\"2024-01-05\"-01:07:09.250 PM-\"2024-01-05 01:07:09.250 PM\""},
      {"dd.mm.yyyy", "hh.mm.ss", '.', 1000, "1.\"05.01.2024\".\"13.07.09\".\"05.01.2024 13.07.09\""},
      {"yyyy/mm/dd", "hh:mm:ss", '\t', 1000, "1\t2024/01/05\t13:07:09\t2024/01/05 13:07:09"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.DateFormat) + " " + c.TimeFormat);
    Fill(moments);
    TTextFileOptions options;
    options.Delimiter = c.Delimiter;
    options.DateFormat = c.DateFormat;
    options.TimeFormat = c.TimeFormat;
    TDataCursor* cursor = Open("moments", true);
    EXPECT_EQ(cursor->ExportTable(fDir.file("moments.txt"), cursor->TextFieldList({}, false), options), 3);
    cursor->EmptyTable();
    delete cursor;
    const std::string text = ReadBytes(fDir.file("moments.txt"));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), c.FirstLine);

    cursor = Open("moments");
    const TTextFieldList fields = cursor->TextFieldList({}, false);
    std::int32_t added = 0;
    EXPECT_EQ(CodeOf([&] { added = cursor->ImportTable(fDir.file("moments.txt"), fields, options); }), 0);
    EXPECT_EQ(added, 3);
    delete cursor;
    std::vector<std::pair<TMoment, TMoment>> expected;
    for (TMoment m : moments) {
      // Drops what the time format did not write: 47229250 is 13:07:09.250, and with a precision
      // of 60000 it loses 9250 and becomes 47220000, or 13:07:00. The loop variable is a copy, so
      // the moments stay whole for the next case.
      m.MSecs -= m.MSecs % c.Precision;
      expected.push_back({m, m});
    }
    EXPECT_EQ(Stored(), expected);
  }
}

}  // namespace
}  // namespace qvt::test
