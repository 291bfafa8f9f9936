#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "messages/RecipientFieldValues.h"
#include "tasks/SendListExclusions.h"

class TdmML;

// Filling a send list: from the members of tblMain as the caller filtered
// them, from typed or pasted lines, or from the open recipients file. Every
// recipient passes the exclusion rules; an address the list holds already
// (ignoring case) is left out. A fill that is cancelled or fails answers
// false and leaves none of its rows in the list, so that no run sends to a
// half-built list.

// The index of tblMain that a send order names; '' keeps the current one.
QString SendOrderIndex(int SendOrder);

struct TSendListFillOptions {
  bool ShowErrors = false;
  int Kind = rkEmail;               // rkSms: mobile numbers
  bool ValidationList = false;      // a list for address validation: no exclusions, no history
  bool AdminHistory = true;         // history 6005 (administrator message), else 5007
  TSendExclusions Exclusions;
  bool Personalized = false;
  int PersonalizationSource = rvmCurrentMember;
  QStringList PersonalizationFields;
  int SendingLogID = -1;            // the sending-log row the history names (-1 none)
  int SendOrder = 0;                // member order: 1 e-mail, 2 domain ... 12 mobile; 0 as it stands
  int CommitInterval = 10000;       // members between commits of a fill from tblMain
};

// While one lives, the fills do not record the sending on the members they
// add (RecordAdminMessageSent: history and administrator counters) but
// collect them, so that a caller that may still abandon the list records
// them only once its task stands. What is not recorded when it goes is
// forgotten. One at a time.
class TDeferredMemberRecords {
public:
  TDeferredMemberRecords();
  ~TDeferredMemberRecords();
  TDeferredMemberRecords(const TDeferredMemberRecords&) = delete;
  TDeferredMemberRecords& operator=(const TDeferredMemberRecords&) = delete;
  // Records every collected member now, then forgets them. Best effort: a
  // member that cannot be found or written is logged and skipped.
  void Record(TdmML& DM);
  // Forgets the collected members (a fill that failed or was emptied).
  void Discard() { fEntries.clear(); }
  int Count() const { return int(fEntries.size()); }

  struct TEntry {
    int MemberID, SendingLogID, HistoryCode;
  };
  void Add(const TEntry& Entry) { fEntries.push_back(Entry); }

private:
  std::vector<TEntry> fEntries;
};

// The members of tblMain (empties the list first).
bool AddToSendListFromMainTable(TdmML& DM, int Which, const TSendListFillOptions& Options);
// Lines of addresses ("Name <address>", bare addresses) or, for SMS, numbers
// followed by a name; ClearFirst empties the list first.
bool AddToSendListFromStrings(TdmML& DM, int Which, const QStringList& Lines, bool ClearFirst,
                              const TSendListFillOptions& Options);
// The records of the open recipients file (empties the list first). False,
// with an error, when no recipients file is open.
bool AddToSendListFromFile(TdmML& DM, int Which, const TSendListFillOptions& Options);
