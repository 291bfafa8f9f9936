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
  cursor->SetComputedFieldDescriptors(fields, {nullptr, nullptr, twice.get(), upper.get()});
  EXPECT_EQ(cursor->GetFieldCount(), 4);
  EXPECT_EQ(cursor->GetFieldDesc(3).Offset(), stored);
  EXPECT_EQ(cursor->GetRecordSize(), stored + 5 + 12);

  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), 42);
  EXPECT_EQ(GetText(*cursor, record.data(), 4), "<null>");
  SetText(*cursor, record, 2, "mixed");
  SetInt(*cursor, record, 1, 5);
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), 10);
  EXPECT_EQ(GetText(*cursor, record.data(), 4), "MIXED");
  // A computed field takes no value of its own.
  SetInt(*cursor, record, 3, 99);
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), 10);
  cursor->CloseCursor();
  cursor->OpenCursor();
  EXPECT_EQ(cursor->GetFieldCount(), 2);
  delete cursor;
}
