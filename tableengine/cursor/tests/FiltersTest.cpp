/*
 * Checks which records a cursor shows, and counts, while filters are active on it. The tests share
 * ten fixed rows appended in order to an empty table, so a row's number is also its physical slot
 * until an edit changes the number. Typically a test makes the table, adds a filter, activates it,
 * and compares the numbers read and the record count with a list written out or computed from the
 * same rows. Several then edit records through the same or another cursor and compare again,
 * because the filters keep their answers as bits that edits must keep right. Some also deactivate
 * and reactivate the filter, so that a full evaluation confirms the updated bits.
 */
#include "tableengine/cursor/tests/CursorTestSupport.h"

#include <functional>
#include <memory>

#include "tableengine/storage/ExpEngineLink.h"
#include "tableengine/storage/FieldDescriptor.h"

using namespace qvt::test;

namespace {

// One row, used twice: to fill the table and, through Expected, to work out which numbers a filter
// should show.
struct TRow {
  std::int32_t Number;
  const char* Name;  // none: NULL
  bool Flag;
};

// The literal lists in the tests depend on these values. Rows 3 and 7 have no name, "Beam" differs
// from the other b-names by its capital, and both "b_x" and "bbx" match the pattern 'b_x', where
// the underscore stands for one character. Numbers must stay 1 to 10 in this order, since tests
// use them as slots.
const TRow kRows[] = {
    {1, "alpha", true}, {2, "beta", false}, {3, nullptr, true}, {4, "Beam", false}, {5, "gamma", true},
    {6, "bet", false},  {7, nullptr, false}, {8, "delta", true}, {9, "b_x", false}, {10, "bbx", true},
};

// The make functions hand back an open cursor that the calling test must delete, either itself or
// through a unique_ptr.
class FiltersTest : public CursorTest {
protected:
  // With indexes, the cursor's index 1 orders by Number and index 2 by Name. Neither is unique, so
  // tests may append a second 5 or a second 0. Without them only the physical order remains, which
  // makes the table a yardstick for filters answered from an index.
  TDataCursor* MakeTable(const std::string& name = "t", std::uint32_t locale = 0, bool indexed = true) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20), Field("Flag", dtBoolean)});
    if (indexed) {
      spec.Add(Index("ByNumber", {1}));
      spec.Add(Index("ByName", {2}));
    }
    spec.Values.Locale = locale;
    Create(name, spec);
    TDataCursor* cursor = Open(name);
    Fill(*cursor);
    return cursor;
  }
  // The rows under a unique primary index on Number alone: a change of Name
  // or Flag touches no key.
  TDataCursor* MakeNumberKeyed(const std::string& name, bool exclusive) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20), Field("Flag", dtBoolean)});
    spec.Indexes[0] = Index("", {1}, true);
    Create(name, spec);
    TDataCursor* cursor = Open(name, exclusive);
    Fill(*cursor);
    return cursor;
  }
  // Appends the rows in array order, which is what makes slot and number agree.
  static void Fill(TDataCursor& cursor) {
    for (const TRow& row : kRows) {
      std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
      cursor.InitRecord(record.data());
      SetInt(cursor, record, 1, row.Number);
      // A row without a name leaves the field as InitRecord set it, and the tests count on that
      // reading as NULL.
      if (row.Name) SetText(cursor, record, 2, row.Name);
      // A boolean is handed over as two bytes with its value in the first.
      const std::uint8_t flag[2] = {static_cast<std::uint8_t>(row.Flag ? 1 : 0), 0};
      cursor.SetFieldValue(3, record.data(), flag);
      cursor.AppendRecord(record.data());
    }
  }
  // Returns the numbers in array order, which is ascending, so what the cursor shows must be
  // sorted before the two are compared.
  static std::vector<std::int32_t> Expected(const std::function<bool(const TRow&)>& accepts) {
    std::vector<std::int32_t> numbers;
    for (const TRow& row : kRows)
      if (accepts(row)) numbers.push_back(row.Number);
    return numbers;
  }
  // Takes the order out of a comparison but not the duplicates: a record shown twice still makes
  // the lists differ.
  static std::vector<std::int32_t> Sorted(std::vector<std::int32_t> values) {
    std::sort(values.begin(), values.end());
    return values;
  }
  // Changes the record in physical slot `slot` through the cursor, whether
  // its filters show it or not: its number, or with a name its name.
  static void ChangeSlot(TDataCursor& cursor, std::uint32_t slot, std::int32_t number, const char* name) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    // Reading by slot also makes the record current, which the next two calls rely on. A failed
    // assertion here leaves only this helper, so the calling test runs on to its own checks.
    ASSERT_EQ(cursor.ReadPhysicalRecord(slot, record.data()), 0);
    ASSERT_EQ(cursor.GetCurrentRecord(record.data(), true), 0);
    if (name)
      SetText(cursor, record, 2, name);
    else
      SetInt(cursor, record, 1, number);
    cursor.ModifyRecord(record.data());
  }
};

