#pragma once

#include <QString>

// The pages of the Options window in their fixed order; the index a caller
// passes to open a page counts from 0 in this order.
enum class TOptionsPage {
  Groups,
  EmailProcessing,
  OptIn,
  AutoEmails,
  Sending,
  ISPLimits,
  MemberSending,
  Synonym,
  Exception,
  Undeliverable,
  Database,
  OtherOptions,
};
constexpr int kOptionsPageCount = 12;

// One page: the object name of its tab, its caption and its help topic.
struct TOptionsPageInfo {
  TOptionsPage Page;
  const char* Name;
  const char* Caption;
  const char* HelpTopic;
};

// The page of that order (0 .. kOptionsPageCount - 1).
const TOptionsPageInfo& OptionsPageInfo(TOptionsPage Page);
// The page at an opener's index; false for an index out of range.
bool OptionsPageOfIndex(int Index, TOptionsPage& Page);
inline int OptionsPageIndex(TOptionsPage Page) { return static_cast<int>(Page); }
