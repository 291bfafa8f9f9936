/*
 * Connects the group editor and the list summary to dialogs that reach them through hooks. Both
 * hooks ask for the database and the settings anew at each call, so later changes count without a
 * new installation. Without an open database they answer with an empty name or no lines.
 */
#include "gui/memberdb/GroupEditorServices.h"

#include <QApplication>

#include "gui/memberdb/DatabasePropertiesHooks.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/memberdb/dlgGroupEdit.h"

QStringList ListSummaryGridLines(TdmML& DM, TDateTime Since, const TListSummarySwitches& Switches) {
  TListSummaryOptions o;
  o.IsList = true;
  o.ShowHeader = false;
  o.ForLinesOnly = false;
  o.FromDate = Since;
  o.Switches = Switches;
  return ListSummaryText(GetListSummary(DM, o), QStringLiteral("|"));
}

void InstallGroupEditorServices(std::function<TdmML*()> Database,
                                std::function<TGroupEditorProgramSettings()> Settings) {
  SetNewGroupEditorHook([Database, Settings](QWidget*) -> QString {
    TdmML* db = Database ? Database() : nullptr;
    if (!db) return QString();
    const TGroupEditorProgramSettings s = Settings ? Settings() : TGroupEditorProgramSettings{};
    // The editor's settings live in one shared object, so they are copied there before the editor
    // opens.
    GroupEditSettings() = s.Editor;
    QString name;
    EditGroupInTree(*db, nullptr, s.Switches.MemberSending, s.SubscribeDoubleOptIn, -1, s.UnsubscribeDoubleOptIn, name);
    return name;
  });
  SetListSummaryHook([Database, Settings](TDateTime Since) -> QStringList {
    TdmML* db = Database ? Database() : nullptr;
    if (!db) return {};
    const TGroupEditorProgramSettings s = Settings ? Settings() : TGroupEditorProgramSettings{};
    return ListSummaryGridLines(*db, Since, s.Switches);
  });
}
