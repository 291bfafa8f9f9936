/*
 * Runs imports with bad lines and checks the summary window that ends them. The fixture routes the
 * processing summary to the real dialog and removes that hook before the base class cleans up.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "dialogs/ProcessingSummary.h"
#include "gui/dialogs/dlgProcessingErrors.h"
#include "importexport/ImportRoutines.h"
#include "importexport/tests/ImportFixture.h"
#include "testsupport/DialogTestSupport.h"

namespace qvt::test {
namespace {

// The import's completion summary in the summary window.
class ImportSummaryDialogTest : public ImportTest {
protected:
  void SetUp() override {
    ImportTest::SetUp();
    SetProcessingSummaryHook(&ShowProcessingSummary);
  }
  void TearDown() override {
    SetProcessingSummaryHook({});
    ImportTest::TearDown();
  }
};

TEST_F(ImportSummaryDialogTest, TheSummaryDialogListsFailuresAndItsCancelGivesMinusOne) {
  for (const char* button : {"btnOK", "btnCancel"}) {
    // The button name is part of the addresses, so the second pass adds new members instead of
    // meeting those of the first.
    const QString a = QStringLiteral("a%1@example.com").arg(button), b = QStringLiteral("b%1@example.com").arg(button);
    QStringList shown;
    // Has to be registered before ImportFile, which waits for the summary to be closed.
    WhenShown<TdlgProcessingErrors>([&shown, button](TdlgProcessingErrors& dlg) {
      shown << dlg.WholeText();
      QTest::mouseClick(dlg.findChild<QPushButton*>(button), Qt::LeftButton);
    });
    const int result = ImportFile(*context, {a, "bad one", b, "bad two"}, SubscribeImportOptions("Art", 1));
    // Two of the four lines are valid. OK returns that count of 2, while Cancel returns -1 even
    // though the text already reports the two as added.
    EXPECT_EQ(result, QString(button) == "btnOK" ? 2 : -1) << button;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("2 members have been added to your mailing list")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("bad one")) << shown[0].toStdString();
  }
  // Summary mode 1 without errors shows nothing.
  messages.clear();
  EXPECT_EQ(ImportFile(*context, {"c@example.com"}, SubscribeImportOptions("Art", 1)), 1);
  EXPECT_TRUE(messages.isEmpty());
}


}  // namespace
}  // namespace qvt::test
