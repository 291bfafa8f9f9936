/*
 * Feeds table definitions to CheckTableDefinition and compares the error code, where 0 means
 * accepted. Check does this on a fresh closed cursor, so no table is written. The check also
 * completes the definition it is given, and several tests read offsets, key sizes and trimmed
 * names back from the same spec afterwards. The last two tests call static helpers of the cursor
 * directly and need no table.
 */
#include "tableengine/cursor/tests/CursorTestSupport.h"

using namespace qvt::test;

namespace {

// Runs the whole definition check on a closed cursor of table "t".
class DefinitionCheckTest : public CursorTest {
protected:
  // Takes the spec by reference because the check fills it in: callers read names, offsets and key
  // sizes from it after a result of 0. The cursor is deleted on the failing path too, since CodeOf
  // turns the exception into a number.
  std::uint16_t Check(TTableSpec& spec, std::uint32_t pageSize = 4096) {
    TDataCursor* cursor = NewCursor("t");
    const std::uint16_t code = CodeOf([&] {
      cursor->CheckTableDefinition(spec.Values.Locale, spec.Values.Encrypted, false, spec.Indexes,
                                   spec.SecondaryCount, spec.Fields, 512, pageSize, spec.Values.Password);
    });
    delete cursor;
    return code;
  }
};

}  // namespace

TEST_F(DefinitionCheckTest, DefaultPrimaryIndexIsUniqueOnRecordID) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  ASSERT_EQ(Check(spec), 0);
  const TIndexDescriptor& primary = spec.Indexes[0];
  // Key field -1 stands for RecordID, which has no number among the declared fields. The key is
  // one leading byte and four bytes of integer, 5 in all.
  EXPECT_EQ(primary.KeyField(1), -1);
  EXPECT_EQ(primary.KeySize(), 5);
  EXPECT_TRUE(primary.Unique());
  EXPECT_EQ(spec.Indexes[31].Name(), "Sys Text");
  EXPECT_EQ(spec.Indexes[31].KeySize(), 68);
  EXPECT_EQ(spec.Indexes[31].Compression(), 3);
}

TEST_F(DefinitionCheckTest, FieldNamesAreTrimmedCutAndChecked) {
  // Reserved names are refused whatever their case, as are a leading digit and a name of blanks. A
  // leading underscore passes, and a name of 70 characters is shortened rather than refused.
  struct TCase {
    std::string name;
    std::uint16_t code;
  } cases[] = {{"recordid", 10038}, {"RECORDHASH", 10038}, {"1abc", 10038}, {"   ", 10038},
               {"  Good  ", 0},     {std::string(70, 'x'), 0},     {"_under", 0}};
  for (const TCase& c : cases) {
    TTableSpec spec;
    spec.Fields = Numbered({Field(c.name, dtInteger)});
    EXPECT_EQ(Check(spec), c.code) << c.name;
    if (c.code == 0) {
      EXPECT_LE(spec.Fields[0].Name().size(), 60u);
    }
  }
  TTableSpec twice;
  // The names differ in case alone, which still makes them duplicates.
  twice.Fields = Numbered({Field("Same", dtInteger), Field("SAME", dtInteger)});
  EXPECT_EQ(Check(twice), 10038);
}

TEST_F(DefinitionCheckTest, DeclaredSizesAndOtherFieldLimits) {
  // The limit of 512 counts bytes, not characters: 256 wide characters take 512 bytes and pass,
  // while 257 would take 514.
  struct TCase {
    TFieldDescriptor field;
    std::uint16_t code;
  } cases[] = {{Field("S", dtString, 512), 0},
               {Field("S", dtString, 513), 10000},
               {Field("S", dtString, 0), 10000},
               {Field("W", dtString, 256, stWideChar), 0},
               {Field("W", dtString, 257, stWideChar), 10000},
               {Field("B", dtBytes, 512), 0},
               {Field("V", dtVarBytes, 513), 10000},
               {Field("T", 0), 10000}};
  for (const TCase& c : cases) {
    TTableSpec spec;
    spec.Fields = Numbered({c.field});
    EXPECT_EQ(Check(spec), c.code) << c.field.Name() << " " << c.field.Length();
  }
  TTableSpec compressed;
  compressed.Fields = Numbered({Field("I", dtInteger)});
  // Compression is refused on a field that is no BLOB.
  compressed.Fields[0].SetCompression(1);
  EXPECT_EQ(Check(compressed), 10000);
  TTableSpec sameNumber;
  // Built without Numbered, so that both fields can be given number 1.
  sameNumber.Fields = {Field("A", dtInteger), Field("B", dtInteger)};
  sameNumber.Fields[0].SetFieldNumber(1);
  sameNumber.Fields[1].SetFieldNumber(1);
  EXPECT_EQ(Check(sameNumber), 10000);
}

