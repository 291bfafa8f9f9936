#include "mainwindow/HistoryGridsServices.h"

#include <QPointer>

#include "gui/controls/DataGrid.h"
#include "mainwindow/ActionAvailability.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanelHooks.h"
#include "mainwindow/SidePanels.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/loggrids/HistoryGrids.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

int gInstalledFor = 0;

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

TLogGridsHost HostOf(Tfrmmain& Window) {
  QPointer<Tfrmmain> window(&Window);
  TLogGridsHost host;
  host.Database = [] { return OpenDatabase(); };
  host.Settings = [window] {
    TLogGridSettings s;
    if (!window) return s;
    const TSettingsRecords& r = window->Settings().Records();
    s.EnableSMSSending = r.Flags.EnableSMSSending;
    s.IncludeTime = r.Display.IncludeTime;
    s.HistoryAccess = r.Database.HistoryAccess;
    s.SendReminderForUnassignedGroups = r.Automated.SendReminderForUnassignedGroups;
    s.MaximumVacationDays = r.Flags.MaximumVacationDays;
    return s;
  };
  host.Action = [window](const QString& Name) { return window ? window->ActionList().Action(Name) : nullptr; };
  host.ApplyActions = [window](const TLogActionChanges& Changes) {
    if (!window) return;
    TActionChanges changes;
    for (const auto& [name, change] : Changes) {
      TActionChange& c = changes[name];
      c.Visible = change.Visible;
      c.Enabled = change.Enabled;
      c.Caption = change.Caption;
    }
    window->ActionList().Apply(changes);
  };
  host.ExecuteAction = [window](const QString& Name) {
    if (window) window->ActionList().Execute(Name);
  };
  host.SetStatusText = [window](const QString& Text) {
    if (window) window->SetHistoryStatusText(Text);
  };
  host.SetLastUsageTime = [window](const QString& Code) {
    if (window) window->SetLastUsageTime(Code);
  };
  return host;
}

}  // namespace

TrfmHistoryGrids* HistoryGridsFrame(Tfrmmain& Window) {
  TSidePanel* panel = Window.SidePanels().HistoryLogsPanel();
  return panel ? panel->findChild<TrfmHistoryGrids*>() : nullptr;
}

void InstallHistoryGridsServices(Tfrmmain& Window) {
  const int installation = ++gInstalledFor;
  SetHistoryGridsPanelHook([&Window](QWidget* Parent) {
    auto* frame = new TrfmHistoryGrids(HostOf(Window), Parent);
    QPointer<TrfmHistoryGrids> f(frame);
    TSidePanelContent content;
    content.Widget = frame;
    content.SetPage = [f](int Page) {
      if (f) f->SetActivePage(Page);
    };
    content.Refresh = [f] {
      if (f) f->RefreshCurrentView();
    };
    content.CurrentGrid = [f]() -> QAbstractItemView* { return f ? f->GetCurrentGrid() : nullptr; };
    content.GridForTable = [f](const QString& Table) -> QAbstractItemView* { return f ? f->GridForTable(Table) : nullptr; };
    content.UpdateCommands = [f] {
      if (f) f->UpdateHistoryActions();
    };
    return content;
  });
  // The log data sources stay off while no log view shows them; leaving the
  // views switches them on again and closes the membership display table.
  Window.SidePanels().OnHistoryDataSources = [](bool Enabled) {
    TdmML* db = OpenDatabase();
    if (!db) return;
    for (TDataSource* source : {db->dscHistory.get(), db->dscSendLog.get(), db->dscPending.get(), db->dscErrors.get(),
                                db->dscRemoved.get(), db->dscLinks_Display.get()})
      if (source) source->SetEnabled(Enabled);
    if (Enabled && db->tblLinks_Display) db->tblLinks_Display->Close();
  };
  Window.ActionList().SetHandler(QStringLiteral("actHistoryNextMonth"), [&Window] {
    if (TrfmHistoryGrids* frame = HistoryGridsFrame(Window)) frame->HistoryNextMonth();
  });
  Window.ActionList().SetHandler(QStringLiteral("actHistoryPreviousMonth"), [&Window] {
    if (TrfmHistoryGrids* frame = HistoryGridsFrame(Window)) frame->HistoryPreviousMonth();
  });
  QObject::connect(&Window, &QObject::destroyed, [installation] {
    if (installation == gInstalledFor) SetHistoryGridsPanelHook({});
  });
}
