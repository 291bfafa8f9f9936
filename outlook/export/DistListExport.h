#pragma once

#include <QString>
#include <QStringList>

#include "incoming/OutlookFolder.h"

class TdmML;

// Groups written as distribution lists into a contacts folder of the mail
// client: one list per group named after it, holding each address of the
// group once. The list made last time for the group (its entry ID kept in
// [DistributionLists] of the settings file) is deleted first.

// A group above this many members is exported only after a question.
constexpr int kDistListMemberLimit = 600;
// Groups above this many members end with the completion beep.
constexpr int kDistListBeepCount = 100;

class TDistListExport {
public:
  // SettingsFile: the settings file holding [DistributionLists].
  TDistListExport(TdmML& DM, QString SettingsFile) : fDM(DM), fSettingsFile(std::move(SettingsFile)) {}

  // The list of one group; False only when the user cancelled the progress
  // window. Every other failure is shown and answered True, so that the
  // next group is still tried.
  bool CreateDistributionList(const TOutlookFolder& Folder, const QString& GroupName, bool ShowEmptyGroupMessage);
  // CreateDistributionList for each group in turn (with the empty-group
  // message), stopping at the first False; False when it stopped so.
  bool ExportGroups(const TOutlookFolder& Folder, const QStringList& GroupNames);

private:
  TdmML& fDM;
  QString fSettingsFile;
};
