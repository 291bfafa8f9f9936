/*
 * Checks how SQL parameters travel: named references are parsed into question marks, values are
 * set by name or position, and ToDescriptors packs them into descriptors, a value buffer and
 * separate blobs. FromDescriptors and ReadBinaryData take the way back from the engine's and the
 * stored form. The last test sends a packed set through a real INSERT and reads the row again.
 * Parsing has to come before values are set by name, and every parameter needs a type before it
 * can be packed.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <cstring>
#include <functional>
#include <string>

#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXParams.h"
#include "tableengine/sql/tests/SqlTestSupport.h"
#include "tableengine/storage/EngineTypes.h"

namespace qvt::test {
namespace {

// Positions, lines and columns count from 1. Position, Line and Column go into the parser and come
// back advanced, while StartLine and StartColumn tell where the statement itself began.
struct TScan {
  QString Statement;
  int Position = 1, Line = 1, Column = 1, StartLine = 0, StartColumn = 0;
};

// Runs one parse step. Feeding the returned position, line and column into the next call walks
// through a script statement by statement.
TScan Scan(TLORNEXParams& params, const QString& text, int position = 1, int line = 1, int column = 1) {
  TScan scan;
  scan.Position = position;
  scan.Line = line;
  scan.Column = column;
  scan.Statement = params.ParseStatement(text, scan.Position, scan.Line, scan.Column, scan.StartLine,
                                         scan.StartColumn, true);
  return scan;
}

TEST(SqlParams, ReferencesBecomePositionalAndShareOneValueByName) {
  TLORNEXParams params;
  const TScan scan = Scan(params, "SELECT * FROM t WHERE a = :Name OR b = :name OR c = ':no' OR d = :\"two words\" "
                                  "OR e = :[b r] OR f = [x:y]");
  EXPECT_EQ(scan.Statement, "SELECT * FROM t WHERE a = ? OR b = ? OR c = ':no' OR d = ? OR e = ? OR f = [x:y]");
  // Each reference gets an entry of its own, in the order of the question marks, so :Name and
  // :name are two items. The colons in the string ':no' and in the bracketed name [x:y] create
  // none.
  ASSERT_EQ(params.Count(), 4);
  EXPECT_EQ(params.Item(0).Name, "Name");
  EXPECT_EQ(params.Item(1).Name, "name");
  EXPECT_EQ(params.Item(2).Name, "two words");
  EXPECT_EQ(params.Item(3).Name, "b r");
  // Setting one of two entries whose names differ only in case sets both, type included.
  params.Item(1).SetAsInteger(42);
  EXPECT_EQ(params.Item(0).Value().toInt(), 42);
  EXPECT_EQ(params.Item(0).DataType(), ftInteger);
  // The other two also need values, since an entry without a type cannot be packed.
  params.Item(2).SetAsString("x");
  params.Item(3).SetAsString("y");
  const TEngineParams form = params.ToDescriptors();
  ASSERT_EQ(form.Descriptors.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    const TFieldDescriptor& d = form.Descriptors[static_cast<std::size_t>(i)];
    EXPECT_EQ(d.DataType(), dtInteger);
    // A slot starts with a flag byte, 1 for a value and 0 for null, and the value follows at
    // offset + 1.
    EXPECT_EQ(form.Buffer[d.Offset()], 1);
    EXPECT_EQ(ReadUInt32LE(form.Buffer.data() + d.Offset() + 1), 42u);
  }
  EXPECT_THROW(params.ParamByName("nothere"), EDatabaseError);
}

TEST(SqlParams, ScriptsSplitAtSemicolonsWithCommentsAndLineCounts) {
  TLORNEXParams params;
  const QString script = "SELECT 1; -- after\nSELECT /* a\nb */ :p\r\nFROM t";
  TScan first = Scan(params, script);
  EXPECT_EQ(first.Statement, "SELECT 1 -- after\n") << first.Statement.toStdString();
  EXPECT_EQ(first.Line, 2);
  EXPECT_EQ(first.Column, 1);
  TScan second = Scan(params, script, first.Position, first.Line, first.Column);
  EXPECT_EQ(second.StartLine, 2);
  EXPECT_EQ(second.Statement, "SELECT /**/ ?\r\nFROM t");
  EXPECT_EQ(second.Line, 4);
  EXPECT_EQ(second.Column, 7);
  EXPECT_EQ(params.Count(), 1);
  // At the end the position is one past the last character, counted from 1.
  EXPECT_EQ(second.Position, static_cast<int>(script.size()) + 1);

  // Statements sharing a line start at their own columns; line breaks in
  // strings and bracketed names count.
  const QString line = "SELECT 1; SELECT 22; SELECT 'a\nb', [c\r\nd] FROM t";
  TScan a = Scan(params, line);
  TScan b = Scan(params, line, a.Position, a.Line, a.Column);
  TScan c = Scan(params, line, b.Position, b.Line, b.Column);
  // "SELECT 1;" fills columns 1 to 9 and the blank after it is skipped, so the second statement
  // starts at 11. "SELECT 22;" ends at column 20, which puts the third at 22.
  EXPECT_EQ(b.StartColumn, 11);
  EXPECT_EQ(c.StartLine, 1);
  EXPECT_EQ(c.StartColumn, 22);
  EXPECT_EQ(c.Line, 3);
  // The last line is "d] FROM t", nine characters long, so the scan ends at column 10.
  EXPECT_EQ(c.Column, 10);
}

