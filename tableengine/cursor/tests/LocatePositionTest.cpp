#include "tableengine/cursor/tests/CursorTestSupport.h"

using namespace qvt::test;

// A locate through another index stands on the record before it seeks the
// record's entry in the active index. Whatever comes after must see the
// cursor as one that stood on the entry: each case runs the same steps on
// a cursor placed by Locate and on one placed by a seek of the active index
// (FindRecordByKeyValues) over a copy of the table, and compares what each
// step shows.

namespace {

constexpr int kRows = 1200;
constexpr std::uint8_t kByNumber = 1;
constexpr std::uint8_t kByName = 2;
constexpr std::uint8_t kByNumberDown = 3;
const std::int16_t kNameField[] = {2};

// A cursor and another cursor on the same table, which changes the table
// between the first one's steps.
struct TSide {
  TDataCursor* Cursor = nullptr;
  TDataCursor* Other = nullptr;
};

using TStep = std::function<std::string(TSide&)>;

std::string NumberOf(TDataCursor& cursor, const std::vector<std::uint8_t>& record) {
  return std::to_string(GetInt(cursor, record.data(), 1));
}

// What the cursor stands on: the code of a read of it and its number.
std::string Current(TDataCursor& cursor) {
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  const std::uint16_t code = cursor.GetCurrentRecord(record.data(), false);
  return std::to_string(code) + ":" + NumberOf(cursor, record);
}

std::vector<std::uint8_t> ValuesOf(TDataCursor& cursor, std::int32_t number, const std::string& name) {
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  cursor.InitRecord(record.data());
  SetInt(cursor, record, 1, number);
  SetText(cursor, record, 2, name);
  return record;
}

TStep Next() {
  return [](TSide& side) {
    std::vector<std::uint8_t> record = side.Cursor->NewRecordBuffer();
    const std::uint16_t code = side.Cursor->GetNextRecord(record.data());
    return "next " + std::to_string(code) + ":" + NumberOf(*side.Cursor, record);
  };
}

TStep Prior() {
  return [](TSide& side) {
    std::vector<std::uint8_t> record = side.Cursor->NewRecordBuffer();
    const std::uint16_t code = side.Cursor->GetPriorRecord(record.data());
    return "prior " + std::to_string(code) + ":" + NumberOf(*side.Cursor, record);
  };
}

TStep First() {
  return [](TSide& side) {
    side.Cursor->SetToBegin();
    return "first " + Current(*side.Cursor);
  };
}

TStep RecNo() {
  return [](TSide& side) { return "recno " + std::to_string(side.Cursor->GetRecordNumber()); };
}

TStep CurrentRecord() {
  return [](TSide& side) { return "current " + Current(*side.Cursor); };
}

// The bookmark's bytes, and where going back to it after a step lands.
TStep Bookmark() {
  return [](TSide& side) {
    TDataCursor& cursor = *side.Cursor;
    std::vector<std::uint8_t> bookmark(cursor.GetBookmarkSize());
    cursor.GetBookmark(bookmark.data());
    std::string text = "bookmark";
    for (std::uint8_t byte : bookmark) text += " " + std::to_string(byte);
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.GetNextRecord(record.data());
    text += cursor.SetToBookmark(bookmark.data(), false) ? " back " : " lost ";
    return text + Current(cursor) + " at " + std::to_string(cursor.GetBookmarkRecordNumber(bookmark.data()));
  };
}

TStep ToRecordNumber(int offset) {
  return [offset](TSide& side) {
    const std::int32_t number = side.Cursor->GetRecordNumber() + offset;
    const bool reached = side.Cursor->SetToRecordNumber(number);
    return "to " + std::to_string(number) + (reached ? " " : " missed ") + Current(*side.Cursor);
  };
}

TStep Locate(const std::string& name) {
  return [name](TSide& side) {
    std::vector<std::uint8_t> values = ValuesOf(*side.Cursor, 0, name);
    std::vector<std::uint8_t> found = side.Cursor->NewRecordBuffer();
    const bool located = side.Cursor->Locate(1, kNameField, found.data(), 0, false, values.data());
    return "locate " + name + (located ? " " + NumberOf(*side.Cursor, found) : " none");
  };
}

// The current record changed: its number by delta (it moves in the number
// order) and its name.
TStep Modify(std::int32_t delta) {
  return [delta](TSide& side) {
    TDataCursor& cursor = *side.Cursor;
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    if (cursor.GetCurrentRecord(record.data(), false) != 0) return std::string("modify none");
    cursor.GetCurrentRecord(record.data(), true);
    const std::int32_t number = GetInt(cursor, record.data(), 1) + delta;
    SetInt(cursor, record, 1, number);
    SetText(cursor, record, 2, Named("m", number));
    cursor.ModifyRecord(record.data());
    return "modify " + Current(cursor);
  };
}

TStep Delete() {
  return [](TSide& side) {
    TDataCursor& cursor = *side.Cursor;
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    if (cursor.GetCurrentRecord(record.data(), false) != 0) return std::string("delete none");
    cursor.DeleteRecord(record.data());
    return "delete " + Current(cursor);
  };
}

TStep Append(std::int32_t number, bool reposition) {
  return [number, reposition](TSide& side) {
    std::vector<std::uint8_t> record = ValuesOf(*side.Cursor, number, Named("a", number));
    side.Cursor->AppendRecord(record.data(), reposition);
    return "append " + Current(*side.Cursor);
  };
}

TStep Range(std::int32_t low, std::int32_t high) {
  return [low, high](TSide& side) {
    std::vector<std::uint8_t> start = ValuesOf(*side.Cursor, low, "");
    std::vector<std::uint8_t> end = ValuesOf(*side.Cursor, high, "");
    side.Cursor->SetRange(false, start.data(), 1, end.data(), 1);
    return "range " + Current(*side.Cursor);
  };
}

TStep Filter(const std::string& text) {
  return [text](TSide& side) {
    TFilter* filter = side.Cursor->AddFilter(nullptr, text, nullptr, nullptr, false, false, true, false, true);
    side.Cursor->ActivateFilter(filter);
    return "filter " + Current(*side.Cursor);
  };
}

// Another index made active without moving, a step in it, and the first
// index back.
TStep StepInOtherIndex() {
  return [](TSide& side) {
    side.Cursor->SetActiveIndex(kByName);
    std::vector<std::uint8_t> record = side.Cursor->NewRecordBuffer();
    const std::uint16_t code = side.Cursor->GetNextRecord(record.data());
    side.Cursor->SetActiveIndex(kByNumber);
    return "other index " + std::to_string(code) + ":" + NumberOf(*side.Cursor, record);
  };
}

// The bookmark while another index of the same key length is made active
// without moving: the bytes of the entry the cursor stands on.
TStep BookmarkInOtherIndex() {
  return [](TSide& side) {
    side.Cursor->SetActiveIndex(kByNumberDown);
    std::vector<std::uint8_t> bookmark(side.Cursor->GetBookmarkSize());
    side.Cursor->GetBookmark(bookmark.data());
    side.Cursor->SetActiveIndex(kByNumber);
    std::string text = "other index bookmark";
    for (std::uint8_t byte : bookmark) text += " " + std::to_string(byte);
    return text;
  };
}

TStep SwitchToNames() {
  return [](TSide& side) {
    side.Cursor->SwitchIndex(kByName);
    return "switch " + Current(*side.Cursor) + " " + std::to_string(side.Cursor->GetRecordNumber());
  };
}

TStep Physical(std::uint32_t n) {
  return [n](TSide& side) {
    side.Cursor->SetToPhysicalRecord(n);
    return "physical " + std::to_string(side.Cursor->GetCurrentPhysicalRecord());
  };
}

// The other cursor appends a record, or deletes the record of that number.
TStep OtherAppends(std::int32_t number) {
  return [number](TSide& side) {
    std::vector<std::uint8_t> record = ValuesOf(*side.Other, number, Named("o", number));
    side.Other->AppendRecord(record.data());
    return std::string("other appended");
  };
}

TStep OtherDeletes(std::int32_t number) {
  return [number](TSide& side) {
    TDataCursor& other = *side.Other;
    std::vector<std::uint8_t> values = ValuesOf(other, number, "");
    std::vector<std::uint8_t> record = other.NewRecordBuffer();
    if (!other.FindRecordByKeyValues(values.data(), record.data())) return std::string("other found none");
    other.DeleteRecord(record.data());
    return std::string("other deleted");
  };
}

struct TCase {
  const char* Name;
  std::int32_t Target;       // the record the cursors are placed on
  std::vector<TStep> Before;  // steps before the placing (a range, a filter)
  std::vector<TStep> Steps;
};

class LocatePositionTest : public CursorTest {
protected:
  // Number (integer) and Name (string); ByNumber over Number, ByName
  // unique over Name, ByNumberDown over Number descending (keys as long as
  // ByNumber's). Names "n1" ... sort as text, numbers as numbers, and
  // the records are stored last number first: the three orders differ.
  void MakeTable(const std::string& name) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Add(Index("ByNumber", {1}));
    spec.Add(Index("ByName", {2}, true));
    spec.Add(Index("ByNumberDown", {1}, false, {true}));
    // Small pages: the records span many leaves of both indexes.
    spec.Values.IndexPageSize = 1024;
    Create(name, spec);
    TDataCursor* cursor = Open(name);
    // One transaction for the fill: a commit per record would take most of
    // the test's time.
    fDatabase->StartTransaction({name});
    for (int i = kRows; i >= 1; --i) {
      const std::string text = Named("n", i);
      AppendInt(*cursor, i, &text);
    }
    fDatabase->Commit(false, true);
    delete cursor;
  }

