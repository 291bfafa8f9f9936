#pragma once

#include <QString>

#include <array>
#include <vector>

#include "foundation/DateRoutines.h"

class TdmML;

// One row of the history table as a member's history list reads it.
struct TMemberHistoryRow {
  int Index = 0;
  int HistoryCode = 0;
  TDateTime Date = 0;
  QString Email;
  QString Detail;
  int DetailID = 0;
  int MessageID = 0;
};

// One shown item of the list: its image (the code's icon), caption (two
// blanks and the short date), display text, the row's Index and view key.
struct TMemberHistoryItem {
  int Image = -1;
  QString Caption;
  QString Text;
  int Index = 0;
  int ViewKey = -1;
  TDateTime Date = 0;
};

// One bar of the activity chart: a year and its number of items.
struct TMemberHistoryBar {
  int Year = 0;
  int Count = 0;
};

// What the view commands of the selected item show.
struct THistoryActionStates {
  bool ViewSubscribeVisible = false;
  bool ViewSubscribeEnabled = false;
  bool EditVisible = false;
  bool ViewMessageVisible = false;
  bool ViewVisible = false;
};

// A member's history as the History and Activity pages show it: the rows
// turned into items with their view keys, and the items counted per year
// over the ten years up to the current one.
class TMemberHistoryList {
public:
  static constexpr int kYears = 10;
  static constexpr int kAlwaysShownYears = 3;

  // The rows of the member (UserID), in the engine's order; EError "History
  // retrieval error" when the query fails.
  static std::vector<TMemberHistoryRow> ReadRows(TdmML& DM, int MemberID);

  // Builds the items of Rows; a row whose display text is empty is skipped.
  // CurrentYear sets the ten counted years.
  void Load(const std::vector<TMemberHistoryRow>& Rows, int CurrentYear);
  void Clear();
  const std::vector<TMemberHistoryItem>& Items() const { return fItems; }
  // Items per year, [0] the year CurrentYear - 9.
  const std::array<int, kYears>& YearCounts() const { return fYearCounts; }
  // The bars: from the first counted year with items, always the last three.
  std::vector<TMemberHistoryBar> Bars() const;

  // The view key of a row: MessageID + 1000000, else Index + 9000000 for a
  // contact-log code, else DetailID for a stored-subscribe code, else -1.
  static int ViewKey(const TMemberHistoryRow& Row);
  // The key decoded; -1 when the key does not hold that kind.
  static int MessageIDOfKey(int Key);
  static int SubscribeGroupOfKey(int Key);
  static int EditableIndexOfKey(int Key);
  // The commands shown for the key.
  static THistoryActionStates ActionStates(int Key, bool SaveSubscribeMessages, bool HistoryAccess,
                                           bool HasStoredMessage);

private:
  std::vector<TMemberHistoryItem> fItems;
  std::array<int, kYears> fYearCounts{};
  int fCurrentYear = 0;
};