TEST_F(DefinitionCheckTest, ConstantsMustFitTheType) {
  // A default is parsed as its field's type: 30 February does not exist, 29 February does in the
  // leap year 2024, and 40000 exceeds the 32767 a small integer holds.
  struct TCase {
    std::uint8_t type;
    std::string text;
    std::uint16_t code;
  } cases[] = {{dtInteger, "12", 0},          {dtInteger, "x", 10006},      {dtDate, "CURRENT_DATE", 0},
               {dtDate, "2024-02-30", 10006}, {dtDate, "2024-02-29", 0},   {dtBoolean, "TRUE", 0},
               {dtBoolean, "yes", 10006},     {dtTimestamp, "CURRENT_TIME", 0}, {dtTime, "08:00:00", 0},
               {dtFloat, "1.5", 0},           {dtSmallInt, "40000", 10006}, {dtBlob, "x", 10006}};
  for (const TCase& c : cases) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("F", c.type)});
    spec.Fields[0].SetDefaultValue(c.text);
    EXPECT_EQ(Check(spec), c.code) << int(c.type) << " " << c.text;
  }
}

TEST_F(DefinitionCheckTest, OffsetsAndKeyLengths) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("I", dtInteger), Field("S", dtString, 10), Field("D", dtBCD)});
  spec.Add(Index("ByI", {1}));
  spec.Add(Index("ByIS", {1, 2}, true));
  spec.Add(Index("ByD", {3}));
  ASSERT_EQ(Check(spec), 0);
  // Fields follow one another with a leading byte each: the integer takes 1 + 4 bytes, from 25 to
  // 30, and the string 1 + 11, from 30 to 42.
  EXPECT_EQ(spec.Fields[0].Offset(), 25);
  EXPECT_EQ(spec.Fields[1].Offset(), 30);
  EXPECT_EQ(spec.Fields[2].Offset(), 42);
  // A key that is not unique ends in four more bytes. ByIS is unique and goes without them: 5 for
  // the integer and 12 for the string make 17.
  EXPECT_EQ(spec.Indexes[1].KeySize(), 4 + 1 + 4);
  EXPECT_EQ(spec.Indexes[2].KeySize(), 5 + 12);
  EXPECT_EQ(spec.Indexes[3].KeySize(), 9 + 4);  // a BCD value takes 8 bytes in a key
}

TEST_F(DefinitionCheckTest, KeyMustFitThreeTimesInAPage) {
  // (1024 - 13) / 3 = 337: a string of 335 characters gives 336 + 1 bytes.
  for (const auto& [length, code] : {std::pair<int, std::uint16_t>{335, 0}, {336, 10026}}) {
    // With 336 characters the key needs 338 bytes, one more than the 337 allowed.
    TTableSpec spec;
    spec.Fields = Numbered({Field("S", dtString, static_cast<std::uint16_t>(length))});
    spec.Add(Index("ByS", {1}));
    EXPECT_EQ(Check(spec, 1024), code) << length;
  }
}