// The limit is 512 characters: 512 still go as a string, 513 become a memo. Text of blanks alone
// counts as null, and trailing blanks are cut from other text.
TEST(SqlParams, LongTextsTravelAsMemosAndBlankTextsAsNull) {
  TLORNEXParams params;
  params.Add("a").SetAsString(QString(512, 'x'));
  params.Add("b").SetAsString(QString(513, 'y'));
  params.Add("c").SetAsString("   ");
  params.Add("d").SetAsString("kept  ");
  const TEngineParams form = params.ToDescriptors();
  EXPECT_EQ(form.Descriptors[0].DataType(), dtString);
  EXPECT_EQ(form.Descriptors[1].DataType(), dtBlob);
  EXPECT_EQ(form.Descriptors[1].SubType(), stMemo);
  const std::uint8_t* slot = form.Buffer.data() + form.Descriptors[1].Offset();
  // For a memo, the slot holds the length after the flag byte, and the content is kept in Blobs.
  EXPECT_EQ(ReadUInt32LE(slot + 1), 513u);
  ASSERT_EQ(form.Blobs.size(), 1u);
  EXPECT_EQ(form.Buffer[form.Descriptors[2].Offset()], 0);
  EXPECT_EQ(form.Buffer[form.Descriptors[3].Offset()], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(form.Buffer.data() + form.Descriptors[3].Offset() + 1), "kept");

  // Read back: the memo comes as a BLOB parameter, the others by their types.
  TLORNEXParams back;
  back.FromDescriptors(4, form.Descriptors.data(), form.Buffer.data());
  EXPECT_EQ(back.Item(0).DataType(), ftString);
  EXPECT_EQ(back.Item(0).Value().toString(), QString(512, 'x'));
  // The memo subtype is not restored on the way back, so the value is compared as bytes.
  EXPECT_EQ(back.Item(1).DataType(), ftBlob);
  EXPECT_EQ(back.Item(1).Value().toByteArray(), QByteArray(513, 'y'));
  EXPECT_TRUE(back.Item(2).IsNull());

  // A parameter that never got a value has no type, and packing it is an error, not a null.
  TLORNEXParams untyped;
  untyped.Add("u");
  EXPECT_THROW(untyped.ToDescriptors(), EDatabaseError);
}

