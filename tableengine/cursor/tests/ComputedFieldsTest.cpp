/*
 * Checks fields whose values come from a parsed expression rather than from storage. Each test
 * turns text into a verified token tree with Expression, marks extra descriptors as calculated,
 * and hands both to SetComputedFieldDescriptors. Reads, buffer edits and a filter then have to see
 * the derived value follow its stored source. The cursor is given raw pointers to the trees, so
 * the smart pointers in the test must outlive its use of them.
 */
#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/ExpressionParser.h"
#include "tableengine/storage/ExpressionVerifier.h"

using namespace qvt::test;

namespace {

// The expression parsed and verified over the cursor's fields.
TExpTokenTreePtr Expression(TDataCursor& cursor, const std::string& text) {
  TExpressionParser parser(nullptr);
  parser.ErrorCode = 10051;
  parser.SetText(text, 1, 1);
  parser.NextToken();
  TExpTokenTreePtr tree(parser.ParseOr(pfPredicates));
  TExpressionVerifier verifier(nullptr);
  verifier.ErrorCode = 10051;
  // Column names are resolved against this cursor, so it must be open with the named fields before
  // an expression over them is verified.
  verifier.SetColumnCallback(&cursor, TDataCursor::ResolveColumn);
  TExpToken* root = tree.get();
  verifier.Verify(root, false, true);
  return tree;
}

}  // namespace

TEST_F(CursorTest, ComputedFieldsFollowTheirStoredFields) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 10)});
  Create("t", spec);
  TDataCursor* cursor = Open("t");
  AppendInt(*cursor, 21);
  std::vector<TFieldDescriptor> fields = {cursor->GetFieldDesc(1), cursor->GetFieldDesc(2),
                                          Field("Twice", dtInteger), Field("Upper", dtString, 10)};
  fields[2].SetFieldNumber(3);
  fields[2].SetCalculated(true);
  fields[3].SetFieldNumber(4);
  fields[3].SetCalculated(true);
  TExpTokenTreePtr twice = Expression(*cursor, "Number * 2");
  TExpTokenTreePtr upper = Expression(*cursor, "UPPER(Name)");
  const std::uint16_t stored = cursor->GetRecordSize();
  // The two lists run in parallel: a stored field has a null expression, a computed one its tree.
  cursor->SetComputedFieldDescriptors(fields, {nullptr, nullptr, twice.get(), upper.get()});
  EXPECT_EQ(cursor->GetFieldCount(), 4);
  // Computed values lie behind the stored part of the record, so stored offsets do not move. Twice
  // adds 5 bytes and the ten-character Upper adds 12.
  EXPECT_EQ(cursor->GetFieldDesc(3).Offset(), stored);
  EXPECT_EQ(cursor->GetRecordSize(), stored + 5 + 12);

  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), 42);
  // Name has no value yet, and UPPER of a null stays null.
  EXPECT_EQ(GetText(*cursor, record.data(), 4), "<null>");
  SetText(*cursor, record, 2, "mixed");
  // Setting a stored field in the buffer is enough to change the result, with no post or reread: 5
  // * 2 gives 10.
  SetInt(*cursor, record, 1, 5);
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), 10);
  EXPECT_EQ(GetText(*cursor, record.data(), 4), "MIXED");
  // A computed field takes no value of its own.
  SetInt(*cursor, record, 3, 99);
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), 10);
  cursor->CloseCursor();
  cursor->OpenCursor();
  // Closing drops the computed descriptors, so the count falls from 4 back to the 2 stored fields.
  EXPECT_EQ(cursor->GetFieldCount(), 2);
  delete cursor;
}

// A filter on a computed field follows a change of the stored field it is
// computed from, though the filter reads no stored field itself.
TEST_F(CursorTest, FiltersOnComputedFieldsFollowOwnModifies) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger)});
  Create("t", spec);
  TDataCursor* cursor = Open("t");
  for (std::int32_t number : {1, 4, 8}) AppendInt(*cursor, number);
  std::vector<TFieldDescriptor> fields = {cursor->GetFieldDesc(1), Field("Twice", dtInteger)};
  fields[1].SetFieldNumber(2);
  fields[1].SetCalculated(true);
  TExpTokenTreePtr twice = Expression(*cursor, "Number * 2");
  cursor->SetComputedFieldDescriptors(fields, {nullptr, twice.get()});
  TFilter* filter = cursor->AddFilter(nullptr, "Twice > 10", nullptr, nullptr, false, false, true, false, true);
  cursor->ActivateFilter(filter);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{8}));
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // Slot 2 goes from 4 to 6, so Twice becomes 12 and the record enters the filter. Slot 3 goes
  // from 8 to 5, so Twice becomes exactly 10, which fails the strict comparison. Reading by slot
  // reaches the record that the filter still hides.
  for (const auto& [slot, number] : {std::pair{2u, 6}, std::pair{3u, 5}}) {
    ASSERT_EQ(cursor->ReadPhysicalRecord(slot, record.data()), 0);
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
    SetInt(*cursor, record, 1, number);
    cursor->ModifyRecord(record.data());
  }
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{6}));
  EXPECT_EQ(cursor->GetRecordCount(), 1);
  delete cursor;
}
