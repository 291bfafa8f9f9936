/*
 * Creates a two-column table, checks which files appear on disk, then opens it and expects two
 * fields and no records.
 */
#include "tableengine/cursor/tests/CursorTestSupport.h"

using namespace qvt::test;

namespace {

TTableSpec IntAndText() {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
  return spec;
}

}  // namespace

TEST_F(CursorTest, CreatesAndReopensATable) {
  Create("people", IntAndText());
  EXPECT_TRUE(FileExists("people.dat"));
  EXPECT_TRUE(FileExists("people.idx"));
  // Neither column is a BLOB, so no BLOB file is made.
  EXPECT_FALSE(FileExists("people.blb"));
  TDataCursor* cursor = Open("people");
  EXPECT_EQ(cursor->GetFieldCount(), 2);
  EXPECT_EQ(cursor->GetTotalRecordCount(), 0);
  delete cursor;
}
