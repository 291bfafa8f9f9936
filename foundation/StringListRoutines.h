#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Routines over string lists. Lists compare their items without regard to
// (ASCII) case, as the program's lists do by default.

// A caller's comparison for SortStringList: negative, zero or positive.
using TStringListCompare = std::function<int(const QString&, const QString&)>;

// Sort orders of SortStringList.
enum : int {
  slsName = 0,       // natural order of the names without folder (also 1 and any unknown value)
  slsText = 2,       // the whole item, by the user's locale, ignoring case
  slsDate = 3,       // last-write time of the file the item names
  slsExtension = 4,  // the item's extension, by the user's locale, ignoring case
  slsSize = 5,       // size of the file the item names (-1 when missing)
  slsRandom = 6,     // a random order
  slsCustom = 7,     // the caller's comparison
};

// Sorts list in place by sortBy (see above), reversed with descending (not
// for slsRandom and slsCustom). An exception of compare passes through.
void SortStringList(QStringList& list, int sortBy, bool descending, const TStringListCompare& compare = {});
// Number-aware comparison: "file2" before "file10", ASCII case ignored.
int NaturalCompareText(const QString& a, const QString& b);
// Adds the decimal text of n.
void AddIntToList(QStringList& list, qint64 n);
// List becomes a copy of source, or empty when source is null.
void AssignOrClearList(QStringList& list, const QStringList* source);
// Index of the first item equal to s ignoring ASCII case; -1 when none.
qsizetype IndexOfText(const QStringList& list, const QString& s);
// Deletes the first item equal to s (ignoring case); false when none or s is empty.
bool RemoveFromList(QStringList& list, const QString& s);
// The items joined by delimiter; items holding a character of code 32 or
// less, the delimiter or a double quote are quoted, inner quotes doubled.
QString GetDelimitedList(const QStringList& list, QChar delimiter);
// The item at index, '' outside the list.
QString GetListItem(const QStringList& list, qsizetype index);
// GetListItem as an integer, -1 when it is not one.
int GetListItemInt(const QStringList& list, qsizetype index);
// All items joined with separator, empty items included.
QString JoinList(const QStringList& list, const QString& separator);
// True for no list, no items, or items that hold only characters of code 32 or less.
bool IsStringsEmpty(const QStringList* list);
// Loads the lines of a text file; false when it does not exist or cannot be read.
bool LoadListFromFile(QStringList& list, const QString& fileName);
// Saves the items as lines; false when saving fails.
bool SaveListToFile(const QStringList& list, const QString& fileName);
// Splits s at the first character of delimiter, without empty items, quotes or trimming.
void SplitOnChar(QStringList& list, const QString& delimiter, const QString& s);
// Deletes the empty items at the end of the list.
void TrimTrailingEmptyItems(QStringList& list);
// Puts s at position of a most-recently-used list: an earlier copy at or
// after position (and not beyond searchLimit when that is 0 or more) is
// removed; with maxCount > 0 and searchLimit -1 the list is cut to keep
// fewer than maxCount items before s goes in.
void AddRecentItem(QStringList& list, const QString& s, int maxCount, int searchLimit, int position);
