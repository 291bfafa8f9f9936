/*
 * Builds two equal tables for each case and runs the same list of steps on both. A step acts on
 * one side and returns a text telling where its table then stands, so comparing two strings
 * compares the ID, Bof and Eof together with any number or bookmark the step asked for. The cases
 * are plain data: the loop runs the Before steps, places each side in its own way, then runs the
 * remaining steps in pairs. The second test asks for record numbers directly while another dataset
 * adds a record.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/tests/TableTestSupport.h"

// After a Locate the dataset leaves the record number to RecNo and the
// cursor its entry in the active index to the next step. Each case runs the
// same steps on a table placed by a Locate through another index and on a
// copy placed by its record number, and compares what each step shows.

namespace qvt::test {
namespace {

// The IDs run from 1 to kRows without gaps, so in a fresh table an ID equals its record number.
// The targets in Cases() depend on this, and the last-record case uses kRows itself.
constexpr int kRows = 1500;

// The pointers are borrowed from the fixture's fTables and end when that list is cleared.
struct TSide {
  TLORNEXTable* Table = nullptr;
  TLORNEXTable* Other = nullptr;  // another dataset on the same table
};

using TStep = std::function<QString(TSide&)>;

// Text order differs from number order: the address for 10 sorts before the one for 2. A place in
// the Email index therefore says nothing about the place in the ID order.
QString Email(int id) { return QStringLiteral("m%1@example.org").arg(id); }

int Id(TLORNEXTable& table) { return table.FieldByName(QStringLiteral("ID"))->AsInteger(); }

// Record 1500 with Eof set gives "1500 eof"; with neither flag set only the ID and a space remain.
QString Shown(TLORNEXTable& table) {
  return QStringLiteral("%1 %2%3").arg(Id(table)).arg(table.Bof() ? "bof" : "").arg(table.Eof() ? "eof" : "");
}

TStep Next() {
  return [](TSide& side) {
    side.Table->Next();
    return "next " + Shown(*side.Table);
  };
}

TStep Prior() {
  return [](TSide& side) {
    side.Table->Prior();
    return "prior " + Shown(*side.Table);
  };
}

TStep RecNo() {
  return [](TSide& side) { return QStringLiteral("recno %1").arg(side.Table->RecNo()); };
}

TStep Bookmark() {
  // The bookmark's bytes go into the text, so the two sides must agree on them exactly, besides
  // returning to the same record after the step away.
  return [](TSide& side) {
    const TBookmark bookmark = side.Table->GetBookmark();
    side.Table->Next();
    side.Table->GotoBookmark(bookmark);
    return QStringLiteral("bookmark %1 back ").arg(QString::fromLatin1(bookmark.toHex())) + Shown(*side.Table);
  };
}

TStep ToRecNo(int offset) {
  return [offset](TSide& side) {
    // The offset starts from the number the table reports, so this step also asks for RecNo: from
    // 900, +1 leads to 901 and then -3 to 898.
    side.Table->SetRecNo(side.Table->RecNo() + offset);
    return "to " + Shown(*side.Table);
  };
}

TStep EditName() {
  return [](TSide& side) {
    side.Table->Edit();
    side.Table->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("edited"));
    side.Table->Post();
    return "edit " + Shown(*side.Table);
  };
}

// The ID changed: the record moves in the primary order.
TStep EditId(int delta) {
  // With a delta of 5000, ID 800 becomes 5800, beyond the highest stored ID, so the record ends up
  // last.
  return [delta](TSide& side) {
    side.Table->Edit();
    TField* id = side.Table->FieldByName(QStringLiteral("ID"));
    id->SetAsInteger(id->AsInteger() + delta);
    side.Table->Post();
    return "edit id " + Shown(*side.Table);
  };
}

TStep Delete() {
  return [](TSide& side) {
    side.Table->Delete();
    return "delete " + Shown(*side.Table);
  };
}

TStep Locate(int id) {
  return [id](TSide& side) {
    // Searches by Email while the primary index stays active. IDs of 0 and below match nothing,
    // which gives the failed locates.
    const bool found = side.Table->Locate(QStringLiteral("Email"), Email(id), 0);
    return QStringLiteral("locate %1 ").arg(found) + Shown(*side.Table);
  };
}

TStep Lookup(int id) {
  return [id](TSide& side) {
    // Reads the name of another record; the position added to the text reveals a side that was
    // moved by it.
    const QVariant name = side.Table->Lookup(QStringLiteral("Email"), Email(id), QStringLiteral("Name"));
    return "lookup " + name.toString() + " " + Shown(*side.Table);
  };
}

TStep Range(int low, int high) {
  return [low, high](TSide& side) {
    TLORNEXTable& table = *side.Table;
    // Between SetRangeStart and ApplyRange the assignments to ID set the bounds and leave the
    // record alone.
    table.SetRangeStart();
    table.FieldByName(QStringLiteral("ID"))->SetAsInteger(low);
    table.SetRangeEnd();
    table.FieldByName(QStringLiteral("ID"))->SetAsInteger(high);
    table.ApplyRange();
    return "range " + Shown(table);
  };
}

TStep Filter(const QString& text) {
  return [text](TSide& side) {
    side.Table->SetFilter(text);
    side.Table->SetFiltered(true);
    return "filter " + Shown(*side.Table);
  };
}

TStep OtherAppends(int id) {
  // The change goes through the second dataset and the text is fixed, so its effect on side.Table
  // appears only in the steps that follow.
  return [id](TSide& side) {
    TLORNEXTable& other = *side.Other;
    other.Append();
    other.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
    other.FieldByName(QStringLiteral("Email"))->SetAsString(Email(id));
    other.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("other"));
    other.Post();
    return QStringLiteral("other appended");
  };
}

TStep OtherDeletes(int id) {
  return [id](TSide& side) {
    if (!side.Other->Locate(QStringLiteral("ID"), id, 0)) return QStringLiteral("other found none");
    side.Other->Delete();
    return QStringLiteral("other deleted");
  };
}

// Target is an ID. Before holds what must be in force when the target is placed, such as a range
// or a filter; Steps run from the placed record on.
struct TCase {
  const char* Name;
  int Target;
  std::vector<TStep> Before;
  std::vector<TStep> Steps;
};

// Where RecNo() stands in a list matters: first, it is asked on a freshly located record; after
// Next() or Prior(), the move happens before any number was asked. The changes by the other
// dataset fall before the target (-7 and 3), right behind it (601) or on it (600).
std::vector<TCase> Cases() {
  return {
      {"record number", 700, {}, {RecNo(), Next(), RecNo()}},
      {"next and prior", 700, {}, {Next(), Prior(), Prior(), RecNo()}},
      {"the last record", kRows, {}, {Next(), RecNo(), Prior()}},
      {"the first record", 1, {}, {Prior(), RecNo(), Next()}},
      {"bookmark", 333, {}, {Bookmark(), RecNo(), Next()}},
      {"record number moves", 900, {}, {ToRecNo(1), ToRecNo(-3), Next()}},
      {"edit and post", 800, {}, {EditName(), RecNo(), Next()}},
      {"edit moving the record", 800, {}, {EditId(5000), RecNo(), Prior()}},
      {"delete", 1000, {}, {Delete(), RecNo(), Next(), Prior()}},
      {"a second locate", 100, {}, {Locate(1200), RecNo(), Prior()}},
      {"a failed locate", 100, {}, {Locate(0), RecNo(), Next()}},
      {"a lookup", 100, {}, {Lookup(1300), RecNo(), Next()}},
      {"a lookup then a failed locate", 100, {}, {Lookup(1300), Locate(-5), Prior(), RecNo()}},
      {"a range", 600, {Range(500, 900)}, {RecNo(), Next(), RecNo(), Prior()}},
      {"a filter", 600, {Filter(QStringLiteral("ID > 550"))}, {RecNo(), Prior(), Next()}},
      {"another dataset appends before", 600, {}, {OtherAppends(-7), Next(), RecNo(), Prior()}},
      {"another dataset deletes before", 600, {}, {OtherDeletes(3), Prior(), RecNo()}},
      {"another dataset deletes after", 600, {}, {OtherDeletes(601), Next(), RecNo()}},
      {"another dataset deletes it", 600, {}, {OtherDeletes(600), Next(), RecNo()}},
  };
}

class DataSetLocateTest : public TableTest {
protected:
  // ID (the primary index), Email (ByEmail, unique) and Name; the records
  // stored last ID first.
  void MakeTable(const QString& name) {
    auto table = NewTable(name);
    table->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
    table->FieldDefs().Add(QStringLiteral("Email"), ftString, 60);
    table->FieldDefs().Add(QStringLiteral("Name"), ftString, 40);
    table->IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
    table->IndexDefs().Add(QStringLiteral("ByEmail"), QStringLiteral("Email"), ixUnique);
    table->CreateTable();
    table->Open();
    // Storing 1500 first and 1 last reverses the ID order, so a number taken from the order of
    // storage would be wrong: ID 1 is stored last but is record 1.
    for (int id = kRows; id >= 1; --id) {
      table->Append();
      table->FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
      table->FieldByName(QStringLiteral("Email"))->SetAsString(Email(id));
      table->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("n%1").arg(id));
      table->Post();
    }
  }

  TSide OpenSide(const QString& name) {
    // Both tables are in the list before their addresses are taken; the list owns them, and its
    // growth moves only the owning pointers.
    fTables.push_back(NewTable(name));
    fTables.push_back(NewTable(name));
    TSide side{fTables[fTables.size() - 2].get(), fTables.back().get()};
    side.Table->Open();
    side.Other->Open();
    return side;
  }

  std::vector<std::unique_ptr<TLORNEXTable>> fTables;
};

TEST_F(DataSetLocateTest, AfterALocateTheDataSetActsAsIfPlacedOnTheRecord) {
  int number = 0;
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    // Each case gets a fresh pair, l0 and p0, then l1 and p1, because steps edit and delete
    // records.
    const QString located = QStringLiteral("l%1").arg(number);
    const QString placed = QStringLiteral("p%1").arg(number++);
    MakeTable(located);
    MakeTable(placed);
    TSide byLocate = OpenSide(located);
    TSide byNumber = OpenSide(placed);
    for (const TStep& step : c.Before) EXPECT_EQ(step(byLocate), step(byNumber));
    ASSERT_TRUE(byLocate.Table->Locate(QStringLiteral("Email"), Email(c.Target), 0));
    ASSERT_EQ(Id(*byLocate.Table), c.Target);
    // The copy's records are numbered in ID order from 1 on, inside a range
    // from its start (a filter leaves the numbers). SetRecNo moves (clearing
    // Bof and Eof) only from another record.
    byNumber.Table->First();
    // With the range 500 to 900, First stands on 500 and target 600 gets number 600 - 500 + 1 =
    // 101. With the filter ID > 550 it stays 600.
    const int position = byNumber.Table->Cursor()->RangeActive() ? c.Target - Id(*byNumber.Table) + 1 : c.Target;
    // This matters for target 1, where First already stands on the wanted record with Bof set.
    if (byNumber.Table->RecNo() == position) byNumber.Table->Last();
    byNumber.Table->SetRecNo(position);
    ASSERT_EQ(Id(*byNumber.Table), c.Target);
    for (const TStep& step : c.Steps) {
      const QString expected = step(byNumber);
      EXPECT_EQ(step(byLocate), expected);
    }
    fTables.clear();
  }
}

// A locate's record number is found when asked, not with the locate.
TEST_F(DataSetLocateTest, ALocateLeavesTheRecordNumberToRecNo) {
  MakeTable(QStringLiteral("t"));
  TSide side = OpenSide(QStringLiteral("t"));
  TLORNEXTable& table = *side.Table;
  ASSERT_TRUE(table.Locate(QStringLiteral("Email"), Email(1234), 0));
  // Another dataset puts a record before it: the number asked now counts it.
  OtherAppends(-1)(side);
  // The record with ID -1 comes first in the order, so ID 1234 is now number 1235. A number fixed
  // during the Locate would still be 1234.
  EXPECT_EQ(table.RecNo(), 1235);
  EXPECT_EQ(table.RecNo(), 1235);
  ASSERT_TRUE(table.Locate(QStringLiteral("Email"), Email(10), 0));
  table.Next();
  EXPECT_EQ(Id(table), 11);
  // ID 11 is the twelfth record, counting the one with ID -1.
  EXPECT_EQ(table.RecNo(), 12);
}

}  // namespace
}  // namespace qvt::test