  // The other cursor is of another session when apart, else of the same
  // database.
  TSide OpenSide(const std::string& name, bool apart) {
    if (!fOtherDatabase) fOtherDatabase = fEngine.CreateSession()->OpenDataDirectory("db", Folder(), false, false);
    TSide side;
    side.Cursor = Open(name);
    side.Cursor->SwitchIndex(kByNumber);
    side.Other = new TDataCursor(apart ? fOtherDatabase : fDatabase);
    side.Other->SetTableName(name);
    side.Other->OpenCursor();
    side.Other->SwitchIndex(kByNumber);
    return side;
  }

  static void Close(TSide& side) {
    delete side.Cursor;
    delete side.Other;
  }

  void RunCases(const std::vector<TCase>& cases, bool apart);

  TDataDirectory* fOtherDatabase = nullptr;
  int fTables = 0;
};

std::vector<TCase> Cases() {
  return {
      {"next and prior", 600, {}, {Next(), Prior(), Prior()}},
      {"prior first", 601, {}, {Prior(), Next(), Next()}},
      {"the last record", kRows, {}, {Next(), Prior()}},
      {"the first record", 1, {}, {Prior(), Next()}},
      {"record number", 834, {}, {RecNo(), Next(), RecNo()}},
      {"record number alone", 1199, {}, {RecNo()}},
      {"current", 17, {}, {CurrentRecord(), Next()}},
      {"the first record then", 600, {}, {First(), Next(), Next()}},
      {"bookmark", 777, {}, {Bookmark(), Next()}},
      {"record number moves", 900, {}, {ToRecordNumber(1), ToRecordNumber(-2)}},
      {"modify and post", 700, {}, {Modify(300), Next(), RecNo()}},
      {"modify past the end", 700, {}, {Modify(5000), Prior(), Next()}},
      {"delete", 1100, {}, {Delete(), Next(), Prior(), RecNo()}},
      {"append staying", 500, {}, {Append(5, false), RecNo(), Next(), Prior()}},
      {"append staying after it", 500, {}, {Append(1000, false), Next(), RecNo()}},
      {"append moving", 500, {}, {Append(5, true), Prior(), Next(), RecNo()}},
      {"a second locate", 100, {}, {Locate("n1000"), Prior(), RecNo()}},
      {"a failed locate", 100, {}, {Locate("n0"), Next(), RecNo()}},
      {"a failed locate past the names", 100, {}, {Locate("zz"), Prior(), CurrentRecord()}},
      {"a failed locate between", 100, {}, {Locate("n20x"), Next(), Prior()}},
      {"a range", 600, {Range(400, 800)}, {Next(), RecNo(), Prior()}},
      {"a range set after", 600, {}, {Range(400, 599), Next(), RecNo()}},
      {"a filter", 600, {Filter("Number > 500")}, {Prior(), RecNo(), Next()}},
      {"a filter set after", 600, {}, {Filter("Number > 599"), Prior(), Next()}},
      {"another index without moving", 600, {}, {StepInOtherIndex(), Next()}},
      {"another index without moving, a bookmark", 600, {}, {BookmarkInOtherIndex(), Next()}},
      {"another index", 600, {}, {SwitchToNames(), Next(), Prior()}},
      {"a physical record", 600, {}, {Physical(10), Next(), Prior()}},
      {"a physical record, then a record number", 600, {}, {Physical(10), RecNo(), CurrentRecord(), Next()}},
      {"another cursor appends before", 600, {}, {OtherAppends(3), Next(), RecNo(), Prior()}},
      {"another cursor appends after", 600, {}, {OtherAppends(1000), Prior(), Next(), Next()}},
      {"another cursor deletes it", 600, {}, {OtherDeletes(600), Next(), RecNo()}},
      {"another cursor deletes it, then prior", 600, {}, {OtherDeletes(600), Prior(), Next()}},
      {"another cursor deletes the next", 600, {}, {OtherDeletes(601), Next(), Next(), RecNo()}},
      {"another cursor deletes before", 600, {}, {OtherDeletes(20), Bookmark(), RecNo()}},
  };
}

}  // namespace

