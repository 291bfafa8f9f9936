/*
 * Lets the sending windows read and change main-window state without knowing the main window. One
 * host object answers the recipients dialog, and a set of callbacks serves the windows of a
 * sending run; both go through the same guarded window pointer and look up the database and
 * settings at each call. Once the window is gone, questions get default answers and changes are
 * dropped.
 */
#include "mainwindow/SendWindowsProgramServices.h"

#include <QGuiApplication>
#include <QPointer>

#include "mainwindow/GroupPanel.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MemberFilters.h"
#include "tasks/RecipientTexts.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/SendRunWindowServices.h"

namespace {

// Becomes null by itself when the window is destroyed; the functions below test it, directly or
// through Records().
QPointer<Tfrmmain> gWindow;

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

// Points into the window's own settings, so writes through it take effect there. Fetch it for each
// use and do not keep it, since it is valid only as long as the window.
TSettingsRecords* Records() { return gWindow ? &gWindow->Settings().Records() : nullptr; }

class TWindowRecipientsHost : public TSendRecipientsHost {
public:
  TdmML* Database() override { return OpenDatabase(); }
  QWidget* MainForm() override { return gWindow; }
  int ViewMode() const override { return gWindow ? gWindow->GetCurrentMode() : 0; }
  // Needs both an open database and a member view; without a window the mode is 0.
  bool GridBound() const override { return OpenDatabase() && IsMemberView(ViewMode()); }
  bool CheckColumnShown() const override { return gWindow && gWindow->MemberGrid().IsTaggedColumnShown(); }
  QString CheckedGroups() const override {
    QString text;
    if (gWindow) gWindow->GroupPanel().GetCheckedGroups(text);
    return text;
  }
  bool HideCheckedGroups() const override { return gWindow && !gWindow->ShowMembersOfGroups(); }
  void SetGroupSelection(const QString& Groups, bool Hide) override {
    if (gWindow) gWindow->GroupPanel().ShowGroupsAndFilter(Groups, Hide);
  }
  QString SelectionCaption(bool /*LongForm*/) const override {
    if (!gWindow) return QString();
    // In view mode 4 the caption is built from the checked groups and whether they are hidden; in
    // other modes the window's own mode text is used.
    if (ViewMode() == 4) return DescribeGroupSelection(CheckedGroups(), HideCheckedGroups());
    return gWindow->GetModeText();
  }
  // Counts as set when there are no settings, unlike the warning flag below, which then counts as
  // not set.
  bool OnlyInsertEmailEntries() const override { return !Records() || Records()->Database.OnlyInsertEmailEntries; }
  bool DontShowToAddressWarning() const override {
    return Records() && Records()->GeneralSending.DontShowToAddressWarning;
  }
  void SetDontShowToAddressWarning(bool Value) override {
    if (Records()) Records()->GeneralSending.DontShowToAddressWarning = Value;
  }
  TRecipientExclusionOptions ExclusionOptions() const override {
    TRecipientExclusionOptions o;
    if (const TSettingsRecords* r = Records()) {
      o.ExcludeUnsubscribedAddresses = r->Exclusions.ExcludeUnsubscribedAddresses;
      o.ExcludeAddressesSentInLastDays = r->Exclusions.ExcludeAddressesSentInLastDays;
      o.ExcludeMembersWithoutPostal = r->Exclusions.ExcludeMembersWithoutPostal;
    }
    return o;
  }
  // Mirrors ExclusionOptions field by field: an option added to one has to be added to the other,
  // or it is lost between reading and writing. This changes the records in memory and does not
  // save them.
  void SetExclusionOptions(const TRecipientExclusionOptions& O) override {
    if (TSettingsRecords* r = Records()) {
      r->Exclusions.ExcludeUnsubscribedAddresses = O.ExcludeUnsubscribedAddresses;
      r->Exclusions.ExcludeAddressesSentInLastDays = O.ExcludeAddressesSentInLastDays;
      r->Exclusions.ExcludeMembersWithoutPostal = O.ExcludeMembersWithoutPostal;
    }
  }
};

// Has static storage because its address is installed as the host and must stay valid after the
// installing function returns.
TWindowRecipientsHost gRecipientsHost;

}  // namespace

void InstallSendWindowsProgramServices(Tfrmmain& Window) {
  // Set before the host and the callbacks are installed, since all that concerns the window goes
  // through it.
  gWindow = &Window;
  SetSendRecipientsHost(&gRecipientsHost);
  TSendRunWindowServices& s = SendRunWindowServices();
  s.Database = [] { return OpenDatabase(); };
  s.MainForm = [] { return static_cast<QWidget*>(gWindow.data()); };
  s.IsMinimizedOrInTray = [] { return gWindow && gWindow->IsMinimizedOrInTray(); };
  s.DisableSendProgress = [] { return Records() ? Records()->GeneralSending.DisableSendProgress : 0; };
  s.SetDisableSendProgress = [](int Value) {
    if (TSettingsRecords* r = Records()) r->GeneralSending.DisableSendProgress = Value;
  };
  s.SetApplicationTitle = [](const QString& Title) { QGuiApplication::setApplicationDisplayName(Title); };
  s.RestoreApplicationTitle = [] {
    if (gWindow) gWindow->RestoreApplicationTitle();
  };
  s.CommenceTimer = [] {
    if (gWindow) gWindow->CommenceTimer(true, false);
  };
  // Pausing is offered only while a task is being sent, that is, while the active task number is
  // above 0.
  s.AllowPause = [] { return gWindow && gWindow->GetActiveSendingTaskID() > 0; };
}