// Has to come first in a predicate's condition, because building a std::string from a null pointer
// is undefined.
bool Named(const TRow& row) { return row.Name != nullptr; }

}  // namespace

// Each text is paired with a C++ predicate that states the same condition, so the expected rows
// come from kRows and not from the filter code. "Number IN (2, 7, 11)", for example, must give 2
// and 7, as no row is numbered 11.
TEST_F(FiltersTest, ExpressionFiltersInEveryOrder) {
  TDataCursor* cursor = MakeTable();
  struct TCase {
    const char* text;
    std::function<bool(const TRow&)> accepts;
  };
  const TCase cases[] = {
      {"Number > 5", [](const TRow& r) { return r.Number > 5; }},
      {"3 < Number", [](const TRow& r) { return r.Number > 3; }},
      {"Number >= 2 AND Number <= 4", [](const TRow& r) { return r.Number >= 2 && r.Number <= 4; }},
      {"Number = 1 OR Number = 10", [](const TRow& r) { return r.Number == 1 || r.Number == 10; }},
      {"Name = 'beta'", [](const TRow& r) { return Named(r) && std::string(r.Name) == "beta"; }},
      {"Name LIKE 'be%'", [](const TRow& r) { return Named(r) && std::string(r.Name).rfind("be", 0) == 0; }},
      {"Name LIKE 'b_x'",
       [](const TRow& r) { return Named(r) && std::string(r.Name).size() == 3 && r.Name[0] == 'b' && r.Name[2] == 'x'; }},
      {"Name IS NULL", [](const TRow& r) { return !Named(r); }},
      {"Name IS NOT NULL AND Number < 5", [](const TRow& r) { return Named(r) && r.Number < 5; }},
      // A NULL string compares as the empty text.
      {"NOT (Name = 'alpha')", [](const TRow& r) { return !Named(r) || std::string(r.Name) != "alpha"; }},
      {"Name <> 'alpha'", [](const TRow& r) { return !Named(r) || std::string(r.Name) != "alpha"; }},
      {"Flag", [](const TRow& r) { return r.Flag; }},
      {"Number BETWEEN 4 AND 6", [](const TRow& r) { return r.Number >= 4 && r.Number <= 6; }},
      {"Number IN (2, 7, 11)", [](const TRow& r) { return r.Number == 2 || r.Number == 7; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The expression filters in these tests pass these same flags. A filter answered by a callback
    // passes an empty text and has the last three flags reversed.
    TFilter* filter = cursor->AddFilter(nullptr, c.text, nullptr, nullptr, false, false, true, false, true);
    cursor->ActivateFilter(filter);
    const std::vector<std::int32_t> expected = Expected(c.accepts);
    // The filter stays active while the order changes, so the same set must show by number, by
    // name and by slot. Only the sequence may differ, hence the sort.
    for (std::uint8_t index : {std::uint8_t{1}, std::uint8_t{2}, TDataCursor::kPhysicalOrder}) {
      cursor->SwitchIndex(index);
      EXPECT_EQ(Sorted(Ints(*cursor, 1)), expected) << c.text << " index " << int(index);
      EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int32_t>(expected.size())) << c.text;
    }
    cursor->DropFilter(filter);
    // All ten rows must be back before the next case, or its filter would be combined with what
    // this one left behind.
    EXPECT_EQ(cursor->GetRecordCount(), 10);
  }
  delete cursor;
}

// Under a locale's collation a bound on an indexed text is the keys up to
// or from it less those equal to it: the records a table without indexes
// shows through the same filter, alone or beside a filter on another field.
TEST_F(FiltersTest, CollatedTextBoundsShowWhatTheUnindexedTableShows) {
  constexpr std::uint32_t kEnglish = 0x0409;
  std::unique_ptr<TDataCursor> indexed(MakeTable("ci", kEnglish, true));
  std::unique_ptr<TDataCursor> plain(MakeTable("cp", kEnglish, false));
  // The bounds include names that exist in the rows, in the same and in another case, and names
  // that do not. The last text adds a condition on Number, so the bound on Name is not the whole
  // answer.
  const char* texts[] = {"Name > 'bet'", "Name < 'bet'", "Name > 'Beam'", "Name < 'beam'", "Name > 'b'",
                         "Name < 'zeta'", "Name > 'bet' AND Number > 3"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::vector<std::int32_t> shown[2];
    // Side 0 is the indexed table and side 1 the plain one, following the order of the loop below.
    int side = 0;
    for (TDataCursor* cursor : {indexed.get(), plain.get()}) {
      TFilter* filter = cursor->AddFilter(nullptr, text, nullptr, nullptr, false, false, true, false, true);
      cursor->ActivateFilter(filter);
      shown[side++] = Sorted(Ints(*cursor, 1));
      cursor->DropFilter(filter);
    }
    EXPECT_EQ(shown[0], shown[1]);
    // Two empty lists would be equal as well, so this makes sure that the comparison had records
    // to compare.
    EXPECT_FALSE(shown[1].empty());
  }
}

TEST_F(FiltersTest, NavigationBackwardsAndEditsFollowTheFilter) {
  TDataCursor* cursor = MakeTable();
  cursor->SwitchIndex(1);
  TFilter* filter = cursor->AddFilter(nullptr, "Number > 3 AND Number < 9", nullptr, nullptr, false, false, true,
                                      false, true);
  cursor->ActivateFilter(filter);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  std::vector<std::int32_t> backwards;
  // The position is now behind the last record, so the first step back yields 8, the largest
  // number below 9.
  cursor->SetToEnd();
  while (cursor->GetPriorRecord(record.data()) == 0) backwards.push_back(GetInt(*cursor, record.data(), 1));
  EXPECT_EQ(backwards, (std::vector<std::int32_t>{8, 7, 6, 5, 4}));
  // The 5 passes the filter and shows beside the existing 5. The 50 is stored but stays hidden, so
  // the filtered count goes from 5 to 6 while the unfiltered one goes from 10 to 12.
  AppendInt(*cursor, 5);
  AppendInt(*cursor, 50);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{4, 5, 5, 6, 7, 8}));
  EXPECT_EQ(cursor->GetRecordCount(), 6);
  cursor->DeactivateFilter(filter);
  EXPECT_EQ(cursor->GetRecordCount(), 12);
  delete cursor;
}

