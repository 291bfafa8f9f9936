#include "mainwindow/LetterEditorProgramServices.h"

#include <QAction>
#include <QPointer>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/SettingsFolder.h"
#include "gui/controls/MenuRoutines.h"
#include "gui/importexport/letters/LetterMergeCommands.h"
#include "gui/importexport/letters/dlgLetterEditor.h"
#include "gui/memberdb/RecentMessagesMenu.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/SendHistoryAccessors.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kLetterTaskType = 3;  // the sending log's task type of printed letters
constexpr int kCustomFiltersView = 6;
// The custom filters that test the administrator-sent fields printing changes.
constexpr int kSentFieldFilters[] = {22, 23, 24, 25, 27};

TdmML* OpenLetterDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

TLetterEditorContext LetterEditorContextOf(Tfrmmain& Window) {
  TSettingsRecords& r = Window.Settings().Records();
  TLetterEditorContext c;
  c.SettingsIniFile = GetSettingsIniFilename();
  c.SettingsFolder = GetSettingsFolder();
  c.ProgramFolder = GetAppFolder();
  c.TempFolder = GetTempFolder();
  c.DefaultFontName = r.UserDefaults.DefaultFontName;
  c.DefaultFontSize = r.UserDefaults.DefaultFontSize;
  c.Print.PrintOrder = r.Delivery.PrintLabelsOrder;
  const QPointer<Tfrmmain> window(&Window);
  c.Print.StorePrintOrder = [window](int Order) {
    if (!window) return;
    window->Settings().Records().Delivery.PrintLabelsOrder = static_cast<quint8>(Order);
    try {
      TIniFile ini(GetSettingsIniFilename());
      WriteIniInteger(ini, QStringLiteral("Sending"), QStringLiteral("PrintLabelsOrder"), Order);
    } catch (const std::exception& e) {
      AddToDebugLog(QStringLiteral("PrintLabelsOrder"), QString::fromUtf8(e.what()));
    }
  };
  c.FillRecentMessages = [](QMenu* Menu, std::function<void(QAction*)> OnClick) {
    if (TdmML* db = OpenLetterDatabase()) FillRecentMessagesMenu(*db, Menu, {}, OnClick, kLetterTaskType);
  };
  c.RecentMessageBody = [](QAction* Item, QString& Body) {
    TdmML* db = OpenLetterDatabase();
    const int recNo = MenuItemTag(Item);
    if (!db || recNo <= 0) return false;
    db->tblSendLog->SetRecNo(recNo);
    const TXMessage message = GetSendLogMessage(*db);
    if (message.Subject.isEmpty() && message.Body.isEmpty()) return false;
    Body = message.Body;
    return true;
  };
  return c;
}

// The editor over the main window, which its opener prepared.
void OpenLetterEditor(Tfrmmain& Window, bool Labels, const QString& Text) {
  ShowLetterEditor(LetterEditorContextOf(Window), Labels, Text, &Window);
  // The members such a filter shows may have changed with the print.
  const int filter = Window.GetCustomFilterIndex();
  if (Window.GetCurrentMode() == kCustomFiltersView &&
      std::find(std::begin(kSentFieldFilters), std::end(kSentFieldFilters), filter) != std::end(kSentFieldFilters))
    if (TdmML* db = OpenLetterDatabase()) SetMainFiltered(*db, false);
}

}  // namespace

void InstallLetterEditorServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  SetLetterEditorHook([window](const QString& Text, bool Labels) {
    if (!window) return false;
    OpenLetterEditor(*window, Labels, Text);
    return true;
  });
}

void InstallLetterMergeProgramServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  InstallLetterMergeServices([window] {
    TLetterMergeSettings s;
    s.Database = &OpenLetterDatabase;
    if (!window) return s;
    const TSettingsRecords& r = window->Settings().Records();
    s.DateFormat = r.Personalization.PersonalizationCustomDateFormat;
    s.DateCurrentYear = r.Personalization.PersonalizationCustomDateCurrentYearText;
    s.ConfirmationMessage = r.GeneralSending.AdminSendingConfirmationMessage;
    s.CheckSpellingBeforeSending = r.Editor.CheckSpellingBeforeSending;
    s.Beep = [window] {
      if (window) window->Progress().BeepIfEnabled();
    };
    return s;
  });
}
