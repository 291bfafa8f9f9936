#pragma once

#include <memory>

#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MessageServices.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/SettingsStoreFixture.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/storage/DataEngine.h"

// The main window started as the program starts it, over a settings folder,
// database folder and registry of the test's own; the hooks of later
// subsystems count what the window asks of them.
class MainWindowTest : public SettingsStoreTest {
protected:
  void SetUp() override {
    SettingsStoreTest::SetUp();
    // Commits stay atomic without syncing; durability is tested in the table engine.
    syncCommitsBefore = GetEngine()->Core().SyncCommits.exchange(false);
    MainWindowHooks() = TMainWindowHooks();
    MainWindowHooks().PerformDailyTasks = [this](bool closing, bool) { dailyRuns.append(closing); };
    MainWindowHooks().ReadGridColumnData = [this] { ++gridLayoutReads; };
    MainWindowHooks().ProcessParams = [this](const QString& a, const QString& b, const QString& c) {
      processed.append(QStringList{a, b, c});
    };
  }
  void TearDown() override {
    Stop();
    SetMailingListDataModuleFactory({});
    MainWindowHooks() = TMainWindowHooks();
    GetEngine()->Core().SyncCommits = syncCommitsBefore;
    SettingsStoreTest::TearDown();
  }
  // The window, then the data module, then the first show.
  void Start(TOneInstance* instance = nullptr) {
    window = std::make_unique<Tfrmmain>(instance);
    closed = 0;
    QObject::connect(window.get(), &Tfrmmain::Closed, [this] { ++closed; });
    dm = CreateMailingListDataModule();
    dm->dmMLCreate();
    InstallMessageServices(*window, *dm);
    window->show();
  }
  // The data module goes before the window, as at the program's end.
  void Stop() {
    if (dm) UninstallMessageServices(*dm);
    dm.reset();
    window.reset();
  }
  // A user who has started before and set up a sending profile: no setup
  // wizard is due, so the saved view (or the home page) is shown.
  void ReturningUser(const QByteArray& settingsIni = "[Settings]\nEmailSoftware=1\n") {
    WriteIni(settingsIni);
    Write(Settings("Accounts.ini"), "[Settings]\nSendingProfileCount=1\n");
  }
  QString DatabaseFolder() const { return Path(Settings("DB/")); }
  int ClosingRuns() const { return int(dailyRuns.count(true)); }

  std::unique_ptr<Tfrmmain> window;
  std::unique_ptr<TMailingListDataModule> dm;
  int closed = 0;  // Closed signals of the window
  QList<bool> dailyRuns;
  int gridLayoutReads = 0;
  QList<QStringList> processed;
  bool syncCommitsBefore = true;  // the engine's setting before the test
};