TEST_F(FiltersTest, FiltersCombineWithARangeAndACallback) {
  TDataCursor* cursor = MakeTable();
  cursor->SwitchIndex(1);
  std::vector<std::uint8_t> start = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> end = cursor->NewRecordBuffer();
  SetInt(*cursor, start, 1, 2);
  SetInt(*cursor, end, 1, 8);
  // Both ends belong to the range: it holds 2 to 8, seven records, as the count at the end of the
  // test shows.
  cursor->SetRange(false, start.data(), 1, end.data(), 1);
  TFilter* text = cursor->AddFilter(nullptr, "Flag", nullptr, nullptr, false, false, true, false, true);
  int asked = 0;
  // The first argument comes back to the callback as its owner, which here is the counter. The
  // counter must therefore live as long as the filter can be asked.
  TFilter* odd = cursor->AddFilter(
      &asked, "", nullptr,
      [cursor](void* owner, std::uint16_t, const std::uint8_t* record, std::uint32_t) {
        ++*static_cast<int*>(owner);
        return GetInt(*cursor, record, 1) % 2 == 1;
      },
      false, false, false, true, false);
  // A null filter activates all those added so far, here both.
  cursor->ActivateFilter(nullptr);
  // Nothing has been read yet, so the callback was already asked during activation.
  EXPECT_GT(asked, 0);
  // Flag holds for 1, 3, 5, 8 and 10. The range takes away 1 and 10, and the odd filter takes away
  // 8.
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{3, 5}));
  EXPECT_EQ(cursor->GetRecordCount(), 2);
  cursor->DeactivateFilter(odd);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{3, 5, 8}));
  cursor->DropFilter(text);
  // With the flag filter dropped and the odd one inactive, only the range still limits the cursor.
  EXPECT_EQ(cursor->GetRecordCount(), 7);
  delete cursor;
}

