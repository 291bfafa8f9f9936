/*
 * Drives the personalization dialogs of the message editor through their widgets and checks what
 * they leave behind. A test first hands OnDialog a callback, then triggers the frame's action; the
 * callback works the open dialog, and the checks after the trigger read its results. Those results
 * are the message body, the messages collected in asked, the frame's date settings and the stored
 * files. The remembered category and the defaults files belong to the dialog classes rather than
 * to one dialog, so the fixture resets them around the tests.
 */
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include "foundation/IniFile.h"
#include "gui/controls/XStringGrid.h"
#include "messages/FieldDefaults.h"
#include "messages/editor/personalization/PersonalizationMenu.h"
#include "gui/messages/personalization/dlgConditionalText.h"
#include "gui/messages/personalization/dlgPersonalizationFieldsSelect.h"
#include "gui/messages/personalization/dlgPersonalizationOptions.h"
#include "gui/messages/tests/PersonalizationFixture.h"

namespace {

using FieldDialog = TdlgPersonalizationFieldsSelect;

// The ASSERT leaves only this helper, so after a missing category the caller goes on with the old
// selection and the failure is already recorded.
void SelectCategory(FieldDialog* d, const QString& Category) {
  auto* list = Child<QListWidget>(d, "lbxCategories");
  const auto found = list->findItems(Category, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << Category.toStdString();
  list->setCurrentItem(found.first());
}

// The names come in row order, so a comparison with a list checks the order as well as the
// contents.
QStringList Categories(FieldDialog* d) {
  QStringList names;
  auto* list = Child<QListWidget>(d, "lbxCategories");
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

// Only column 0, the caption, is searched, and without a recursive flag only top-level rows can
// match.
void SelectField(FieldDialog* d, const QString& Caption) {
  auto* fields = Child<QTreeWidget>(d, "lvwFields");
  const auto found = fields->findItems(Caption, Qt::MatchExactly, 0);
  ASSERT_FALSE(found.isEmpty()) << Caption.toStdString();
  fields->setCurrentItem(found.first());
}

class PersonalizationDialogsTest : public PersonalizationTest {
protected:
  void SetUp() override {
    PersonalizationTest::SetUp();
    // A category left by an earlier test would change which fields the first dialog of this one
    // lists.
    FieldDialog::LastCategory().clear();
  }
  void TearDown() override {
    // The paths a test puts here lie in its own temporary folder and mean nothing to the next
    // test.
    TdlgPersonalizationOptions::DefaultsFiles() = {};
    PersonalizationTest::TearDown();
  }
};

TEST_F(PersonalizationDialogsTest, TheFieldDialogInsertsAnAdjustedDateAndKeepsOpenWithoutAField) {
  // Set inside the callback and checked after the trigger, when the dialog has already closed.
  bool stayedOpen = false;
  OnDialog<FieldDialog>([&](FieldDialog* d) {
    EXPECT_EQ(Categories(d), (QStringList{"Common Fields", "Address Fields", "Custom Fields", "Sending Fields",
                                          "Other Fields", "Advanced Fields", "All Personalization Fields"}));
    // The first OK has to meet an empty selection, whatever row the dialog chose on opening.
    Child<QTreeWidget>(d, "lvwFields")->setCurrentItem(nullptr);
    Click(d, "btnOK");
    stayedOpen = d->isVisible();
    SelectField(d, "Current Date");
    EXPECT_TRUE(Child<QWidget>(d, "pnlDateAdjust")->isVisible());
    // The three controls build the suffix together: Minus, 2 and weeks give "-2w", placed between
    // the field name and the closing percent sign.
    Child<QComboBox>(d, "cmbPlusMinus")->setCurrentText("Minus");
    Child<QSpinBox>(d, "spnDateAdjust")->setValue(2);
    Child<QComboBox>(d, "cmbDatePeriod")->setCurrentText("weeks");
    EXPECT_EQ(Child<QLineEdit>(d, "edtSelectedField")->text(), "%Date-2w%");
    d->grab().save(QStringLiteral(QVT_BUILD_DIR) + "/dlgPersonalizationFieldsSelect.png");
    Click(d, "btnOK");
  });
  Action("actPersonalize")->trigger();
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(asked.contains("You have not selected a field!")) << asked.join("\n").toStdString();
  EXPECT_TRUE(Body().contains("%Date-2w%")) << Body().toStdString();
  EXPECT_TRUE(frame->Personalized());
}

TEST_F(PersonalizationDialogsTest, CustomFieldsReadFromFileAndTheRememberedCategory) {
  // The fixture names "Messages" as the one message folder, so this file may be read into a
  // message, while outside.txt, one level higher, may not.
  const QString note = Write("Messages/note.txt", "Hello");
  const QString outside = Write("outside.txt", "x");
  OnDialog<FieldDialog>([&](FieldDialog* d) {
    SelectCategory(d, "Custom Fields");
    auto* fields = Child<QTreeWidget>(d, "lvwFields");
    ASSERT_EQ(fields->topLevelItemCount(), 2);
    // The fixture creates Shoe Size first, so this row shows that the list does not follow the
    // order of creation.
    EXPECT_EQ(fields->topLevelItem(0)->text(0), "Renewal Date");
    SelectField(d, "Renewal Date");
    EXPECT_TRUE(Child<QWidget>(d, "pnlDateAdjust")->isVisible());
    SelectField(d, "Shoe Size");
    // The panel has to disappear again when the selection moves from a date field to a number
    // field.
    EXPECT_FALSE(Child<QWidget>(d, "pnlDateAdjust")->isVisible());
    Click(d, "btnOK");
  });
  Action("actPersonalize")->trigger();
  // The space in the caption becomes an underscore in the placeholder.
  EXPECT_TRUE(Body().contains("%Field:Shoe_Size%")) << Body().toStdString();

  OnDialog<FieldDialog>([&](FieldDialog* d) {
    // This is a new dialog object; it opens on the category that was chosen in the one before.
    EXPECT_EQ(Child<QListWidget>(d, "lbxCategories")->currentItem()->text(), "Custom Fields");
    SelectCategory(d, "Advanced Fields");
    SelectField(d, "Read From File");
    // The question marks hold the place of the filename until one is entered.
    EXPECT_EQ(Child<QLineEdit>(d, "edtSelectedField")->text(), "%Read_From_File:???%");
    // OK is pressed three times: with no filename, with a file outside the message folder and with
    // the permitted one. The first two must leave the dialog open.
    Click(d, "btnOK");
    EXPECT_TRUE(d->isVisible());
    Child<QLineEdit>(d, "edtFileName")->setText(outside);
    Click(d, "btnOK");
    EXPECT_TRUE(d->isVisible());
    Child<QLineEdit>(d, "edtFileName")->setText(note);
    Click(d, "btnOK");
  });
  Action("actPersonalize")->trigger();
  // A count of one shows that each refused OK gave its own message once, and that the accepted OK
  // repeated neither.
  EXPECT_EQ(asked.filter("You have not specified a filename!").size(), 1) << asked.join("\n").toStdString();
  EXPECT_EQ(asked.filter("Only a file in a message folder").size(), 1);
  EXPECT_TRUE(Body().contains("%Read_From_File:" + note + "%")) << Body().toStdString();

  OnDialog<FieldDialog>([&](FieldDialog* d) {
    // No category is selected first: the field is found because the dialog reopens on Advanced
    // Fields, left by the previous one.
    SelectField(d, "Group Join Date");
    Click(d, "btnOK");
    EXPECT_TRUE(d->isVisible());
    Click(d, "btnCancel");
  });
  // The body already holds two inserted fields, so it is compared with this copy to show that
  // Cancel adds nothing.
  const QString before = Body();
  Action("actPersonalize")->trigger();
  EXPECT_TRUE(asked.contains("You have not specified a group!"));
  EXPECT_EQ(Body(), before);
}

TEST_F(PersonalizationDialogsTest, TheConditionalTextDialogWritesTheHasNoValueBlock) {
  OnDialog<TdlgConditionalText>([&](TdlgConditionalText* d) {
    auto* fields = Child<QComboBox>(d, "cmbField");
    // The combo box offers the custom fields themselves, but their category heading must not be an
    // entry.
    EXPECT_EQ(fields->findText("Custom Fields"), -1);
    ASSERT_GE(fields->findText("Shoe Size"), 0);
    fields->setCurrentIndex(fields->findText("Company"));
    auto* ops = Child<QComboBox>(d, "cmbOperator");
    // The operator is looked up by its item data, which does not depend on the caption shown.
    ops->setCurrentIndex(ops->findData("="));
    Click(d, "btnOK");
    EXPECT_TRUE(d->isVisible());
    // This operator compares with nothing, so the value panel is disabled and the next OK
    // complains about the missing text instead of the value.
    ops->setCurrentIndex(ops->findData("=~"));
    EXPECT_FALSE(Child<QWidget>(d, "pnlValue")->isEnabled());
    Click(d, "btnOK");
    EXPECT_TRUE(d->isVisible());
    Child<QPlainTextEdit>(d, "memText")->setPlainText("Dear member");
    Child<QPlainTextEdit>(d, "memElseText")->setPlainText("Dear %Company%");
    Click(d, "btnOK");
  });
  Action("actConditionalText")->trigger();
  EXPECT_TRUE(asked.contains("You have not specified the value to compare."));
  EXPECT_TRUE(asked.contains("You have not specified any text to output when your condition is met."));
  // In "%Company%%CONDITION:END%" the first of the two percent signs closes the field and the
  // second opens the end tag.
  EXPECT_TRUE(Body().contains("%CONDITION:Company=NOTHING%Dear member%CONDITION:ELSE%Dear %Company%%CONDITION:END%"))
      << Body().toStdString();

  OnDialog<TdlgConditionalText>([&](TdlgConditionalText* d) {
    auto* fields = Child<QComboBox>(d, "cmbField");
    ASSERT_GE(fields->findText("Activity Count"), 0);
    fields->setCurrentIndex(fields->findText("Activity Count"));
    auto* ops = Child<QComboBox>(d, "cmbOperator");
    ops->setCurrentIndex(ops->findData(">"));
    // A number field gets the number editor.
    auto* number = Child<QLineEdit>(d, "spnValue");
    EXPECT_TRUE(number->isVisibleTo(d));
    EXPECT_FALSE(Child<QWidget>(d, "edtValue")->isVisibleTo(d));
    number->setText("42");
    Child<QPlainTextEdit>(d, "memText")->setPlainText("Big");
    Click(d, "btnOK");
  });
  Action("actConditionalText")->trigger();
  // Without an else text the block has no ELSE part. The built-in field is written without its
  // space, unlike a custom field, which gets an underscore.
  EXPECT_TRUE(Body().contains("%CONDITION:ActivityCount>42%Big%CONDITION:END%")) << Body().toStdString();
}

TEST_F(PersonalizationDialogsTest, TheSettingsDialogWritesEveryDefaultAndTheDateSettings) {
  Write("Defaults.ddt", "[Defaults]\nFirstName=Friend\n[Name_Fields]\nFirstName=\nLastName=\n");
  TdlgPersonalizationOptions::DefaultsFiles() = {QString(), Path("Defaults.ddt")};
  frame->InitializeEditor(1, subject, events, pfgCommon);  // no member fields: not all fields are shown
  // Neither field takes a default value, so the grid falls back to the rows listed under
  // Name_Fields.
  frame->SetPlainTextBody("Sent on %Date% %Signature%");
  frame->DateFormat = "mmm yy";
  frame->DateCurrentYear = "-";
  OnDialog<TdlgPersonalizationOptions>([&](TdlgPersonalizationOptions* d) {
    auto* grid = Child<TXStringGrid>(d, "grdDefaults");
    // Row 0 is the heading, which leaves two rows for the two name fields.
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 1) + "=" + grid->Cells(1, 1), "FirstName=Friend");
    EXPECT_EQ(grid->Cells(0, 2) + "=" + grid->Cells(1, 2), "LastName=");
    auto* formats = Child<QComboBox>(d, "cmbDateFormat");
    EXPECT_EQ(formats->currentText(), "mmm yy");
    EXPECT_TRUE(Child<QCheckBox>(d, "chkCurrentYear")->isChecked());
    formats->setCurrentText("yyyy");
    const int year = QDate::currentDate().year();
    const QStringList examples = Child<QLabel>(d, "lblExamples")->text().split('\n');
    ASSERT_EQ(examples.size(), 3);
    // A year has at most 366 days, so the date 400 days back lies in an earlier year on whatever
    // day the test runs, and its year is shown.
    EXPECT_EQ(examples[1], QString::number(QDate::currentDate().addDays(-400).year()));
    EXPECT_NE(examples[0], QString::number(year));  // "-": the current year is left out
    formats->setCurrentText("Default");
    EXPECT_FALSE(Child<QCheckBox>(d, "chkCurrentYear")->isEnabled());
    // The order here is row, then column, while Cells takes column, then row: both this and
    // Cells(1, 2) mean the value of LastName.
    grid->setCurrentCell(2, 1);
    OnDialog<QInputDialog>([](QInputDialog* input) {
      input->setTextValue("Member\nTwo");
      input->accept();
      // The refusal comes first; the editor then opens again.
    });
    // Runs when the refusal is shown. The next input callback has to be registered at that moment,
    // before the editor opens for the second time.
    OnQuestion = [this](const QString&) {
      OnDialog<QInputDialog>([](QInputDialog* input) {
        input->setTextValue("Member|Two");
        input->accept();
      });
    };
    QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
    // Later messages must not register a further input callback that no dialog would use.
    OnQuestion = {};
    EXPECT_EQ(grid->Cells(1, 2), "Member|Two");
    Click(d, "btnOK");
  });
  Action("actPersonalizationOptions")->trigger();
  EXPECT_TRUE(asked.contains("A default value must be a single line of text.")) << asked.join("\n").toStdString();
  const QString user = GetSettingsFolder() + "qvt_pers.ddt";
  // The whole grid is saved, so FirstName is written too, although its value came from
  // Defaults.ddt and was not edited.
  EXPECT_EQ(Read(user), "[Defaults]\nFirstName=Friend\nLastName=Member|Two\n");
  const TFieldDefaultsFiles back(user, Path("Defaults.ddt"));
  EXPECT_EQ(back.Default("%LastName%"), "Member|Two");
  EXPECT_EQ(frame->DateFormat, "");
  // The disabled check box does not wipe the setting: the text is kept while the format goes back
  // to the default.
  EXPECT_EQ(frame->DateCurrentYear, "-");
  EXPECT_EQ(settingsFile->Read().PersonalizationCustomDateFormat, "");
  EXPECT_EQ(settingsFile->Read().PersonalizationCustomDateCurrentYearText, "-");
}

TEST_F(PersonalizationDialogsTest, ASaveFailureIsShownAndTheOtherSettingsAreStored) {
  // The folder is not created, so saving the defaults has to fail.
  TdlgPersonalizationOptions::DefaultsFiles() = {Path("gone/folder/qvt_pers.ddt"), Path("Defaults.ddt")};
  frame->SetPlainTextBody("Hello %FirstName% %Field:Shoe_Size%");
  OnDialog<TdlgPersonalizationOptions>([&](TdlgPersonalizationOptions* d) {
    auto* grid = Child<TXStringGrid>(d, "grdDefaults");
    ASSERT_EQ(grid->RowCount(), 3);
    // Shoe Size comes first although FirstName stands earlier in the message; a custom field is
    // shown by its caption.
    EXPECT_EQ(grid->Cells(0, 1), "Shoe Size");
    EXPECT_EQ(grid->Cells(0, 2), "FirstName");
    grid->setCurrentCell(1, 1);
    OnDialog<QInputDialog>([](QInputDialog* input) {
      input->setTextValue("Pal");
      input->accept();
    });
    // Alt+Return opens the value editor just as Ctrl+E does.
    QTest::keyClick(grid, Qt::Key_Return, Qt::AltModifier);
    Child<QComboBox>(d, "cmbDateFormat")->setCurrentText("mmmm d");
    Click(d, "btnOK");
  });
  Action("actPersonalizationOptions")->trigger();
  EXPECT_TRUE(asked.contains("An error was encountered saving your default values."));
  // The date format reaches both the frame and the settings file although the defaults could not
  // be written.
  EXPECT_EQ(frame->DateFormat, "mmmm d");
  EXPECT_EQ(settingsFile->Read().PersonalizationCustomDateFormat, "mmmm d");
}

}  // namespace
