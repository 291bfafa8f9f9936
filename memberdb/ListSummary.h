#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

#include "foundation/DateRoutines.h"

class TdmML;

// The property list of the mailing list, or of the group tblGroups stands
// on: header lines, the group's counters, the highs and lows of the
// statistics rows from FromDate (0: all rows) and the group's settings.

// The program-wide switches of the automated messages a group may choose
// for, and whether members may send to groups.
struct TListSummarySwitches {
  bool MemberSending = false;  // [Member_Sending] AllowMemberSending
  bool Welcome = true, SubscribeAck = true, UnsubscribeAck = true, DoubleOptIn = true, DoubleOptOut = true,
       Reminder = true;
};

struct TListSummaryOptions {
  bool SkipStatistics = false;
  bool ShowSettings = false;
  bool ShowHeader = true;
  bool IsList = true;
  bool ForLinesOnly = true;  // no grid: an empty group description is left out
  TDateTime FromDate = 0;
  TListSummarySwitches Switches;
  // With ShowSettings: the name of the sending profile of an ID above 0,
  // '' when there is none (the line then reads "Default"). Without it the
  // line gives the ID.
  std::function<QString(int ProfileID)> SendingProfileName;
};

using TSummaryLine = std::pair<QString, QString>;  // caption, value

// The lines; an error gives the one line "Statistics Error: " and the
// message with an empty value.
std::vector<TSummaryLine> GetListSummary(TdmML& DM, const TListSummaryOptions& Options);
// The lines as caption, Separator, value.
QStringList ListSummaryText(const std::vector<TSummaryLine>& Lines, const QString& Separator);
// "Custom" (1), "None" (2) or "Default"; "None" reads "Default" while the
// switch of that message is off, and both off read "-".
QString GroupMessageChoiceText(int Choice, bool SwitchOn);