TEST_F(FiltersTest, FilterErrorsAndTheCountLimit) {
  TDataCursor* cursor = MakeTable();
  // A number is not a condition, so the text is refused although it is a valid expression. An
  // unknown field and an empty text give the same code.
  EXPECT_EQ(CodeOf([&] { cursor->AddFilter(nullptr, "Number + 1", nullptr, nullptr, false, false, true, false, true); }),
            10051);
  EXPECT_EQ(CodeOf([&] { cursor->AddFilter(nullptr, "Nothing = 1", nullptr, nullptr, false, false, true, false, true); }),
            10051);
  EXPECT_EQ(CodeOf([&] { cursor->AddFilter(nullptr, "", nullptr, nullptr, false, false, true, false, true); }), 10051);
  // A sub-query cannot be answered for a bare table: refused, not ignored.
  EXPECT_EQ(CodeOf([&] {
              cursor->AddFilter(nullptr, "Number IN (SELECT Number FROM t)", nullptr, nullptr, false, false, true,
                                false, true);
            }),
            10051);
  // A refused filter must not stay in the cursor's list, or it would use up one of the places
  // counted below.
  EXPECT_EQ(cursor->GetFilterCount(), 0);
  for (int i = 0; i < TDataCursor::kMaxFilters; ++i)
    cursor->AddFilter(nullptr, "Number > 0", nullptr, nullptr, false, false, true, false, true);
  EXPECT_EQ(CodeOf([&] { cursor->AddFilter(nullptr, "Number > 0", nullptr, nullptr, false, false, true, false, true); }),
            9482);
  EXPECT_EQ(cursor->GetFilterCount(), 64);
  // Built directly for this cursor but never added through AddFilter, so the cursor does not know
  // it and refuses to activate it.
  TFilter stranger(*cursor, nullptr, false, nullptr, nullptr, false);
  EXPECT_EQ(CodeOf([&] { cursor->ActivateFilter(&stranger); }), 10050);
  cursor->ActivateFilter(nullptr);
  EXPECT_EQ(cursor->GetRecordCount(), 10);
  // A null filter drops all 64 at once.
  cursor->DropFilter(nullptr);
  EXPECT_EQ(cursor->GetFilterCount(), 0);
  delete cursor;
}

