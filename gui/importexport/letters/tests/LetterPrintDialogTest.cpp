/*
 * Drives TdlgLetterPrint through its public controls and checks the range, test count and print
 * order it reports. The fixture's context starts the dialog at print order 3 and appends the
 * orders it is told to store to a list in the fixture. A test calls Prepare before it touches the
 * range controls, because a changed recipient count puts them back to their starting state.
 * Execute takes the modal path, so its test registers the handler that clicks OK beforehand.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "foundation/tests/MessageRecorder.h"
#include "gui/importexport/letters/dlgLetterPrint.h"
#include "testsupport/ModalDialogs.h"

namespace {

class LetterPrintDialogTest : public ::testing::Test {
protected:
  TLetterPrintContext Context() {
    TLetterPrintContext c;
    c.PrintOrder = 3;
    // The callback captures the fixture, so a dialog built from this context must not outlive the
    // test. The tests keep their dialogs as locals, which go before the fixture does.
    c.StorePrintOrder = [this](int Order) { stored.append(Order); };
    return c;
  }
  QList<int> stored;
};

TEST_F(LetterPrintDialogTest, WholeListRangeIsAWholeRunAndANewCountResetsIt) {
  TdlgLetterPrint d(Context());
  d.Prepare(40, false, "Ann Smith");
  EXPECT_TRUE(d.rdbPrintAll->isChecked());
  EXPECT_TRUE(d.IsWholeRun());
  d.rdbPrintSelection->setChecked(true);
  d.cmbFrom->setCurrentIndex(1);
  d.cmbTo->setCurrentIndex(1);
  // Both boxes are on the number choice but still hold the outer values 1 and 40. Such a range
  // reports Edge on both sides and still counts as a whole run.
  EXPECT_EQ(d.spnFromNumber->value(), 1);
  EXPECT_EQ(d.spnToNumber->value(), 40);
  EXPECT_EQ(d.GetStartExtent().Kind, TPrintExtentKind::Edge);
  EXPECT_EQ(d.GetEndExtent().Kind, TPrintExtentKind::Edge);
  EXPECT_TRUE(d.IsWholeRun());
  d.spnFromNumber->setValue(3);
  EXPECT_EQ(d.GetStartExtent().Kind, TPrintExtentKind::Number);
  // The box counts recipients from 1 and the extent counts from 0, so 3 on screen becomes Number
  // 2.
  EXPECT_EQ(d.GetStartExtent().Number, 2);
  EXPECT_FALSE(d.IsWholeRun());

  d.Prepare(40, false, "Ann Smith");  // the same count keeps the choices
  EXPECT_TRUE(d.rdbPrintSelection->isChecked());
  EXPECT_EQ(d.spnFromNumber->value(), 3);
  d.Prepare(12, true, "Ann Smith");  // a new count resets them
  EXPECT_TRUE(d.rdbPrintAll->isChecked());
  EXPECT_EQ(d.cmbFrom->currentIndex(), 0);
  EXPECT_EQ(d.spnToNumber->maximum(), 12);
  EXPECT_EQ(d.spnToNumber->value(), 12);
  EXPECT_EQ(d.spnTestCount->maximum(), 12);
  EXPECT_EQ(d.windowTitle(), "Print Labels");
  EXPECT_EQ(d.rdbPrintAll->text(), "Print all labels");
  EXPECT_EQ(d.lblTestLetters->text(), "test label pages");
}

TEST_F(LetterPrintDialogTest, TestPrintIsKindZeroBothSidesAndTheTextChoosesIt) {
  TdlgLetterPrint d(Context());
  d.Prepare(40, false, QString());
  d.rdbPrintSelection->setChecked(true);
  d.cmbFrom->setCurrentIndex(1);
  d.spnFromNumber->setValue(5);
  // A number of 5 was entered for the range just before. The test print must ignore it: both
  // extents go back to Edge, yet the run is not a whole one.
  d.lblTestLetters->click();
  EXPECT_TRUE(d.rdbPrintTest->isChecked());
  EXPECT_TRUE(d.spnTestCount->isEnabled());
  EXPECT_FALSE(d.cmbFrom->isEnabled());
  EXPECT_TRUE(d.IsTestPrint());
  EXPECT_EQ(d.GetTestCount(), 5);
  EXPECT_EQ(d.GetStartExtent().Kind, TPrintExtentKind::Edge);
  EXPECT_EQ(d.GetEndExtent().Kind, TPrintExtentKind::Edge);
  EXPECT_FALSE(d.IsWholeRun());
}

TEST_F(LetterPrintDialogTest, NameBoxesShowForFullNameAndTakeTheDefaultName) {
  TdlgLetterPrint d(Context());
  // Shown first because isVisible is false for a child of a hidden window, whatever state the
  // child itself has.
  d.show();
  d.Prepare(40, false, "Ann Smith");
  d.rdbPrintSelection->setChecked(true);
  d.cmbFrom->setCurrentIndex(2);
  EXPECT_TRUE(d.edtFromName->isVisible());
  EXPECT_FALSE(d.spnFromNumber->isVisible());
  EXPECT_TRUE(d.spnToNumber->isVisible());
  EXPECT_EQ(d.edtFromName->text(), "Ann Smith");
  d.edtFromName->setText("Bob Jones");
  d.Prepare(40, false, "Carl Young");  // a box on "Full Name:" keeps its name
  EXPECT_EQ(d.edtFromName->text(), "Bob Jones");
  // The To box is not on the name choice, so it takes the new default name.
  EXPECT_EQ(d.edtToName->text(), "Carl Young");
  EXPECT_EQ(d.GetStartExtent().Kind, TPrintExtentKind::Name);
  EXPECT_EQ(d.GetStartExtent().Name, "Bob Jones");
}

TEST_F(LetterPrintDialogTest, OkMessagesKeepTheDialogOpen) {
  struct Case {
    int From, To, FromNumber, ToNumber;
    const char* Message;
  };
  // From and To are combo indexes: 2 asks for a name and 1 for a number. The empty default name
  // given to Prepare leaves the name boxes blank for the first two cases; the third runs from 9
  // back to 4.
  const Case cases[] = {{2, 0, 1, 40, "You have not specified a name to start printing at"},
                        {0, 2, 1, 40, "You have not specified a name to finish printing at"},
                        {1, 1, 9, 4, "You have specified a finishing recipient that is before your starting recipient."}};
  for (const Case& c : cases) {
    TdlgLetterPrint d(Context());
    d.Prepare(40, false, QString());
    d.rdbPrintSelection->setChecked(true);
    d.cmbFrom->setCurrentIndex(c.From);
    d.cmbTo->setCurrentIndex(c.To);
    d.spnFromNumber->setValue(c.FromNumber);
    d.spnToNumber->setValue(c.ToNumber);
    MessageRecorder messages;
    // An accepted dialog would change this result, so finding Rejected afterwards shows that the
    // click was refused.
    d.setResult(QDialog::Rejected);
    d.btnOKClick();
    EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.Message)});
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
}

TEST_F(LetterPrintDialogTest, ExecuteEndsWithOkAndThePrintOrderIsStoredAtOnce) {
  TdlgLetterPrint d(Context());
  // Registered before Execute, which returns when the dialog has been closed.
  qvt::test::OnModal<TdlgLetterPrint>([](TdlgLetterPrint& Shown) {
    EXPECT_EQ(Shown.cmbPrintOrder->currentIndex(), 3);
    Shown.cmbPrintOrder->setCurrentIndex(5);
    Shown.grab().save(QDir(QVT_BUILD_DIR).filePath("screenshots/LetterPrintDialog.png"));
    Shown.btnOK->click();
  });
  // Saving a pixmap does not create folders, so this one must exist before Execute lets the
  // handler run.
  QDir(QVT_BUILD_DIR).mkpath("screenshots");
  EXPECT_EQ(d.Execute(25, false, "Ann Smith"), QDialog::Accepted);
  // A single entry: starting the combo at 3 stores nothing, and the change to 5 is stored once.
  EXPECT_EQ(stored, QList<int>{5});
  EXPECT_EQ(d.cmbPrintOrder->count(), 13);
}

}  // namespace
