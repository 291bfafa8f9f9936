/*
 * Table-driven checks of field and index definitions and of their mapping to the engine's type
 * codes. The definitions live inside their collections, and Add returns a reference that the tests
 * keep and later compare by address, so a lookup has to yield the very same object. Failures are
 * read as message text through DatabaseErrorOf, which makes the exact wording part of what is
 * checked. Field types are followed in both directions: from a stored descriptor to a field type,
 * and from a field type to an engine type and back.
 */
#include <gtest/gtest.h>

#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXIndexDefs.h"
#include "tableengine/sql/tests/ComponentTestSupport.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FieldDescriptor.h"

namespace qvt::test {
namespace {

const QString kInvalidSize = QStringLiteral("Invalid field size");

// Walks one definition per type through its default size, the sizes it takes and the sizes it
// refuses. Strings and byte types stop at 512, ftBCD stops at 32, and the types whose default is 0
// have an empty allowed list because they carry no size of their own.
TEST(FieldDefinitions, SizesAreCheckedForEveryType) {
  struct Case {
    TFieldType type;
    int defaultSize;
    std::vector<int> allowed;
    std::vector<int> refused;
  };
  const Case cases[] = {
      {ftString, 20, {1, 80, 512}, {513, 600, -1}},
      {ftFixedChar, 20, {1, 512}, {513}},
      {ftWideString, 20, {1, 512}, {513}},
      {ftBytes, 16, {1, 512}, {513}},
      {ftVarBytes, 16, {1, 512}, {513}},
      {ftGuid, 38, {38, 1}, {513}},
      {ftBCD, 4, {1, 32}, {33, -1}},
      {ftSmallint, 0, {}, {1, 2}},
      {ftInteger, 0, {}, {4}},
      {ftWord, 0, {}, {2}},
      {ftBoolean, 0, {}, {1}},
      {ftFloat, 0, {}, {8}},
      {ftCurrency, 0, {}, {8}},
      {ftDate, 0, {}, {4}},
      {ftTime, 0, {}, {4}},
      {ftDateTime, 0, {}, {8}},
      {ftAutoInc, 0, {}, {4}},
      {ftBlob, 0, {}, {1}},
      {ftMemo, 0, {}, {1}},
      {ftGraphic, 0, {}, {1}},
      {ftLargeint, 0, {}, {8}},
  };
  for (const Case& k : cases) {
    TLORNEXFieldDefs defs;
    // Added as ftUnknown so that the size seen next can only come from SetDataType.
    TLORNEXFieldDef& def = defs.Add(QStringLiteral("F"), ftUnknown);
    def.SetDataType(k.type);
    EXPECT_EQ(def.Size(), k.defaultSize) << k.type;
    def.SetSize(0);  // 0 is never checked
    for (int size : k.allowed) {
      def.SetSize(size);
      EXPECT_EQ(def.Size(), size) << k.type;
    }
    for (int size : k.refused) {
      // A refused size must leave the old one in place. For ftString the last accepted size is
      // 512, so after 513, 600 and -1 the definition still reports 512.
      const int before = def.Size();
      EXPECT_EQ(DatabaseErrorOf([&] { def.SetSize(size); }), kInvalidSize) << k.type << " " << size;
      EXPECT_EQ(def.Size(), before) << k.type;
      // The free function has to give the same verdict as the setter, without a definition at
      // hand.
      EXPECT_EQ(DatabaseErrorOf([&] { CheckFieldDefSize(k.type, size); }), kInvalidSize);
    }
  }
}

TEST(FieldDefinitions, SettingTheTypeSetsItsDefaultSize) {
  TLORNEXFieldDefs defs;
  TLORNEXFieldDef& def = defs.Add(QStringLiteral("Name"), ftInteger);
  def.SetDataType(ftString);
  EXPECT_EQ(def.Size(), 20);
  def.SetSize(80);
  EXPECT_EQ(def.Size(), 80);
  // The type is changed back to show that the limits follow the current type: 80 was fine for
  // ftString, yet 4 is refused for ftInteger, even though it is a plausible byte width for an
  // integer.
  def.SetDataType(ftInteger);
  EXPECT_EQ(DatabaseErrorOf([&] { def.SetSize(4); }), kInvalidSize);
}

// Values passed to Add must come back unchanged, and a call that fails must leave the collection
// as it was.
TEST(FieldDefinitions, AddKeepsEveryValueAndRefusesBadOnes) {
  TLORNEXFieldDefs defs;
  TLORNEXFieldDef& email = defs.Add(QStringLiteral("Email"), ftString, 80, true, QStringLiteral("'x'"),
                                    QStringLiteral("'a'"), QStringLiteral("'z'"), QStringLiteral("Address"),
                                    fcLowerCase, 0);
  // Add leaves the field number at 0, while Insert below stores the number it is given, 7,
  // although the collection then holds just two definitions.
  EXPECT_EQ(email.FieldNo(), 0);
  EXPECT_TRUE(email.Attributes() & faRequired);
  EXPECT_EQ(email.DefaultValue(), "'x'");
  EXPECT_EQ(email.MaxValue(), "'z'");
  EXPECT_EQ(email.CharCase(), fcLowerCase);
  EXPECT_EQ(defs.Insert(7, QStringLiteral("Notes"), ftMemo, 0, false, {}, {}, {}, {}, fcNoChange, 6).FieldNo(), 7);
  EXPECT_EQ(DatabaseErrorOf([&] { defs.Add(QString(), ftString); }), "Field name missing");
  EXPECT_EQ(DatabaseErrorOf([&] { defs.Add(QStringLiteral("Bad"), ftString, 600); }), kInvalidSize);
  // The two refused calls, one for the empty name and one for size 600, left nothing behind, so
  // Email and Notes are still the whole collection.
  EXPECT_EQ(defs.Count(), 2);
  // Names are matched without regard to case. Comparing addresses also shows that the reference
  // from the first Add still points at the stored definition after later insertions.
  EXPECT_EQ(&defs.Find(QStringLiteral("email")), &email);
  EXPECT_EQ(DatabaseErrorOf([&] { defs.Find(QStringLiteral("Phone")); }), "Field 'Phone' not found");
}

// A plain TFieldDef has no room for the engine's extra members, so what Assign overwrites depends
// on the kind of its source.
TEST(FieldDefinitions, AssignmentCopiesEngineMembersOnlyBetweenEngineDefinitions) {
  TLORNEXFieldDefs defs;
  TLORNEXFieldDef& source = defs.Add(QStringLiteral("Amount"), ftBCD, 2, true, QStringLiteral("0"));
  TLORNEXFieldDef& target = defs.Add(QStringLiteral("Other"), ftString);
  target.SetDescription(QStringLiteral("kept"));
  TFieldDef platform;
  source.AssignTo(platform);
  EXPECT_EQ(platform.Name, "Amount");
  EXPECT_EQ(platform.DataType, ftBCD);
  EXPECT_EQ(platform.Size, 2);
  EXPECT_TRUE(platform.Required());
  // Coming from the framework definition, the name is replaced but the description stays "kept",
  // since the source has none to offer.
  target.Assign(platform);
  EXPECT_EQ(target.Name(), "Amount");
  EXPECT_EQ(target.Description(), "kept");
  // Coming from an engine definition, everything is taken over, empty values included: the source
  // has no description, so "kept" is lost.
  target.Assign(source);
  EXPECT_EQ(target.DefaultValue(), "0");
  EXPECT_EQ(target.Description(), "");
}

TEST(FieldDefinitions, DescriptorsDecodeToFieldTypes) {
  struct Case {
    std::uint8_t type, subType;
    std::uint16_t length;
    std::uint8_t scale;
    TFieldType expected;
    int size;
  };
  // The size is taken from the length for string and byte types and from the scale for dtBCD,
  // whose row has length 0 and scale 3 and gives 3. The subtype picks the variant, as with
  // dtInteger plus stAutoInc. Codes without a field type, such as 14 and 30, give ftUnknown and
  // raise no error.
  const Case cases[] = {
      {dtString, 0, 40, 0, ftString, 40},        {dtString, stFixedChar, 5, 0, ftFixedChar, 5},
      {dtString, stWideChar, 9, 0, ftWideString, 9}, {dtString, stGuid, 38, 0, ftGuid, 38},
      {dtDate, 0, 0, 0, ftDate, 0},              {dtBlob, 0, 0, 0, ftBlob, 0},
      {dtBlob, stMemo, 0, 0, ftMemo, 0},         {dtBlob, 24, 0, 0, ftMemo, 0},
      {dtBlob, stGraphic, 0, 0, ftGraphic, 0},   {dtBoolean, 0, 0, 0, ftBoolean, 0},
      {dtSmallInt, 0, 0, 0, ftSmallint, 0},      {dtInteger, 0, 0, 0, ftInteger, 0},
      {dtInteger, stAutoInc, 0, 0, ftAutoInc, 0}, {dtFloat, 0, 0, 0, ftFloat, 0},
      {dtFloat, stCurrency, 0, 0, ftCurrency, 0}, {dtBCD, 0, 0, 3, ftBCD, 3},
      {dtBytes, 0, 12, 0, ftBytes, 12},          {dtTime, 0, 0, 0, ftTime, 0},
      {dtTimestamp, 0, 0, 0, ftDateTime, 0},     {dtWord, 0, 0, 0, ftWord, 0},
      {13, 0, 0, 0, ftInteger, 0},               {dtVarBytes, 0, 7, 0, ftVarBytes, 7},
      {dtLargeInt, 0, 0, 0, ftLargeint, 0},      {19, 0, 0, 0, ftLargeint, 0},
      {14, 0, 0, 0, ftUnknown, 0},               {30, 0, 0, 0, ftUnknown, 0},
  };
  for (const Case& k : cases) {
    TFieldDescriptor d;
    d.SetFieldNumber(3);
    d.SetName("Field");
    d.SetDataType(k.type);
    d.SetSubType(k.subType);
    d.SetLength(k.length);
    d.SetScale(k.scale);
    d.SetRequired(true);
    d.SetCharCase(fcUpperCase);
    d.SetCompression(5);
    d.SetDescription("text");
    const TDecodedFieldDescriptor decoded = DecodeFieldDescriptor(d);
    // The codes are 8-bit integers, which a stream would print as characters, hence the casts to
    // int.
    EXPECT_EQ(decoded.DataType, k.expected) << int(k.type) << "/" << int(k.subType);
    EXPECT_EQ(decoded.Size, k.size) << int(k.type);
    EXPECT_EQ(decoded.FieldNo, 3);
    EXPECT_TRUE(decoded.Required);
    EXPECT_EQ(decoded.CharCase, fcUpperCase);
    EXPECT_EQ(decoded.Compression, 5);
    EXPECT_EQ(decoded.Description, "text");
  }
}

// The round trip compares engine types, not field types: ftMemo and ftFmtMemo both map to subtype
// stMemo, so the type that comes back may differ from the one that went in. The loop counts
// through the enumeration and therefore depends on its order.
TEST(FieldDefinitions, FieldTypesMapToEngineTypesAndBack) {
  for (int t = ftUnknown; t <= ftOraInterval; ++t) {
    const auto type = static_cast<TFieldType>(t);
    const TEngineTypeMapping m = EngineTypeOfFieldType(type);
    EXPECT_EQ(m.DefaultSize, DefaultFieldSize(type));
    // Type 0 stands for no engine type, as ftVariant shows below, so there is nothing to map back.
    if (m.Type == 0 || m.Type > 19) continue;
    const TFieldType back = FieldTypeOfEngineType(m.Type, m.SubType);
    if (back == ftUnknown) continue;  // the cursor type (17) has no way back
    // Several framework types share one engine type; the way back gives the first of them.
    EXPECT_EQ(EngineTypeOfFieldType(back).Type, m.Type) << t;
    EXPECT_EQ(EngineTypeOfFieldType(back).SubType, m.SubType) << t;
  }
  EXPECT_EQ(EngineTypeOfFieldType(ftCurrency).SubType, stCurrency);
  EXPECT_EQ(EngineTypeOfFieldType(ftFmtMemo).SubType, stMemo);
  EXPECT_EQ(EngineTypeOfFieldType(ftVariant).Type, 0);
}

TEST(IndexDefinitions, DescendingFieldsAddTheDescendingOption) {
  TLORNEXIndexDefs defs;
  TLORNEXIndexDef& byName = defs.Add(QStringLiteral("ByName"), QStringLiteral("LastName;FirstName"), ixUnique,
                                     QStringLiteral("LastName"));
  // ixDescending was not passed to Add; it follows from the list of descending fields being
  // non-empty.
  EXPECT_TRUE(byName.Options() & ixDescending);
  EXPECT_TRUE(byName.Options() & ixUnique);
  TLORNEXIndexDef& ab = defs.Add(QStringLiteral("AB"), QStringLiteral("A;B"), 0);
  ab.SetOptions(ixDescending);
  // Setting ixDescending with no descending fields named makes the whole field list descending,
  // here "A;B".
  EXPECT_EQ(ab.DescFields(), "A;B");
  // An index is built on an expression or on fields, not both: choosing ixExpression empties the
  // field list, and setting fields clears ixExpression again.
  ab.SetOptions(ixExpression);
  EXPECT_EQ(ab.Fields(), "");
  ab.SetFields(QStringLiteral("C"));
  EXPECT_FALSE(ab.Options() & ixExpression);
  EXPECT_EQ(ab.Fields(), "C");
  // Uniqueness ignores case, so "byname" collides with "ByName"; the message quotes the name as
  // the caller wrote it.
  EXPECT_EQ(DatabaseErrorOf([&] { defs.Add(QStringLiteral("byname"), QStringLiteral("X"), 0); }),
            "Duplicate index name 'byname'");
  EXPECT_EQ(DatabaseErrorOf([&] { defs.Find(QStringLiteral("Nope")); }), "Index 'Nope' not found");
  // The primary index may have an empty name, so the display name supplies a readable label for
  // it.
  TLORNEXIndexDef& primary = defs.Add(QString(), QStringLiteral("ID"), ixPrimary);
  EXPECT_EQ(primary.DisplayName(), "<Primary>");
  EXPECT_EQ(byName.DisplayName(), "ByName");
}

TEST(IndexDefinitions, AnIndexIsFoundForAFieldList) {
  TLORNEXIndexDefs defs;
  defs.Add(QStringLiteral("Desc"), QStringLiteral("Email"), ixDescending);
  defs.Add(QStringLiteral("X"), QStringLiteral("EmailX"), 0);
  TLORNEXIndexDef& pair = defs.Add(QStringLiteral("Pair"), QStringLiteral("Email;Domain"), 0);
  TLORNEXIndexDef& nocase = defs.Add(QStringLiteral("NoCase"), QStringLiteral("Email;Name"), ixCaseInsensitive);
  // Desc is passed over because it is descending, and X because EmailX is a different field. Pair
  // matches through its first field, and the case of the search text does not matter.
  EXPECT_EQ(defs.GetIndexForFields(QStringLiteral("email"), false), &pair);
  EXPECT_EQ(defs.GetIndexForFields(QStringLiteral("Email"), true), &nocase);
  // Matching works on whole field names: "Emai" begins the text "Email" but names no indexed
  // field.
  EXPECT_EQ(defs.GetIndexForFields(QStringLiteral("Emai"), false), nullptr);
  TLORNEXIndexDef& exact = defs.Add(QStringLiteral("Exact"), QStringLiteral("Email"), 0);
  // An index on exactly the wanted fields beats one that merely starts with them, even when it was
  // added later; before this Add the same search gave Pair.
  EXPECT_EQ(defs.GetIndexForFields(QStringLiteral("Email"), false), &exact);
  EXPECT_EQ(&defs.FindIndexForFields(QStringLiteral("EmailX")), &defs.Find(QStringLiteral("X")));
  EXPECT_EQ(DatabaseErrorOf([&] { defs.FindIndexForFields(QStringLiteral("Phone")); }),
            "No index for fields 'Phone'");
}

TEST(IndexDefinitions, AssignmentFromTheFrameworkResetsCompression) {
  TLORNEXIndexDefs defs;
  TLORNEXIndexDef& source = defs.Add(QStringLiteral("S"), QStringLiteral("A"), ixUnique, {}, icFull);
  TLORNEXIndexDef& target = defs.Add(QStringLiteral("T"), QStringLiteral("B"), 0, {}, icTrailingByte);
  TIndexDef platform;
  source.AssignTo(platform);
  EXPECT_EQ(platform.Fields, "A");
  // TIndexDef carries no compression, so the target's icTrailingByte is reset to icNone instead of
  // being kept. Assigning from an engine definition brings icFull across.
  target.Assign(platform);
  EXPECT_EQ(target.Compression(), icNone);
  EXPECT_EQ(target.Options(), ixUnique);
  target.Assign(source);
  EXPECT_EQ(target.Compression(), icFull);
}

}  // namespace
}  // namespace qvt::test