TEST_F(FiltersTest, OwnEditsAskTheFiltersOnlyAboutTheChangedRecord) {
  TDataCursor* cursor = MakeTable();
  cursor->SwitchIndex(1);
  int asked = 0;
  TFilter* even = cursor->AddFilter(
      &asked, "", nullptr,
      [cursor](void* owner, std::uint16_t, const std::uint8_t* record, std::uint32_t) {
        ++*static_cast<int*>(owner);
        return GetInt(*cursor, record, 1) % 2 == 0;
      },
      false, false, false, true, false);
  TFilter* small = cursor->AddFilter(nullptr, "Number < 9", nullptr, nullptr, false, false, true, false, true);
  cursor->ActivateFilter(nullptr);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{2, 4, 6, 8}));
  // Activation and reading may have asked the callback too, so counting starts anew just before
  // the edits.
  asked = 0;
  AppendInt(*cursor, 0);
  AppendInt(*cursor, 7);
  // One question for each appended record. 0 is even and below 9, so it shows; 7 is stored but
  // hidden.
  EXPECT_EQ(asked, 2);
  // 4 becomes 3 (even no longer), 6 becomes 12 (no longer small).
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  for (const auto& [from, to] : {std::pair{4, 3}, std::pair{6, 12}}) {
    cursor->SetToBegin();
    // The loop has no body: it stops with the wanted record both in the buffer and current, ready
    // for the edit.
    while (cursor->GetNextRecord(record.data()) == 0 && GetInt(*cursor, record.data(), 1) != from) {
    }
    cursor->GetCurrentRecord(record.data(), true);
    SetInt(*cursor, record, 1, to);
    cursor->ModifyRecord(record.data());
  }
  // One more question for each of the two modifies. 12 is still even and is hidden by the other
  // filter alone.
  EXPECT_EQ(asked, 4);
  cursor->SetToBegin();
  cursor->GetNextRecord(record.data());
  cursor->GetCurrentRecord(record.data(), true);
  cursor->DeleteRecord(record.data());
  // The record deleted is the 0 appended above, now the first one visible. Deleting needs no
  // answer from the filters, so the counter stands still.
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{2, 8}));
  EXPECT_EQ(cursor->GetRecordCount(), 2);
  cursor->DropFilter(small);
  cursor->DropFilter(even);
  delete cursor;
}

TEST_F(FiltersTest, ChangesThroughAnotherCursorAreSeenByTheFilter) {
  TDataCursor* cursor = MakeTable();
  TFilter* filter = cursor->AddFilter(nullptr, "Number > 8", nullptr, nullptr, false, false, true, false, true);
  cursor->ActivateFilter(filter);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{9, 10}));
  TDataCursor* other = Open("t");
  AppendInt(*other, 20);
  AppendInt(*other, 1);
  delete other;
  // This cursor made neither change itself, yet its next read must show the 20 and leave out the
  // second 1.
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{9, 10, 20}));
  EXPECT_EQ(cursor->GetRecordCount(), 3);
  delete cursor;
}