void LocatePositionTest::RunCases(const std::vector<TCase>& cases, bool apart) {
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case on tables of its own: edits change them.
    const std::string located = Named("l", fTables);
    const std::string sought = Named("s", fTables++);
    MakeTable(located);
    MakeTable(sought);
    TSide byLocate = OpenSide(located, apart);
    TSide bySeek = OpenSide(sought, apart);
    for (const TStep& step : c.Before) EXPECT_EQ(step(byLocate), step(bySeek));
    EXPECT_EQ(Locate(Named("n", c.Target))(byLocate), "locate n" + std::to_string(c.Target) + " " +
                                                         std::to_string(c.Target));
    std::vector<std::uint8_t> values = ValuesOf(*bySeek.Cursor, c.Target, "");
    ASSERT_TRUE(bySeek.Cursor->FindRecordByKeyValues(values.data(), nullptr));
    for (const TStep& step : c.Steps) {
      const std::string expected = step(bySeek);
      EXPECT_EQ(step(byLocate), expected);
    }
    Close(byLocate);
    Close(bySeek);
  }
}

TEST_F(LocatePositionTest, AfterALocateThroughAnotherIndexTheCursorActsAsIfOnItsEntry) {
  RunCases(Cases(), false);
}

// Another session's change is seen at the next step under strict change
// detection (else at the first read the cache cannot answer).
TEST_F(LocatePositionTest, AnotherSessionsChangeBetweenTheLocateAndTheNextStep) {
  fSession->SetStrictChangeDetection(true);
  std::vector<TCase> cases;
  for (TCase& c : Cases())
    if (std::string(c.Name).rfind("another cursor", 0) == 0) cases.push_back(std::move(c));
  ASSERT_FALSE(cases.empty());
  RunCases(cases, true);
}
