#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "testsupport/DialogTestSupport.h"
#include "foundation/DebugLogHook.h"
#include "foundation/ServiceHooks.h"
#include "foundation/ServiceRegistry.h"
#include "gui/dialogs/options/OptionsPageWidget.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/incoming/webforms/dlgOptionsWebForms.h"
#include "gui/incoming/webforms/dlgWebFormWizard.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"

namespace qvt::test {
namespace {

using WebFormProgramTest = MainWindowTest;

TEST_F(WebFormProgramTest, TheEmailProcessingPageOpensTheSchemaEditorAndTheWizard) {
  QStringList log;
  SetDebugLogEntryHook([&](const QString& Tag, const QString& Text, bool) { log << Tag + ": " + Text; });
  QString editor, wizard;
  bool buttonsOffBeforeTicking = false;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    ClearSchemaNameCache();
    WhenShown<TdlgOptions>([&](TdlgOptions& Dialog) {
      Dialog.SetActivePage(TOptionsPage::EmailProcessing);
      TOptionsPageWidget* page = Dialog.Page(TOptionsPage::EmailProcessing);
      ASSERT_NE(page, nullptr);
      auto* format = page->findChild<QPushButton*>("btnWebFormFormat");
      auto* create = page->findChild<QPushButton*>("btnCreateWebForm");
      buttonsOffBeforeTicking = !format->isEnabled() && !create->isEnabled();
      page->findChild<QCheckBox*>("chkProcessWebFormMessages")->click();
      WhenShown<TdlgOptionsWebForms>([&](TdlgOptionsWebForms& D) {
        editor = D.windowTitle();
        D.reject();
      });
      format->click();
      WhenShown<TdlgWebFormWizard>([&](TdlgWebFormWizard& W) {
        wizard = W.windowTitle();
        W.reject();
      });
      create->click();
      Dialog.reject();
    });
    Window.DisplayOptions(false, -1, false);
  });
  SetDebugLogEntryHook({});
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(buttonsOffBeforeTicking);
  EXPECT_EQ(editor, "Web Form Message Formatting");
  EXPECT_EQ(wizard, "Web Form Creation Wizard (Step 1 of 5)");
  const QString missing = MissingServiceText("SetClearSchemaNameCacheHook", "the web-form schema name cache");
  EXPECT_TRUE(log.filter(missing).isEmpty()) << log.join("\n").toStdString();
}

}  // namespace
}  // namespace qvt::test