// In physical order the cursor goes from one visible record to the next by
// the filter's bits; deleted records and own edits that turn a record
// visible or hidden must show in both directions and in the count.
TEST_F(FiltersTest, PhysicalOrderFollowsTheVisibleRecordsBothWays) {
  TDataCursor* cursor = MakeTable();
  cursor->SwitchIndex(TDataCursor::kPhysicalOrder);
  TFilter* filter = cursor->AddFilter(nullptr, "Number > 2", nullptr, nullptr, false, false, true, false, true);
  cursor->ActivateFilter(filter);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  // Finds the record by walking the visible ones, so `from` must be a number the filter shows at
  // that moment. A negative `to` deletes the record instead of changing it.
  auto change = [&](std::int32_t from, std::int32_t to) {
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()) == 0 && GetInt(*cursor, record.data(), 1) != from) {
    }
    ASSERT_EQ(GetInt(*cursor, record.data(), 1), from);
    cursor->GetCurrentRecord(record.data(), true);
    if (to < 0) {
      cursor->DeleteRecord(record.data());
    } else {
      SetInt(*cursor, record, 1, to);
      cursor->ModifyRecord(record.data());
    }
  };
  AppendInt(*cursor, 0);   // slot 11, hidden from the start
  AppendInt(*cursor, 30);  // slot 12
  change(5, -1);           // deleted
  change(7, 1);            // hidden by its edit
  change(10, -1);          // deleted, next to the hidden slot 11
  // Builds the bits afresh over a table that now has deleted slots, so the edit after it and the
  // reads below work on newly evaluated bits and not on those carried through the earlier edits.
  cursor->DeactivateFilter(filter);
  cursor->ActivateFilter(filter);
  change(8, 80);  // stays visible

  // The order is that of the slots: 80 stands between 6 and 9 because a modify leaves the record
  // in slot 8.
  const std::vector<std::int32_t> forward{3, 4, 6, 80, 9, 30};
  EXPECT_EQ(Ints(*cursor, 1), forward);
  std::vector<std::int32_t> backward;
  cursor->SetToEnd();
  while (cursor->GetPriorRecord(record.data()) == 0) backward.push_back(GetInt(*cursor, record.data(), 1));
  EXPECT_EQ(backward, std::vector<std::int32_t>(forward.rbegin(), forward.rend()));
  EXPECT_EQ(cursor->GetRecordCount(), 6);

  change(9, 2);  // hidden: the count follows the single record
  EXPECT_EQ(cursor->GetRecordCount(), 5);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{3, 4, 6, 80, 30}));
  delete cursor;
}

// A changed record keeps its filter bits without the filters being asked
// only while the fields they read are unchanged; a change of any of them
// moves the record in or out.
TEST_F(FiltersTest, OwnModifiesFollowTheFieldsTheFiltersRead) {
  struct TCase {
    const char* Filter;
    std::int32_t Changed;  // the record's number, which is also its slot
    std::int32_t Number;   // its new number, without a new name
    const char* Name;      // its new name
    std::vector<std::int32_t> Shown;
  };
  // Renumbering record 2 to 20 under "Name = 'beta'" touches no field the filter reads, so it must
  // stay visible, now as 20. Renumbering 9 to 1 in the LIKE cases breaks the BETWEEN and leaves 2
  // and 6; "Beam" does not match because of its capital.
  const TCase cases[] = {
      {"Number > 5", 7, 0, "eta", {6, 7, 8, 9, 10}},
      {"Number > 5", 7, 3, nullptr, {6, 8, 9, 10}},
      {"Number > 5", 3, 30, nullptr, {6, 7, 8, 9, 10, 30}},
      {"Name = 'beta'", 2, 20, nullptr, {20}},
      {"Name = 'beta'", 2, 0, "gamma", {}},
      {"Name = 'beta'", 5, 0, "beta", {2, 5}},
      {"UPPER(Name) = 'GAMMA'", 1, 0, "Gamma", {1, 5}},
      {"UPPER(Name) = 'GAMMA'", 5, 50, nullptr, {50}},
      {"Number < 3 OR Name = 'delta'", 8, 80, nullptr, {1, 2, 80}},
      {"Number < 3 OR Name = 'delta'", 6, 0, "delta", {1, 2, 6, 8}},
      {"Name LIKE 'b%' AND Number BETWEEN 2 AND 9", 9, 1, nullptr, {2, 6}},
      {"Name LIKE 'b%' AND Number BETWEEN 2 AND 9", 4, 0, "bee", {2, 4, 6, 9}},
  };
  int table = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Filter) + ", record " + std::to_string(c.Changed));
    // A new table for each case, since the edits are stored and would otherwise carry over.
    TDataCursor* cursor = MakeTable("t" + std::to_string(++table));
    cursor->SwitchIndex(1);
    TFilter* filter = cursor->AddFilter(nullptr, c.Filter, nullptr, nullptr, false, false, true, false, true);
    cursor->ActivateFilter(filter);
    // The record may be hidden at this point, such as 3 under "Number > 5", so it is reached by
    // its slot and not by walking the visible records.
    ChangeSlot(*cursor, static_cast<std::uint32_t>(c.Changed), c.Number, c.Name);
    EXPECT_EQ(Ints(*cursor, 1), c.Shown);
    EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int32_t>(c.Shown.size()));
    // A full evaluation agrees.
    cursor->DeactivateFilter(filter);
    cursor->ActivateFilter(filter);
    EXPECT_EQ(Ints(*cursor, 1), c.Shown);
    delete cursor;
  }
}