TEST_F(DefinitionCheckTest, IndexErrors) {
  // Key field lists must name existing fields and have no zero before a used entry. The table has
  // three fields, so number 9 is unknown.
  struct TCase {
    std::string what;
    TIndexDescriptor index;
    std::uint16_t code;
  } cases[] = {{"unknown field", Index("X", {9}), 10023},
               {"gap", Index("X", {1, 0, 2}), 10023},
               {"BLOB field", Index("X", {3}), 12292},
               {"bad name", Index("9x", {1}), 10022}};
  for (const TCase& c : cases) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("I", dtInteger), Field("S", dtString, 5), Field("B", dtBlob, 0, stMemo)});
    spec.Add(c.index);
    EXPECT_EQ(Check(spec), c.code) << c.what;
  }
  TTableSpec twice;
  twice.Fields = Numbered({Field("I", dtInteger)});
  twice.Add(Index("Same", {1})).Add(Index("SAME", {1}));
  EXPECT_EQ(Check(twice), 10027);
}

TEST_F(DefinitionCheckTest, TextIndexTakesOnlyTextFields) {
  for (const auto& [number, code] : {std::pair<std::int16_t, std::uint16_t>{1, 12292}, {2, 0}, {3, 0}}) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("I", dtInteger), Field("S", dtString, 5), Field("M", dtBlob, 0, stMemo)});
    // Slot 31 holds the text index. The integer is refused there, the string and the memo are
    // accepted.
    spec.Indexes[31].SetKeyField(1, number);
    EXPECT_EQ(Check(spec), code) << number;
  }
}

TEST_F(DefinitionCheckTest, TableLimits) {
  // A table needs at least one field, and 1025 are too many.
  TTableSpec none;
  EXPECT_EQ(Check(none), 9492);
  TTableSpec many;
  for (int i = 0; i < 1025; ++i) many.Fields.push_back(Field(Named("F", i), dtInteger));
  many.Fields = Numbered(many.Fields);
  EXPECT_EQ(Check(many), 9492);
  // One valid field, so that the page size is the sole reason for a refusal. 1016 lies just below
  // the accepted 1024, 16392 just above 16384.
  TTableSpec spec;
  spec.Fields = Numbered({Field("I", dtInteger)});
  EXPECT_EQ(Check(spec, 1016), 9487);
  EXPECT_EQ(Check(spec, 16392), 9487);
  TTableSpec encrypted;
  encrypted.Fields = Numbered({Field("I", dtInteger)});
  encrypted.Values.Encrypted = true;
  encrypted.Values.Password = "  ";
  EXPECT_EQ(Check(encrypted), 10015);
  encrypted.Values.Password = std::string(129, 'p');
  EXPECT_EQ(Check(encrypted), 10015);
}

TEST_F(DefinitionCheckTest, DefaultIndexPageSizeFollowsTheLongestKey) {
  // The fields come here straight from their declaration, without a definition check first. The
  // last argument is the count of secondary indexes, so the size grows from 4096 to 8192 and 16384
  // as longer keys are added.
  TIndexDescriptors indexes{};
  std::vector<TFieldDescriptor> fields = Numbered({Field("S", dtString, 300), Field("L", dtString, 511)});
  EXPECT_EQ(TDataCursor::ComputeDefaultIndexPageSize(fields, indexes, 0), 4096u);
  indexes[1] = Index("ByS", {1}, true);
  EXPECT_EQ(TDataCursor::ComputeDefaultIndexPageSize(fields, indexes, 1), 8192u);
  indexes[2] = Index("ByL", {2}, true);
  EXPECT_EQ(TDataCursor::ComputeDefaultIndexPageSize(fields, indexes, 2), 16384u);
}

TEST(FieldDefinitionChanged, ComparesTheStoredForm) {
  TFieldDescriptor a = Field("A", dtInteger);
  a.SetFieldNumber(1);
  // Computed before the copy, so that both descriptors start with the same stored size.
  a.ComputeStoredSize();
  TFieldDescriptor b = a;
  EXPECT_FALSE(TDataCursor::FieldDefinitionChanged(a, b));
  b.SetDefaultValue("1");
  EXPECT_TRUE(TDataCursor::FieldDefinitionChanged(a, b));
  b = a;
  b.SetSubType(stAutoInc);
  EXPECT_TRUE(TDataCursor::FieldDefinitionChanged(a, b));
  b = a;
  // The name is no part of the comparison, so renaming alone leaves the definition unchanged.
  b.SetName("Renamed");
  EXPECT_FALSE(TDataCursor::FieldDefinitionChanged(a, b));
}
