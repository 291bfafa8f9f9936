#pragma once

#include <memory>

#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/ProgramServices.h"
#include "mainwindow/tests/MemberWindowFixture.h"

// The program's window with every service the program installs, over a
// database of the test's own.
class StatisticsWindowTest : public MemberGridTest {
protected:
  // Starts the program as for the first time, without its setup wizard.
  void StartStatsWindow() {
    window = std::make_unique<Tfrmmain>(nullptr, [](Tfrmmain& w) {
      InstallProgramServices(w);
      MainWindowHooks().SetUpWizard = {};  // the first start's wizard is not these tests' work
    });
    dm = CreateMailingListDataModule();
    dm->dmMLCreate();
    window->resize(1200, 800);
    window->show();
  }
};