// A filter that calls a custom function may answer differently for the same
// field values, so an own modify evaluates it again even when the fields it
// reads are unchanged.
TEST_F(FiltersTest, OwnModifiesEvaluateCustomFunctionsAgain) {
  TDataEngine* engine = GetDataEngine();
  // The hooks are set on the engine and outlast the cursor. Clearing them in a destructor also
  // covers a test that ends early, and keeps later use of the engine from calling lambdas whose
  // captured variables are gone.
  struct TUnload {
    TDataEngine* Engine;
    ~TUnload() {
      Engine->OnCustomFunction = nullptr;
      Engine->FreeFunctions();
      Engine->FunctionLoader = nullptr;
      ExpFunctionDescriber() = nullptr;
    }
  } unload{engine};
  // The four values are the type and subtype of the result, then those of the single argument, as
  // the describer below reads them. The loader must be in place before LoadFunctions, and both
  // before AddFilter meets the name in an expression.
  engine->FunctionLoader = [](std::vector<TCustomFunctionEntry>& entries, std::size_t) {
    entries.push_back({"Scaled", {dtInteger, 0, dtInteger, 0}});
  };
  engine->LoadFunctions();
  ExpFunctionDescriber() = [](const TCustomFunctionEntry& entry, TExpFunctionInfo& info) {
    info.DataType = entry.Definition[0];
    info.SubType = entry.Definition[1];
    info.Arguments.push_back({entry.Definition[2], entry.Definition[3]});
    return true;
  };
  std::int32_t factor = 2;
  // The descriptor tells where the argument lies in the record buffer; its value starts one byte
  // after that offset. The result goes back as four bytes, lowest first.
  engine->OnCustomFunction = [&](const TCustomFunctionCall& call, std::optional<TByteBuffer>& result) {
    TFieldDescriptor descriptor;
    descriptor.LoadFrom(static_cast<const std::uint8_t*>(call.Descriptors));
    const std::int32_t value =
        static_cast<std::int32_t>(ReadUInt32LE(call.RecordBuffer + descriptor.Offset() + 1));
    result = TByteBuffer(4, 0);
    WriteUInt32LE(result->data(), static_cast<std::uint32_t>(value * factor));
  };
  TDataCursor* cursor = MakeTable();
  cursor->SwitchIndex(1);
  TFilter* filter = cursor->AddFilter(nullptr, "SCALED(Number) > 10", nullptr, nullptr, false, false, true, false, true);
  cursor->ActivateFilter(filter);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{6, 7, 8, 9, 10}));
  // The hook holds the factor by reference, so the function's answers change from here on without
  // any change to the table.
  factor = 0;
  ChangeSlot(*cursor, 7, 0, "eta");
  // Only record 7 was modified, so only it is evaluated again: 7 * 0 is not above 10 and it
  // disappears. The others keep the bits from when the factor was 2, although they would fail now.
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{6, 8, 9, 10}));
  delete cursor;
}

