#include <gtest/gtest.h>

#include <QDate>
#include <cstring>
#include <optional>

#include "tableengine/sql/LORNEXRecord.h"
#include "tableengine/sql/LORNEXRecordDataSet.h"
#include "tableengine/sql/tests/ComponentTestSupport.h"

namespace qvt::test {
namespace {

// A record dataset bound to two buffers of a cursor on People.
class RecordDataSet : public PeopleTest {
protected:
  void SetUp() override {
    PeopleTest::SetUp();
    fCurrent = fCursor->NewRecordBuffer();
    fOld = fCursor->NewRecordBuffer();
    SetInt(*fCursor, fCurrent, 1, 7);
    SetText(*fCursor, fCurrent, 2, "new");
    SetInt(*fCursor, fOld, 1, 7);
    SetText(*fCursor, fOld, 2, "old");
    fRecord.Bind(fCursor, 5, false, fOld.data(), fCurrent.data());
  }
  TLORNEXRecordDataSet& Set() { return fRecord.DataSet(); }

  std::vector<std::uint8_t> fCurrent, fOld;
  TLORNEXRecord fRecord;
};

TEST_F(RecordDataSet, ShowsExactlyOneRecord) {
  EXPECT_TRUE(Set().Active());
  EXPECT_EQ(Set().RecordCount(), 1);
  EXPECT_EQ(Set().RecNo(), 5);
  EXPECT_FALSE(Set().Eof());
  EXPECT_EQ(Set().FieldByName(QStringLiteral("ID"))->AsInteger(), 7);
  Set().Next();
  EXPECT_TRUE(Set().Eof());
  Set().Prior();
  EXPECT_FALSE(Set().Bof());
  Set().Prior();
  EXPECT_TRUE(Set().Bof());
  ASSERT_EQ(Set().FieldCount(), 3);
  EXPECT_EQ(Set().FieldDefs()[2].DataType, ftBCD);
  EXPECT_EQ(Set().FieldDefs()[2].Size, 2);
  EXPECT_TRUE(Set().IsIndexField(Set().FieldByName(QStringLiteral("ID"))) == false);
}

TEST_F(RecordDataSet, TheOldValueStateShowsTheOldBufferAndIgnoresWrites) {
  TField* name = Set().FieldByName(QStringLiteral("Name"));
  EXPECT_EQ(name->AsString(), "new");
  EXPECT_EQ(name->OldValue().toString(), "old");
  Set().Edit();
  Set().SetStateFieldValue(dsOldValue, name, QStringLiteral("changed"));
  EXPECT_EQ(GetText(*fCursor, fOld.data(), 2), "old");
  EXPECT_EQ(GetText(*fCursor, fCurrent.data(), 2), "new");
}

TEST_F(RecordDataSet, WritesReachTheBoundBufferOnlyWhileEditing) {
  TField* name = Set().FieldByName(QStringLiteral("Name"));
  EXPECT_EQ(DatabaseErrorOf([&] { name->SetAsString(QStringLiteral("browsing")); }),
            "Table is not in edit or insert mode");
  EXPECT_EQ(GetText(*fCursor, fCurrent.data(), 2), "new");
  fRecord.BeginEdit();
  EXPECT_TRUE(fRecord.IsEditing());
  name->SetAsString(QStringLiteral("edited"));
  EXPECT_EQ(GetText(*fCursor, fCurrent.data(), 2), "edited");
  EXPECT_TRUE(Set().Modified());
  fRecord.EndEdit();
  EXPECT_EQ(Set().State(), dsBrowse);
  EXPECT_EQ(GetText(*fCursor, fCurrent.data(), 2), "edited");
  fRecord.BeginEdit();
  fRecord.EndEdit();  // unmodified: cancelled, the values stay
  EXPECT_EQ(GetText(*fCursor, fCurrent.data(), 2), "edited");
  fRecord.BeginEdit();
  name->Clear();
  EXPECT_EQ(GetText(*fCursor, fCurrent.data(), 2), "<null>");
  EXPECT_TRUE(name->IsNull());
  EXPECT_EQ(DatabaseErrorOf([&] { Set().FieldByName(QStringLiteral("ID"))->SetAsString(QStringLiteral("x")); }),
            "Invalid value for field 'ID'");
}

TEST_F(RecordDataSet, ABcdValueLeavesZerosAfterItsDigits) {
  TField* amount = Set().FieldByName(QStringLiteral("Amount"));
  std::uint8_t native[kBcdSize];
  std::memset(native, 0xFF, sizeof native);
  ASSERT_TRUE(Set().DataConvertToNative(amount, 12.5, native));
  const TEngineBcd bcd = ReadBcd(native);
  EXPECT_EQ(BcdToCurrency(bcd), 125000);
  const int usedBytes = (bcd.Precision + 1) / 2;
  for (int i = 2 + usedBytes; i < kBcdSize; ++i) EXPECT_EQ(native[i], 0) << i;
  fRecord.BeginEdit();
  amount->SetAsFloat(12.5);
  EXPECT_DOUBLE_EQ(amount->AsFloat(), 12.5);
}

// SetAsInteger and SetAsString write the record bytes SetAsVariant writes
// for every field of the record, refuse what it refuses with its message,
// and a text too long for its field is cut as there.
TEST_F(RecordDataSet, DirectSettersStoreAsTheVariantSetterDoes) {
  struct Case {
    const char* field;
    std::optional<int> whole;
    QString text;
  };
  const Case cases[] = {
      {"ID", 42, {}},           {"ID", -2147483647 - 1, {}}, {"ID", std::nullopt, QStringLiteral("17")},
      {"ID", std::nullopt, QStringLiteral("x")},         {"Name", 12345, {}},
      {"Name", std::nullopt, QStringLiteral("Änne")},    {"Name", std::nullopt, QString()},
      {"Name", std::nullopt, QString(300, QChar('n'))},  {"Amount", 7, {}},
      {"Amount", std::nullopt, QStringLiteral("2.5")},   {"Amount", std::nullopt, QStringLiteral("x")},
  };
  fRecord.BeginEdit();
  for (const Case& c : cases) {
    TField* field = Set().FieldByName(QString::fromLatin1(c.field));
    const QVariant value = c.whole ? QVariant(*c.whole) : QVariant(c.text);
    SCOPED_TRACE(std::string(c.field) + " " + value.toString().toStdString());
    field->Clear();
    const QString variantError = DatabaseErrorOf([&] { field->SetAsVariant(value); });
    const std::vector<std::uint8_t> byVariant = fCurrent;
    field->Clear();
    const QString directError =
        DatabaseErrorOf([&] { c.whole ? field->SetAsInteger(*c.whole) : field->SetAsString(c.text); });
    EXPECT_EQ(directError, variantError);
    EXPECT_EQ(fCurrent, byVariant);
  }
  TField* name = Set().FieldByName(QStringLiteral("Name"));
  name->SetAsString(QString(300, QChar('n')));
  EXPECT_EQ(name->AsString().size(), name->Size());
}

TEST_F(RecordDataSet, UnknownFieldsAreNotAddedAndAutoIncrementIsNeverRequired) {
  TDecodedFieldDescriptor unknown;
  unknown.Name = QStringLiteral("X");
  unknown.DataType = ftUnknown;
  TDecodedFieldDescriptor counter;
  counter.Name = QStringLiteral("Counter");
  counter.DataType = ftAutoInc;
  counter.Required = true;
  counter.FieldNo = 9;
  Set().ClearFieldDefs();
  Set().AddFieldDefinition(unknown);
  Set().AddFieldDefinition(counter);
  ASSERT_EQ(Set().FieldDefs().Count(), 1);
  EXPECT_EQ(Set().FieldDefs()[0].Name, "Counter");
  EXPECT_FALSE(Set().FieldDefs()[0].Required());
  EXPECT_EQ(Set().FieldDefs()[0].FieldNo, 9);
}

TEST_F(RecordDataSet, ValuesOfEveryKindConvertBothWays) {
  struct Case {
    TFieldType type;
    int size;
    QVariant value;
  };
  const Case cases[] = {
      {ftString, 10, QStringLiteral("Grüße")},
      {ftSmallint, 0, -1234},
      {ftWord, 0, 65535},
      {ftInteger, 0, -70000},
      {ftLargeint, 0, qlonglong(1) << 40},
      {ftBoolean, 0, true},
      {ftFloat, 0, 2.25},
      {ftDate, 0, QDate(2024, 2, 29)},
      {ftTime, 0, QTime(13, 45, 10, 250)},
      {ftDateTime, 0, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))},
      {ftBytes, 3, QByteArray("abc")},
  };
  for (const Case& k : cases) {
    TFieldDef def;
    def.Name = QStringLiteral("F");
    def.DataType = k.type;
    def.Size = k.size;
    TField field(&Set(), def);
    std::vector<std::uint8_t> native(64, 0);
    ASSERT_TRUE(Set().DataConvertToNative(&field, k.value, native.data())) << k.type;
    EXPECT_EQ(Set().DataConvertFromNative(&field, native.data()), k.value) << k.type;
  }
  TFieldDef shortText{QStringLiteral("S"), ftString, 3};
  TField cut(&Set(), shortText);
  std::vector<std::uint8_t> native(8, 0);
  ASSERT_TRUE(Set().DataConvertToNative(&cut, QStringLiteral("aüü"), native.data()));
  EXPECT_EQ(Set().DataConvertFromNative(&cut, native.data()).toString(), "aü");
  TFieldDef word{QStringLiteral("W"), ftWord};
  TField small(&Set(), word);
  EXPECT_FALSE(Set().DataConvertToNative(&small, -1, native.data()));
}

}  // namespace
}  // namespace qvt::test
