#include "mainwindow/ToolMenuCommands.h"

#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>

#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/memberdb/dlgOpenDB.h"
#include "dialogs/EntryListRules.h"
#include "dialogs/options/SettingsRecords.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/DebugLog.h"
#include "mainwindow/DebugLogCommands.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/SubscriptionImport.h"
#include "memberdb/dmML.h"
#include "sending/SendingLimits.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

constexpr int kSendingTasksOutbox = 8;  // the view of queued sending tasks

void PerformSqlQuery(Tfrmmain& Window) {
  TdmML* db = OpenDatabase();
  if (!db) return;
  QStringList lines;
  if (!EditEntryList(&Window, QStringLiteral("SQL Editor"), elfKeepOrder, lines, QString(),
                     QStringLiteral("Specify the SQL command to execute")) ||
      lines.isEmpty())
    return;
  try {
    RunTypedSqlStatement(*db, lines);
  } catch (const std::exception& E) {
    Window.AppException(E);
  }
  Window.UpdateDisplay(true, false);
}

void CheckADatabase(Tfrmmain& Window) {
  TMailingListDataModule* dm = dmML();
  TdmML* db = dm ? dm->MemberDatabase() : nullptr;
  if (!db) return;
  QString folder;
  if (!ShowOpenDBDialog(&Window, QStringLiteral("Update Structure of a Database"), false, folder, false,
                        QStringLiteral("Select a folder that contains a database to check its structure"),
                        db->DatabaseOpen) ||
      folder.trimmed().isEmpty())
    return;
  folder = QDir::cleanPath(folder.trimmed()) + QLatin1Char('/');
  const bool isOpen = db->DatabaseOpen && QDir::cleanPath(db->DatabaseFolder()) + QLatin1Char('/') == folder;
  try {
    if (!isOpen) {
      // Its tables keep their encryption, so the check needs their password.
      QString password;
      if (!db->FolderPassword(folder, password)) return;
      CheckDatabaseStructure(folder, password, db->CompressIndexes);
      return;
    }
    // The open database's tables are restructured only while it is closed.
    const QString password = db->CurrentPassword;
    Window.RunDatabaseLoad([&] {
      db->CloseDatabase();
      try {
        CheckDatabaseStructure(folder, password, db->CompressIndexes);
      } catch (...) {
        db->OpenDatabase(folder, true, TdmML::cmNever, false, QString(), QString());
        throw;
      }
      db->OpenDatabase(folder, true, TdmML::cmNever, false, QString(), QString());
    });
  } catch (const std::exception& E) {
    Window.AppException(E);
  }
}

void AdvancedSubscriptionImport(Tfrmmain& Window) {
  TdmML* db = OpenDatabase();
  if (!db) return;
  if (ShowUserMessage(TMessageKind::Question, AdvancedSubscriptionImportQuestion(), TMessageButtons::YesNo, &Window) ==
      TMessageAnswer::No)
    return;
  const QString file = SelectFileToOpen(QStringLiteral("Select an import file"),
                                        QStringLiteral("Comma separated Text File (*.txt, *.csv)|*.txt;*.csv"),
                                        QString(), QString());
  if (file.isEmpty()) return;
  try {
    ImportSubscriptions(*db, file);
  } catch (const std::exception& E) {
    Window.AppException(E);
  }
  Window.UpdateDisplay(true, false);
}

void EnableLogging(Tfrmmain& Window, bool Deep) {
  TDebugLog* log = Window.GetDebugLog();
  if (!log) return;
  const bool direct = log->DirectDebug() || Window.DebugPanelVisible();
  if (EnableDebugLogging(*log, Deep, direct, &Window)) Window.Settings().Records().Debug.DebugDeepLogging = Deep;
}

void AddCommentToLog(Tfrmmain& Window) {
  TDebugLog* log = Window.GetDebugLog();
  if (!log) return;
  bool ok = false;
  const QString comment = QInputDialog::getText(&Window, QStringLiteral("Add Comment To Log"),
                                                QStringLiteral("Specify a logging comment:"), QLineEdit::Normal,
                                                QString(), &ok);
  if (ok) AddDebugLogComment(*log, comment);
}

// Runs Work, telling the user its error.
template <class F>
void Reporting(Tfrmmain& Window, F Work) {
  try {
    Work();
  } catch (const std::exception& E) {
    Window.AppException(E);
  }
}

}  // namespace

bool RunTypedSqlStatement(TdmML& DM, const QStringList& Lines) {
  const QString sql = Lines.join(QLatin1Char('\n')).trimmed();
  if (sql.isEmpty()) return false;
  const bool own = !DM.InTransaction();
  if (own) DM.StartTransaction();
  const TSqlResult result = DM.ExecuteSQLQuery(sql, DM.tblMain.get(), 3, QStringLiteral("SQL Editor"),
                                               QStringLiteral("Executing SQL"), true);
  if (!own) return result == TSqlResult::Done;
  if (result == TSqlResult::Done) {
    DM.CommitTransaction();
    return true;
  }
  DM.RollbackTransaction();
  if (DM.tblMain && DM.tblMain->Active()) DM.tblMain->Refresh();
  return false;
}

