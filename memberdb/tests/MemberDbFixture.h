#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "memberdb/MainWindowServices.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/storage/DataEngine.h"
#include "testsupport/TempDir.h"

namespace qvt::test {

// A fresh engine and an empty database folder for every test; the main
// window's progress calls are recorded as "caption|text|position/max".
class MemberDbTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Commits stay atomic without syncing; durability is tested in the table engine.
    GetEngine()->Core().SyncCommits = false;
    TMainWindowServices& services = MainWindowServices();
    services = {};
    services.ShowProgress = [this](const QString& caption, const QString& text, int position, int max, bool,
                                   bool) {
      progress << QStringLiteral("%1|%2|%3/%4").arg(caption, text).arg(position).arg(max);
      return !cancelled;
    };
    services.OperationCancelled = [this] { return cancelled; };
    services.SetOperationCancelled = [this](bool value) { cancelled = value; };
  }
  void TearDown() override {
    MainWindowServices() = {};
    ShutdownEngine();
  }
  QString Folder() const { return QString::fromStdString(fDir.path().string()); }

  QStringList progress;
  bool cancelled = false;

private:
  TempDir fDir;
};

}  // namespace qvt::test
