#pragma once

#include <functional>

// The recipient count of the recipients dialog: exact for small selections
// (and then cached per source), estimated from the member table's record
// count above the limit.

// Recipient sources (the radio buttons' codes).
enum TRecipientSource : int {
  rsAllMembers = 0,
  rsSelectedGroups = 1,
  rsFile = 2,
  rsCustomList = 3,
  rsCheckedMembers = 4,
};

// Selections of at most this many records are counted exactly.
inline constexpr int kExactRecipientCountLimit = 500;

// The count remembered for one source: key = source + 1000; key 1127 with
// count -1 means empty.
class TRecipientCountCache {
public:
  void Clear() {
    fKey = 1127;
    fCount = -1;
  }
  bool Holds(int Source) const { return fKey == Source + 1000; }
  int Count() const { return fCount; }
  void Store(int Source, int Count) {
    fKey = Source + 1000;
    fCount = Count;
  }
  int Key() const { return fKey; }

private:
  int fKey = 1127;
  int fCount = -1;
};

struct TRecipientCountInputs {
  int Source = rsAllMembers;
  int MessageType = 1;                  // 1 e-mail, 2 SMS, 3 letters
  bool OnlyInsertEmailEntries = true;   // every member has an address
  int ListCount = 0;                    // the file's records or the custom lines
  int PlainCount = 0;                   // the member table's records (0 without a data source)
  std::function<int()> ExactCount;      // the members that can receive the message; -1 on failure
};

struct TRecipientCount {
  int Count = 0;
  bool Estimated = false;
};

// The count by the rule: file and custom list their size; e-mail with
// OnlyInsertEmailEntries the plain count; a cached source its count; a
// plain count up to the limit counted exactly and cached; else (or when the
// exact count failed) the plain count, estimated.
TRecipientCount CalculateRecipientCount(const TRecipientCountInputs& In, TRecipientCountCache& Cache);