// Under a key range the filters' bits hold the range's answer too: a change
// of the range's field alone moves a record in or out.
TEST_F(FiltersTest, OwnModifiesOfTheRangeFieldFollowTheRange) {
  TDataCursor* cursor = MakeTable();
  cursor->SwitchIndex(2);
  std::vector<std::uint8_t> start = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> end = cursor->NewRecordBuffer();
  SetText(*cursor, start, 2, "a");
  SetText(*cursor, end, 2, "c");
  cursor->SetRange(false, start.data(), 1, end.data(), 1);
  TFilter* filter = cursor->AddFilter(nullptr, "Number > 2", nullptr, nullptr, false, false, true, false, true);
  cursor->ActivateFilter(filter);
  // Records 1 and 2 lie in the range but fail the filter, while "Beam", "gamma", "delta" and the
  // rows without a name fall outside the range.
  EXPECT_EQ(Sorted(Ints(*cursor, 1)), (std::vector<std::int32_t>{6, 9, 10}));
  ChangeSlot(*cursor, 5, 0, "bz");   // gamma comes into the range
  ChangeSlot(*cursor, 6, 0, "dog");  // bet leaves it
  EXPECT_EQ(Sorted(Ints(*cursor, 1)), (std::vector<std::int32_t>{5, 9, 10}));
  EXPECT_EQ(cursor->GetRecordCount(), 3);
  delete cursor;
}

// In a transaction or on an exclusive table a change of unindexed fields
// stores only its record: the filters follow it all the same, whether they
// read the changed field or not.
TEST_F(FiltersTest, UnkeyedModifiesInATransactionOrOnAnExclusiveTableFollowTheFilters) {
  struct TCase {
    const char* Filter;
    std::int32_t Changed;  // the record's number, which is also its slot
    const char* Name;      // its new name; none: its flag set instead
    std::vector<std::int32_t> Shown;
  };
  const TCase cases[] = {
      {"Name = 'beta'", 2, "gamma", {}},
      {"Name = 'beta'", 5, "beta", {2, 5}},
      {"Name = 'beta'", 2, nullptr, {2}},
      {"Number > 5", 7, "eta", {6, 7, 8, 9, 10}},
      {"Number > 5", 3, nullptr, {6, 7, 8, 9, 10}},
      {"UPPER(Name) = 'GAMMA'", 1, "Gamma", {1, 5}},
      {"UPPER(Name) = 'GAMMA'", 5, "delta", {}},
  };
  int table = 0;
  for (const TCase& c : cases) {
    // Each case runs in both modes on its own table, because the edit of the first run is stored.
    for (const bool exclusive : {false, true}) {
      SCOPED_TRACE(std::string(c.Filter) + ", record " + std::to_string(c.Changed) +
                   (exclusive ? ", exclusive" : ", in a transaction"));
      const std::string name = "k" + std::to_string(++table);
      TDataCursor* cursor = MakeNumberKeyed(name, exclusive);
      TFilter* filter = cursor->AddFilter(nullptr, c.Filter, nullptr, nullptr, false, false, true, false, true);
      cursor->ActivateFilter(filter);
      // Started after activation, so the bits already exist when the modify inside the transaction
      // has to update them.
      if (!exclusive) fDatabase->StartTransaction({name});
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      ASSERT_EQ(cursor->ReadPhysicalRecord(static_cast<std::uint32_t>(c.Changed), record.data()), 0);
      ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
      if (c.Name) {
        SetText(*cursor, record, 2, c.Name);
      } else {
        const std::uint8_t flag[2] = {1, 0};
        cursor->SetFieldValue(3, record.data(), flag);
      }
      cursor->ModifyRecord(record.data());
      // Read before the commit: the cursor must show its own change while the transaction is still
      // open.
      EXPECT_EQ(Ints(*cursor, 1), c.Shown);
      EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int32_t>(c.Shown.size()));
      if (!exclusive) fDatabase->Commit(false, true);
      // A full evaluation agrees.
      cursor->DeactivateFilter(filter);
      cursor->ActivateFilter(filter);
      EXPECT_EQ(Ints(*cursor, 1), c.Shown);
      delete cursor;
    }
  }
}