TEST(SqlParams, TypedValuesSurviveTheEngineForm) {
  struct TCase {
    const char* name;
    std::function<void(TLORNEXParam&)> set;
    TFieldType type;
    QVariant expected;
  };
  const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 45, 7, 250));
  // The values sit near limits: 65000 fits a 16-bit word only if unsigned, 1LL << 40 exceeds 32
  // bits, 12.34567 is rounded to currency's four decimals, and the BLOB starts with a zero byte
  // that must not end it early.
  const TCase cases[] = {
      {"small integer", [](TLORNEXParam& p) { p.SetAsSmallInt(-3); }, ftSmallint, -3},
      {"word", [](TLORNEXParam& p) { p.SetAsWord(65000); }, ftWord, 65000},
      {"integer", [](TLORNEXParam& p) { p.SetAsInteger(-70000); }, ftInteger, -70000},
      {"64-bit integer", [](TLORNEXParam& p) { p.SetAsLargeInt(1LL << 40); }, ftLargeint, 1LL << 40},
      {"float", [](TLORNEXParam& p) { p.SetAsFloat(2.5); }, ftFloat, 2.5},
      {"currency", [](TLORNEXParam& p) { p.SetAsCurrency(12.34567); }, ftCurrency, 12.3457},
      {"BCD", [](TLORNEXParam& p) { p.SetAsBCD(-7.25); }, ftBCD, -7.25},
      {"boolean", [](TLORNEXParam& p) { p.SetAsBoolean(true); }, ftBoolean, true},
      {"date", [](TLORNEXParam& p) { p.SetAsDate(QDate(1899, 12, 30)); }, ftDate, QDate(1899, 12, 30)},
      {"time", [](TLORNEXParam& p) { p.SetAsTime(QTime(23, 59, 59, 999)); }, ftTime, QTime(23, 59, 59, 999)},
      {"date-time", [&](TLORNEXParam& p) { p.SetAsDateTime(stamp); }, ftDateTime, stamp},
      {"memo", [](TLORNEXParam& p) { p.SetAsMemo("m"); }, ftBlob, QByteArray("m")},
      {"BLOB", [](TLORNEXParam& p) { p.SetAsBlob(QByteArray("\0\1", 2)); }, ftBlob, QByteArray("\0\1", 2)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLORNEXParams params;
    c.set(params.Add("v"));
    const TEngineParams form = params.ToDescriptors();
    TLORNEXParams back;
    back.FromDescriptors(1, form.Descriptors.data(), form.Buffer.data());
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Item(0).DataType(), c.type);
    const QVariant value = back.Item(0).Value();
    // Floating-point values are compared with tolerance and bytes as bytes. The rest is compared
    // as text, so the integer width inside the variant does not matter.
    if (c.expected.typeId() == QMetaType::Double)
      EXPECT_DOUBLE_EQ(value.toDouble(), c.expected.toDouble());
    else if (c.expected.typeId() == QMetaType::QByteArray)
      EXPECT_EQ(value.toByteArray(), c.expected.toByteArray());
    else
      EXPECT_EQ(value.toString(), c.expected.toString());
  }
}

TEST(SqlParams, StoredFormIsReadAndCheckedAgainstItsLength) {
  QByteArray image;
  auto u32 = [&](std::uint32_t v) {
    char b[4];
    WriteUInt32LE(b, v);
    image.append(b, 4);
  };
  // The image is a count of 1, the name's length and text, a type byte, the value's length and
  // value, and then two flag bytes. Lengths and counts are 32-bit little-endian.
  u32(1);
  u32(2);
  image.append("id");
  image.append(static_cast<char>(ftInteger));
  u32(4);
  u32(77);
  image.append('\0');  // not null
  image.append('\1');  // bound
  TLORNEXParams params;
  params.ReadBinaryData(image);
  ASSERT_EQ(params.Count(), 1);
  EXPECT_EQ(params.Item(0).Value().toInt(), 77);
  EXPECT_TRUE(params.Item(0).Bound);
  // Cutting three bytes removes both flags and the last byte of the value, so the reader must
  // notice the end instead of reading past it.
  EXPECT_THROW(params.ReadBinaryData(image.left(image.size() - 3)), EDatabaseError);
}

// Named parameters reach a statement through the engine form.
class SqlParamsStatementTest : public SqlTest {};

TEST_F(SqlParamsStatementTest, NamedValuesReachTheStatement) {
  TTableSpec spec;
  // The fields are addressed by number below: x is 1 and note is 2.
  spec.Fields = Numbered({Field("x", dtInteger), Field("note", dtBlob, 0, stMemo)});
  Create("n", spec);
  TLORNEXParams params;
  int position = 1, line = 1, column = 1, startLine = 0, startColumn = 0;
  const QString sql = params.ParseStatement("INSERT INTO n VALUES (:x, :note)", position, line, column, startLine,
                                            startColumn, true);
  params.ParamByName("x").SetAsInteger(5);
  params.ParamByName("note").SetAsString(QString(600, 'm'));
  TQueryStatement& insert = NewStatement();
  insert.Prepare(sql.toStdString());
  // Execute gets raw pointers into form, so form has to stay alive and unchanged until the call
  // returns.
  TEngineParams form = params.ToDescriptors();
  TDataCursor* result = nullptr;
  std::string plan;
  insert.Execute(result, static_cast<std::uint16_t>(params.Count()), plan, false, form.Buffer.data(),
                 static_cast<std::uint32_t>(form.Buffer.size()), form.Descriptors.data());
  EXPECT_EQ(insert.RowsAffected, 1);
  TDataCursor* cursor = Open("n");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 5);
  // 600 characters are over the string limit, so the note went in as a memo, and opening the BLOB
  // reports its full length.
  EXPECT_EQ(cursor->OpenBlob(2, record.data(), false, TDataCursor::kBlobRead), 600u);
  // The BLOB is released through the cursor that opened it, so this comes before the cursor is
  // deleted.
  cursor->FreeBlob(2, record.data());
  delete cursor;
}

}  // namespace
}  // namespace qvt::test
