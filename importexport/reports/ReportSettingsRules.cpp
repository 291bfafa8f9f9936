/*
 * Gives the captions, enabled state and ticked state of the items in the group and member reports,
 * and turns a typed count into the number to store. The functions keep no state and read just
 * their arguments. History has no flag of its own: a count above 0 means ticked, which is why
 * StoredReportCount returns 0 for an unticked box.
 */
#include "importexport/reports/ReportSettingsRules.h"

#include "foundation/ProgramSettings.h"

// Blanks around the number are accepted, so " 25 " gives 25; empty text, letters, negative numbers
// and values too large for an int all give 0.
int StoredReportCount(bool Ticked, const QString& Text) {
  if (!Ticked) return 0;
  bool ok = false;
  const int value = Text.trimmed().toInt(&ok);
  return ok && value > 0 ? value : 0;
}

// The captions stand in the same order as the cases of GroupReportItemTicked; a new item needs the
// same place in both.
QStringList GroupReportItemCaptions() {
  return {QStringLiteral("Group List"),    QStringLiteral("Membership Graph"), QStringLiteral("Activity Detail"),
          QStringLiteral("Activity Graph"), QStringLiteral("Sending Detail "), QStringLiteral("Sending Graph"),
          QStringLiteral("Group History")};
}

// Group list and sending items belong to list reports and history to single groups; the remaining
// items are available in both.
bool GroupReportItemEnabled(TGroupReportItem Item, bool ListReport) {
  switch (Item) {
    case griGroupList:
    case griSendingDetail:
    case griSendingGraph: return ListReport;
    case griGroupHistory: return !ListReport;
    default: return true;
  }
}

bool GroupReportItemTicked(const TReportSettings& S, TGroupReportItem Item) {
  switch (Item) {
    case griGroupList: return S.Groups_GroupList;
    case griMembershipGraph: return S.Groups_MembershipGraph;
    case griActivityDetail: return S.Groups_ActivityDetail;
    case griActivityGraph: return S.Groups_ActivityGraph;
    case griSendingDetail: return S.Groups_SendingDetail;
    case griSendingGraph: return S.Groups_SendingGraph;
    case griGroupHistory: return S.Groups_HistoryCount > 0;
  }
  // Reached only by a value outside the listed cases, which then counts as not ticked.
  return false;
}

QString GroupReportCaption(bool ListReport) {
  return ListReport ? QStringLiteral("Mailing List Report Properties") : QStringLiteral("Group Report Properties");
}

QString GroupReportIncludeCaption(bool ListReport) {
  return ListReport ? QStringLiteral("Include in Mailing List Report:") : QStringLiteral("Include in Group Report:");
}

QStringList MemberReportItemCaptions() {
  return {QStringLiteral("Membership Info"), QStringLiteral("Custom Fields"),  QStringLiteral("Photo"),
          QStringLiteral("Map"),             QStringLiteral("Activity Graph"), QStringLiteral("History")};
}

// The cases follow the order of MemberReportItemCaptions, so a change to one list has to be made
// in the other too.
bool MemberReportItemTicked(const TReportSettings& S, TMemberReportItem Item) {
  switch (Item) {
    case mriInformation: return S.Member_Information;
    case mriCustomFields: return S.Member_CustomFields;
    case mriPhoto: return S.Member_Photo;
    case mriMap: return S.Member_Map;
    case mriGraph: return S.Member_Graph;
    case mriHistory: return S.Member_HistoryCount > 0;
  }
  return false;
}