void CheckDatabaseStructure(const QString& Folder, const QString& Password, bool CompressIndexes) {
  CreateOrUpgradeTables(Folder, Password, CompressIndexes, true, true, {}, true);
}

QString AdvancedSubscriptionImportQuestion() {
  return QStringLiteral(
      "Advanced Subscription Import\r\n\r\n"
      "This imports group memberships from a comma-separated text file with each line in the format:\r\n\r\n"
      "Member,Group,Join Date,Join Info,Subscribe Count,Last Reminder Date,Reminder Sent Count\r\n\r\n"
      "Only Member and Group are required. Member is an e-mail address or a numeric member ID; Group is a group "
      "name or a numeric group ID; an unknown member or group stops the import at its line (the lines before it stay "
      "imported) and a membership that exists already is skipped. Dates are in ANSI format (YYYY-MM-DD) with an "
      "optional time. Opt-in and welcome messages are not sent.\r\n\r\n"
      "Examples:\r\n"
      "ann@example.com,Newsletter\r\n"
      "ann@example.com,12\r\n"
      "1042,Newsletter\r\n"
      "1042,12\r\n"
      "bob@example.com,Newsletter,2024-05-01 09:30,Imported,1,2024-06-01,2\r\n\r\n"
      "Do you want to continue?");
}

void InstallToolMenuCommands(Tfrmmain& Window) {
  TMainRibbon& r = Window.Ribbon();
  r.SetItemHandler(QStringLiteral("Perform SQL Query..."), [&Window] { PerformSqlQuery(Window); });
  r.SetItemHandler(QStringLiteral("Perform Daily Tasks Now"), [] {
    if (MainWindowHooks().PerformDailyTasks) MainWindowHooks().PerformDailyTasks(false, true);
  });
  r.SetItemHandler(QStringLiteral("Check a Database..."), [&Window] { CheckADatabase(Window); });
  r.SetItemHandler(QStringLiteral("Advanced Subscription Import..."), [&Window] { AdvancedSubscriptionImport(Window); });
  r.SetItemHandler(QStringLiteral("Confirm All Automated Actions"), [&Window] {
    Window.Settings().Records().Flags.ConfirmAllAutomatedActions =
        ShowUserMessage(TMessageKind::Question, QStringLiteral("Require confirmation for all automated actions?"),
                        TMessageButtons::YesNo, &Window) == TMessageAnswer::Yes;
  });
  r.SetItemHandler(QStringLiteral("Normal"), [&Window] { EnableLogging(Window, false); });
  r.SetItemHandler(QStringLiteral("Detailed"), [&Window] { EnableLogging(Window, true); });
  r.SetItemHandler(QStringLiteral("Add Comment to Log..."), [&Window] { AddCommentToLog(Window); });
  r.SetItemHandler(QStringLiteral("Show Debug Log File..."), [&Window] {
    if (TDebugLog* log = Window.GetDebugLog()) Reporting(Window, [log] { ShowDebugLogFile(*log); });
  });
  r.SetItemHandler(QStringLiteral("Reset Log File"), [&Window] {
    if (TDebugLog* log = Window.GetDebugLog()) Reporting(Window, [log] { ResetDebugLogFile(*log); });
  });
  r.SetItemHandler(QStringLiteral("Send Now without ISP Limits"), [&Window] {
    QAction* sendNow = Window.ActionList().Action(QStringLiteral("actSendTaskNow"));
    if (Window.GetCurrentMode() != kSendingTasksOutbox || !sendNow || !sendNow->isEnabled()) return;
    // Cleared by the send tick that runs the task.
    SendingLimits().SendWithoutLimits = true;
    Window.ActionList().Execute(QStringLiteral("actSendTaskNow"));
  });
  if (auto* box = Window.findChild<QCheckBox*>(QStringLiteral("chkDisableBackgroundSending"))) {
    QObject::connect(box, &QCheckBox::toggled, &Window,
                     [&Window](bool On) { Window.Settings().Records().Debug.DisableBackgroundSending = On; });
    // The box shows the setting as each settings load leaves it.
    const QPointer<QCheckBox> shown(box);
    const QPointer<Tfrmmain> window(&Window);
    MainWindowHooks().SettingsLoaded = [earlier = MainWindowHooks().SettingsLoaded, shown, window] {
      if (earlier) earlier();
      if (shown && window) shown->setChecked(window->Settings().Records().Debug.DisableBackgroundSending);
    };
  }
  if (auto* button = Window.findChild<QPushButton*>(QStringLiteral("btnEnableLogging")))
    QObject::connect(button, &QPushButton::clicked, &Window, [&Window] { EnableLogging(Window, true); });
}
