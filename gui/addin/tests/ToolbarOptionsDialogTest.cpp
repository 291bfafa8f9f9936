#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "addin/AddInModule.h"
#include "addin/AddInRoutines.h"
#include "addin/ToolbarSettings.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/addin/dlgToolbarOptions.h"
#include "platform/MailClient.h"
#include "platform/RegistryStore.h"

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Vantrel\\Quorvant");

QString RegValue(const QString& Name) {
  QString v;
  return TRegistryStore::Default().ReadValue(TRegRoot::CurrentUser, kKey, Name, v) ? v : QStringLiteral("<missing>");
}

// Runs Work on the options dialog once it shows.
void WhenDialogShown(const std::function<void(TdlgToolbarOptions&)>& Work) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, Work] {
    auto* d = qobject_cast<TdlgToolbarOptions*>(QApplication::activeModalWidget());
    if (d && d->isVisible()) {
      timer->stop();
      timer->deleteLater();
      Work(*d);
    } else if (++*tries > 1000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the options dialog never showed";
    }
  });
  timer->start();
}

QCheckBox* Box(TdlgToolbarOptions& D, const char* Name) { return D.findChild<QCheckBox*>(Name); }
void Click(TdlgToolbarOptions& D, const char* Name) { QTest::mouseClick(D.findChild<QAbstractButton*>(Name), Qt::LeftButton); }

// The host of a mail client without windows: bars remember their state.
class NoWindowHost : public IAddInHost {
public:
  QString Version() const override { return "16.0"; }
  QList<TAddInItem> ExplorerSelection() const override { return {}; }
  int CurrentFolderItemType() const override { return olMailItem; }
  bool InspectorItem(TAddInItem&) const override { return false; }
  bool BarVisible(TAddInBar Bar) const override { return bars.value(Bar, false); }
  void SetBarVisible(TAddInBar Bar, bool Visible) override { bars.insert(Bar, Visible); }
  void SetUseForRibbon(bool) override {}
  QMap<TAddInBar, bool> bars;
};

class ToolbarOptionsDialogTest : public ::testing::Test {
protected:
  void SetUp() override { TRegistryStore::Default().DeleteKey(TRegRoot::CurrentUser, kKey); }
  void TearDown() override { TRegistryStore::Default().DeleteKey(TRegRoot::CurrentUser, kKey); }
};

TEST_F(ToolbarOptionsDialogTest, OkCountsOnlyAfterAClickEvenOneClickedBack) {
  const struct {
    const char* Name;
    QStringList Clicks;
    const char* Close;  // the button, or "Esc"
    bool Ok;
  } cases[] = {
      {"clicked twice, OK", {"chkExplorerToolbar", "chkExplorerToolbar"}, "btnOK", true},
      {"no click, OK", {}, "btnOK", false},
      {"clicked, Cancel", {"chkInspectorsToolbar"}, "btnCancel", false},
      {"clicked, Esc", {"chkInspectorsToolbar"}, "Esc", false},
  };
  for (const auto& c : cases) {
    bool explorer = true, inspectors = false;
    QString caption;
    bool okDefault = false;
    WhenDialogShown([&](TdlgToolbarOptions& d) {
      caption = d.windowTitle();
      okDefault = d.findChild<QPushButton*>("btnOK")->isDefault();
      EXPECT_TRUE(Box(d, "chkExplorerToolbar")->isChecked());
      EXPECT_FALSE(Box(d, "chkInspectorsToolbar")->isChecked());
      for (const QString& b : c.Clicks) Click(d, qPrintable(b));
      if (QString(c.Close) == "Esc")
        QTest::keyClick(&d, Qt::Key_Escape);
      else
        Click(d, c.Close);
    });
    EXPECT_EQ(ShowToolbarOptionsDialog(explorer, inspectors), c.Ok) << c.Name;
    EXPECT_EQ(caption, "Quorvant Toolbar (v17.00)") << c.Name;
    EXPECT_TRUE(okDefault);
    EXPECT_TRUE(explorer) << c.Name;
    EXPECT_FALSE(inspectors) << c.Name;
  }
}

TEST_F(ToolbarOptionsDialogTest, BothBoxesClearedUnregisterThroughTheLauncherAndTellTheRestart) {
  TRegistryStore::Default().WriteValue(TRegRoot::CurrentUser, kKey, "OutlookToolbarRegistered", "True");
  NoWindowHost host;
  TAddInServices services;
  services.ShowOptionsDialog = [](bool& E, bool& I) { return ShowToolbarOptionsDialog(E, I); };
  services.Unregister = [] { RunRegSvr32(QStringLiteral(QVT_LAUNCHER_PROGRAM), false); };
  services.StartProgram = [](const QString&, const QStringList&, const QString&) {
    ADD_FAILURE() << "the options start no program";
  };
  TAddInModule module(host, services);
  module.Initialize();
  MessageRecorder boxes;
  WhenDialogShown([](TdlgToolbarOptions& d) {
    EXPECT_TRUE(Box(d, "chkExplorerToolbar")->isChecked());
    EXPECT_TRUE(Box(d, "chkInspectorsToolbar")->isChecked());
    EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "Display the Quorvant Toolbar:");
    const QString shots = QStringLiteral(QVT_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(d.grab().save(shots + "/dlgToolbarOptions.png", "PNG"));
    Click(d, "chkExplorerToolbar");
    Click(d, "chkInspectorsToolbar");
    Click(d, "btnOK");
  });
  module.PerformAction(aaOptions, true);
  EXPECT_EQ(RegValue("OutlookToolbarRegistered"), "False");
  EXPECT_EQ(boxes.texts, QStringList{"Your changes will take effect when you restart Outlook"});
  EXPECT_FALSE(module.ToolbarInExplorer());
  EXPECT_FALSE(module.ToolbarInInspector());
  // The open windows keep their bars until the next start; the choices are
  // written when the add-in ends.
  EXPECT_TRUE(host.BarVisible(TAddInBar::ExplorerCommandBar));
  module.Finalize();
  EXPECT_EQ(RegValue("OutlookToolbarExplorer"), "False");
  EXPECT_EQ(RegValue("OutlookToolbarInspectors"), "False");
}

}  // namespace
