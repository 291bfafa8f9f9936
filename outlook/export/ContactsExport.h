#pragma once

#include <QList>

#include "incoming/OutlookFolder.h"
#include "platform/MailClient.h"

class TdmML;

// Members written into contacts of a contacts folder of the mail client:
// the current member, or a list of members by ID with the progress window.
// Errors never leave these routines: they are shown and logged.

struct TContactsExportOptions {
  bool NoDuplicates = false;        // an existing contact of the address is rewritten
  bool GroupsAsCategories = false;  // the member's groups become its categories
};

// Members above this count end with the completion beep.
constexpr int kContactsExportBeepCount = 100;

class TContactsExport {
public:
  explicit TContactsExport(TdmML& DM) : fDM(DM) {}

  // The current member of tblMain.
  void AddCurrentMember(const TOutlookFolder& Folder, const TContactsExportOptions& Options);
  // Each member of MemberIDs in turn, with the progress window; a cancel
  // ends the run, and for a failing member the user is asked whether to
  // go on.
  void AddMembers(const TOutlookFolder& Folder, const QList<int>& MemberIDs, const TContactsExportOptions& Options);

private:
  // The folder, opened (errors shown); null when it cannot be.
  PMailFolder OpenFolder(const TOutlookFolder& Folder);
  // Writes the current member into its contact; raises on failure.
  void WriteCurrentMember(const PMailFolder& Folder, const TContactsExportOptions& Options);

  TdmML& fDM;
};
