#pragma once

#include <functional>

#include "gui/memberdb/GroupEditRules.h"
#include "memberdb/ListSummary.h"

class TdmML;

// The settings the group editor and the list summary read, as the program
// holds them.
struct TGroupEditorProgramSettings {
  TGroupEditSettings Editor;
  TListSummarySwitches Switches;  // MemberSending: [Member_Sending] AllowMemberSending
  bool SubscribeDoubleOptIn = false;
  bool UnsubscribeDoubleOptIn = false;
};

// Installs the group editor behind the deletion dialog's new-group button
// (SetNewGroupEditorHook) and the list summary of the properties window
// (SetListSummaryHook), over the open database and the program's settings.
void InstallGroupEditorServices(std::function<TdmML*()> Database,
                                std::function<TGroupEditorProgramSettings()> Settings);
// The summary of the whole list since Since as "caption|value" lines.
QStringList ListSummaryGridLines(TdmML& DM, TDateTime Since, const TListSummarySwitches& Switches);
