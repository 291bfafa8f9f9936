#pragma once

#include <QString>

// When a sending task stops delivering to a recipient (unsubscribing always
// does, so it is not a field). Stored with tasks and campaigns in the text
// form of StopDeliveryConditionsToText.
struct TStopDeliveryConditions {
  QString StopGroup;  // the recipient joined this group; '' for none
  QString StopField;  // a member field; '' for none
  QString StopValue;  // the value of StopField that stops delivery
  int StopDays = 0;   // the recipient was active within this many days; 0 or less for none

  bool operator==(const TStopDeliveryConditions&) const = default;
};

// Empty strings, StopDays 0.
void ClearStopDeliveryConditions(TStopDeliveryConditions& C);
// "StopGroup=..", "StopField=..", "StopValue=..", "StopDays=n" joined by CR LF;
// '' when there is no group, no field and no day limit.
QString StopDeliveryConditionsToText(const TStopDeliveryConditions& C);
// Clears C and fills it from the text form; unknown lines (and lines in
// another letter case) are ignored, a later line for a field wins.
void ParseStopDeliveryConditions(const QString& S, TStopDeliveryConditions& C);
// The conditions for the user: 'Joins group "x", Field "f" is "v", Activity
// in last n days, Unsubscribes', each part only when set.
QString DescribeStopDeliveryConditions(const TStopDeliveryConditions& C);
