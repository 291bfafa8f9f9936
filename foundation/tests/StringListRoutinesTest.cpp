/*
 * Exercises sorting, editing, quoting and storing of string lists. The comparison cases come
 * first, since natural name order builds on them, and the sort tests then run the same entry point
 * with different order codes, a reverse flag and an optional comparison function. Size, date and
 * file tests work on real files in a temporary folder. Many checks start from a list with known
 * content to show whether a routine replaces, extends or leaves it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>

#include <stdexcept>

#include "foundation/DateRoutines.h"
#include "foundation/StringListRoutines.h"
#include "testsupport/TempDir.h"

namespace {

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its sign and not on its size.
int Sign(int v) { return (v > 0) - (v < 0); }

// Creates a file of exactly size bytes and returns its path. The file is closed when f goes out of
// scope, so the sorts see its final size.
QString Write(const qvt::test::TempDir& dir, const char* name, qsizetype size) {
  const QString path = QString::fromStdString(dir.file(name));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(size, 'x'));
  return path;
}

}  // namespace

TEST(NaturalCompare, RunsOfDigitsAndText) {
  // Digit runs compare by value, so x9 comes before x10. Equal values with more leading zeros come
  // first: a002, a02, a2. A name that lacks a further run sorts after one that has it (x after
  // x1), while a shorter text run sorts first (abc before abcd). The underscore follows the letter
  // a, as it does when upper-case codes are compared: 0x5F against 0x41. The number
  // 99999999999999999999 does not fit in 64 bits, so converting runs to integers would break that
  // case.
  struct Case {
    const char *a, *b;
    int sign;
  } cases[] = {
      {"x", "x1", 1},          {"9", "a", -1},          {"file", "file2", 1},     {"file", "file10", 1},
      {"abc", "abcd", -1},     {"a1", "A1", 0},         {"a02", "a2", -1},        {"a002", "a02", -1},
      {"x9", "x10", -1},       {"a1b2", "a1b10", -1},   {"A", "b", -1},           {"_", "a", 1},
      {"file10", "file9", 1},  {"", "", 0},             {"", "a", 1},             {"007", "7", -1},
      {"12345678901234567890", "12345678901234567891", -1}, {"99999999999999999999", "100000000000000000000", -1},
      {"Img12.png", "img12.PNG", 0}, {"v1.10", "v1.9", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(NaturalCompareText(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, because a sort relies on a consistent order.
    EXPECT_EQ(Sign(NaturalCompareText(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(SortStringList, NaturalNameOrderIgnoresFoldersAndCanBeReversed) {
  QStringList list{"a10", "a2", "a02", "a1", "b", "A1"};
  SortStringList(list, slsName, false);
  ASSERT_EQ(list.size(), 6);
  // a1 and A1 compare as equal, so either may come first; lower-casing both keeps the check
  // independent of that.
  EXPECT_EQ(QStringList({list[0], list[1]}).join(',').toLower(), "a1,a1");
  EXPECT_EQ(list.mid(2), QStringList({"a02", "a2", "a10", "b"}));

  QStringList paths{"/z/report10.txt", "/a/report9.txt", "/m/report100.txt"};
  SortStringList(paths, 1, false);
  // Whole paths would put /m before /z. Here the file name alone decides, so 9, 10 and 100 follow
  // their numeric order.
  EXPECT_EQ(paths, QStringList({"/a/report9.txt", "/z/report10.txt", "/m/report100.txt"}));
  SortStringList(paths, slsName, true);
  EXPECT_EQ(paths, QStringList({"/m/report100.txt", "/z/report10.txt", "/a/report9.txt"}));
}

TEST(SortStringList, BySizeDateAndExtensionOfRealFiles) {
  qvt::test::TempDir dir;
  const QString big = Write(dir, "big.txt", 300), small = Write(dir, "small.doc", 10), mid = Write(dir, "mid.Abc", 100);
  const QString missing = QString::fromStdString(dir.file("missing.zzz"));
  QStringList list{big, missing, small, mid};
  SortStringList(list, slsSize, false);
  // A file that does not exist sorts below the 10-byte one, so it comes first here and last in the
  // reversed order.
  EXPECT_EQ(list, QStringList({missing, small, mid, big}));
  SortStringList(list, slsSize, true);
  EXPECT_EQ(list, QStringList({big, mid, small, missing}));

  // Sets a file's modification time, for which Qt needs the file to be open. A failed ASSERT
  // leaves just this lambda, and the test itself goes on.
  const auto setTime = [](const QString& path, int year) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(year, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
  };
  // The years give an order that differs from the order by size, so a sort that used the wrong key
  // would show up.
  setTime(big, 2001);
  setTime(small, 2020);
  setTime(mid, 2010);
  list = {small, big, mid};
  SortStringList(list, slsDate, false);
  EXPECT_EQ(list, QStringList({big, mid, small}));

  list = {big, small, mid};
  SortStringList(list, slsExtension, false);
  EXPECT_EQ(list, QStringList({mid, small, big}));  // .Abc, .doc, .txt: case ignored
}

TEST(SortStringList, TextRandomAndCustomOrders) {
  QStringList list{"beta", "Alpha", "gamma"};
  SortStringList(list, slsText, false);
  EXPECT_EQ(list, QStringList({"Alpha", "beta", "gamma"}));
  SortStringList(list, slsText, true);
  EXPECT_EQ(list, QStringList({"gamma", "beta", "Alpha"}));

  QStringList many;
  for (int i = 0; i < 50; ++i) many << QString::number(i);
  QStringList shuffled = many;
  SortStringList(shuffled, slsRandom, false);
  QStringList back = shuffled;
  SortStringList(back, slsName, false);
  // Sorting the shuffled numbers back must give 0 to 49 again, which proves that no item was lost
  // or doubled. That the shuffle changed the order is not checked, since a random order may equal
  // the old one.
  EXPECT_EQ(back, many);

  QStringList byLength{"ccc", "a", "bb"};
  // The function returns a negative, zero or positive number like the built-in comparisons: for
  // "a" and "ccc" it gives 1 - 3 = -2, so "a" goes first.
  SortStringList(byLength, slsCustom, false, [](const QString& a, const QString& b) { return int(a.size() - b.size()); });
  EXPECT_EQ(byLength, QStringList({"a", "bb", "ccc"}));
}

TEST(SortStringList, ComparisonErrorPassesThroughAndRestoresTheCursor) {
  QStringList list{"b", "a", "c"};
  EXPECT_THROW(SortStringList(list, slsCustom, false,
                              [](const QString&, const QString&) -> int { throw std::runtime_error("bad"); }),
               std::runtime_error);
  // No override cursor may remain after the exception, or the application would keep showing it.
  // For the list just the item count is checked, not the order.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(list.size(), 3);
}

TEST(RecentItems, MovesToTheFrontAndKeepsTheLimit) {
  QStringList full{"one", "two", "three", "four", "five"};
  QStringList list = full;
  // The numbers are the size limit, the search limit for older copies (-1 searches the whole list)
  // and the insert position. With a limit of 5, the new first item pushes out "five".
  AddRecentItem(list, "new", 5, -1, 0);
  EXPECT_EQ(list, QStringList({"new", "one", "two", "three", "four"}));

  list = full;
  AddRecentItem(list, "THREE", 5, -1, 0);
  // The older copy is found regardless of case and removed, and the new spelling takes its place
  // at the front. The count stays at five, so nothing is cut off.
  EXPECT_EQ(list, QStringList({"THREE", "one", "two", "four", "five"}));

  // A copy before position stays; the search limit hides later copies.
  list = {"pinned", "a", "b"};
  AddRecentItem(list, "pinned", 0, -1, 1);
  // A limit of 0 cuts nothing off: three items become four.
  EXPECT_EQ(list, QStringList({"pinned", "pinned", "a", "b"}));
  list = {"a", "b", "c", "d"};
  AddRecentItem(list, "d", 10, 1, 0);
  // The search limit of 1 does not reach the old "d" at index 3, so it remains as a duplicate.
  EXPECT_EQ(list, QStringList({"d", "a", "b", "c", "d"}));

  list = {"a"};
  AddRecentItem(list, "", 5, -1, 0);
  EXPECT_EQ(list, QStringList({"a"}));
  AddRecentItem(list, "z", 5, -1, 9);  // a position past the end appends
  EXPECT_EQ(list, QStringList({"a", "z"}));
}

TEST(ListItems, SafeAccessAndTests) {
  const QStringList list{"12", "x", ""};
  EXPECT_EQ(GetListItem(list, -1), "");
  EXPECT_EQ(GetListItem(list, list.size()), "");
  EXPECT_EQ(GetListItem(list, 1), "x");
  EXPECT_EQ(GetListItemInt(list, 0), 12);
  EXPECT_EQ(GetListItemInt(list, 1), -1);
  // Text that is no number and an index outside the list both give -1, so a caller cannot tell
  // them from a stored -1.
  EXPECT_EQ(GetListItemInt(list, 7), -1);

  const QStringList oneEmpty{""}, blanks{" ", "\t"};
  EXPECT_TRUE(IsStringsEmpty(nullptr));
  EXPECT_TRUE(IsStringsEmpty(&oneEmpty));
  // Items made of blanks or tabs count as empty, as does a null list pointer.
  EXPECT_TRUE(IsStringsEmpty(&blanks));
  EXPECT_FALSE(IsStringsEmpty(&list));

  QStringList edit{"Apple", "pear", "apple"};
  EXPECT_FALSE(RemoveFromList(edit, ""));
  EXPECT_TRUE(RemoveFromList(edit, "APPLE"));
  // One call removes the first match, whatever its case; the later "apple" stays.
  EXPECT_EQ(edit, QStringList({"pear", "apple"}));
  EXPECT_FALSE(RemoveFromList(edit, "plum"));

  QStringList trailing{"a", "", "b", "", ""};
  TrimTrailingEmptyItems(trailing);
  // The empty item between a and b is kept, because trimming stops at the last item with text.
  EXPECT_EQ(trailing, QStringList({"a", "", "b"}));
  EXPECT_EQ(JoinList(trailing, "; "), "a; ; b");

  QStringList target{"old"};
  AddIntToList(target, -42);
  EXPECT_EQ(target, QStringList({"old", "-42"}));
  AssignOrClearList(target, &list);
  EXPECT_EQ(target, list);
  AssignOrClearList(target, nullptr);
  EXPECT_TRUE(target.isEmpty());
}

TEST(ListItems, DelimitedTextQuotesWhatNeedsIt) {
  // A blank, the delimiter or a quote puts an item in quotes, and inner quotes are doubled. An
  // empty item is written as nothing, which is why the text ends with the delimiter.
  EXPECT_EQ(GetDelimitedList({"a", "b c", "d;e", "say \"hi\"", ""}, ';'), "a;\"b c\";\"d;e\";\"say \"\"hi\"\"\";");
  EXPECT_EQ(GetDelimitedList({"plain", "x,y"}, ','), "plain,\"x,y\"");
  EXPECT_EQ(GetDelimitedList({}, ','), "");
}

TEST(ListFiles, SaveLoadAndSplit) {
  qvt::test::TempDir dir;
  const QString name = QString::fromStdString(dir.file("list.txt"));
  const QStringList items{"first", "", "Grüße", "last"};
  ASSERT_TRUE(SaveListToFile(items, name));
  QStringList back{"stale"};
  ASSERT_TRUE(LoadListFromFile(back, name));
  EXPECT_EQ(back, items);
  EXPECT_FALSE(LoadListFromFile(back, QString::fromStdString(dir.file("missing.txt"))));
  EXPECT_EQ(back, items);  // a failed load leaves the list
  EXPECT_FALSE(SaveListToFile(items, QString::fromStdString(dir.file("no/such/list.txt"))));

  QFile crlf(QString::fromStdString(dir.file("crlf.txt")));
  ASSERT_TRUE(crlf.open(QIODevice::WriteOnly));
  crlf.write("a\r\nb\xe9\r\n");  // Windows-1252 from an older version
  crlf.close();
  ASSERT_TRUE(LoadListFromFile(back, crlf.fileName()));
  // A lone 0xE9 byte is not valid UTF-8, so the file is read as Windows-1252. The CRLF line ends
  // do not become part of the items.
  EXPECT_EQ(back, QStringList({"a", QString::fromUtf8("b\xc3\xa9")}));

  QStringList split;
  SplitOnChar(split, ";,", "a;;\"b;c\"; d");
  // Either character of ";," separates items, and empty pieces are dropped. Quotes have no special
  // meaning here, so "b;c" is cut in two, and the blank before d is kept.
  EXPECT_EQ(split, QStringList({"a", "\"b", "c\"", " d"}));
  SplitOnChar(split, "", "whole");
  EXPECT_EQ(split, QStringList({"whole"}));
}
