#pragma once

#include <QString>
#include <QStringList>

struct TReportSettings;

// The rules of the three report settings dialogs, apart from their widgets.

// What a count box stores: its number when ticked and not cleared, else 0
// (a count of 0 switches the section off).
int StoredReportCount(bool Ticked, const QString& Text);

// The items of the group report's check list, in their order.
enum TGroupReportItem {
  griGroupList,
  griMembershipGraph,
  griActivityDetail,
  griActivityGraph,
  griSendingDetail,
  griSendingGraph,
  griGroupHistory,
};
QStringList GroupReportItemCaptions();
// The list-only items for the whole list, "Group History" for a group.
bool GroupReportItemEnabled(TGroupReportItem Item, bool ListReport);
bool GroupReportItemTicked(const TReportSettings& Settings, TGroupReportItem Item);
// The window's caption and the check list's heading.
QString GroupReportCaption(bool ListReport);
QString GroupReportIncludeCaption(bool ListReport);

// The items of the member report's check list, in their order.
enum TMemberReportItem { mriInformation, mriCustomFields, mriPhoto, mriMap, mriGraph, mriHistory };
QStringList MemberReportItemCaptions();
bool MemberReportItemTicked(const TReportSettings& Settings, TMemberReportItem Item);
