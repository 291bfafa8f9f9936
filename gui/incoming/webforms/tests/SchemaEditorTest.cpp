/*
 * Drives the schema editor dialog and the schema combo through child widgets found by object name,
 * and checks what they show, what they refuse and what they write to the settings folder. The
 * clock is fixed, so a delayed refresh comes due only after a test moves the time with Advance,
 * and the test then calls the dialog's check itself. Modal windows are served by queuing an
 * OnModal action before the call that opens them, because that call does not return until the
 * window closes.
 */
#include <QCheckBox>
#include <QFile>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "foundation/IniFile.h"
#include "foundation/ListOptions.h"
#include "foundation/SettingsFolder.h"
#include "foundation/WebFormMapping.h"
#include "gui/incoming/webforms/SchemaCombo.h"
#include "gui/incoming/webforms/dlgOptionsWebForms.h"
#include "gui/incoming/webforms/tests/WebFormWindowsFixture.h"

namespace qvt::test {
namespace {

class SchemaEditorTest : public WebFormWindowsTest {
protected:
  QString Example(TdlgOptionsWebForms& D) { return Child<QPlainTextEdit>(D, "memExample")->toPlainText(); }
};

TEST_F(SchemaEditorTest, TheExampleFollowsTheLabelsAndDelimiterAfterItsDelay) {
  TWebFormMapping schema;
  // The empty name selects the default schema, whose display name is shown read-only.
  schema.SetSchemaName(QString());
  TdlgOptionsWebForms d(TWebFormOptionsMode::GeneralOptions);
  d.SetValues(schema, {"SENDER: forms@web.example", "Join the list"});
  d.show();
  // The "SENDER:" entry is passed over here: the example's subject is the plain one after it.
  EXPECT_EQ(Child<QLineEdit>(d, "edtSubject")->text(), "Join the list");
  EXPECT_TRUE(Example(d).startsWith("Submission from your Web Site:\nAction: Subscribe\n"));
  EXPECT_TRUE(Child<QLineEdit>(d, "edtSchema")->isReadOnly());
  EXPECT_EQ(Child<QLineEdit>(d, "edtSchema")->text(), "Default Schema");
  Screenshot(d, "TdlgOptionsWebForms-mode0");

  auto* grid = Child<QTableWidget>(d, "grdForms");
  EXPECT_EQ(grid->rowCount(), 19);
  // Column 0 holds the fixed caption and column 1 the label that can be edited; row 1 is the
  // e-mail field, the same index it has in the schema's Fields.
  EXPECT_EQ(grid->item(1, 0)->text(), "E-mail (REQUIRED FIELD)");
  grid->item(1, 1)->setText("");
  // The delay is 750 ms. At 749 the old example must still stand; one more millisecond makes it
  // due, and the emptied label of the required e-mail field then yields the error text.
  Advance(749);
  d.CheckExampleDelay();
  EXPECT_NE(Example(d), "Invalid Formatting!");
  Advance(1);
  d.CheckExampleDelay();
  EXPECT_EQ(Example(d), "Invalid Formatting!");

  grid->item(1, 1)->setText("E-mail");
  auto* delimiter = Child<QLineEdit>(d, "edtFieldDelimiter");
  delimiter->setFocus();
  // With the old delimiter selected, the typed "=" replaces it instead of being added to it. The
  // example then puts the new delimiter straight after the label, followed by a space.
  delimiter->selectAll();
  QTest::keyClicks(delimiter, "=");
  Advance(750);
  d.CheckExampleDelay();
  EXPECT_TRUE(Example(d).contains("\nE-mail= jane.doe@example.com\n")) << Example(d).toStdString();
}

TEST_F(SchemaEditorTest, ModesShowTheSubjectsFirstSecondOrNot) {
  TWebFormMapping schema;
  schema.SetSchemaName(QString());
  TdlgOptionsWebForms general(TWebFormOptionsMode::GeneralOptions);
  general.SetValues(schema, {"A"});
  auto* tabs = Child<QTabWidget>(general, "pgcOptions");
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->widget(0)->objectName(), "tabSubjects");

  TdlgOptionsWebForms schemaOnly(TWebFormOptionsMode::SchemaOnly);
  schemaOnly.SetValues(schema, {"A"});
  tabs = Child<QTabWidget>(schemaOnly, "pgcOptions");
  EXPECT_EQ(tabs->count(), 1);
  EXPECT_EQ(tabs->widget(0)->objectName(), "tabFormatting");
  // The subject "A" was passed in, but this mode neither shows the subjects tab nor fills its
  // list.
  EXPECT_EQ(Child<QListWidget>(schemaOnly, "lbxWebSubmissions")->count(), 0);

  TdlgOptionsWebForms responder(TWebFormOptionsMode::AutoResponder);
  responder.SetValues(schema, {"Submission from your web site"});
  responder.show();
  tabs = Child<QTabWidget>(responder, "pgcOptions");
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), "WARNING");
  EXPECT_FALSE(Child<QListWidget>(responder, "lbxWebSubmissions")->isEnabled());
  // isHidden tells that the button itself was hidden. isVisible would be false in any case, as the
  // button's tab is not the current one yet.
  EXPECT_TRUE(Child<QPushButton>(responder, "btnEditSubjects")->isHidden());
  tabs->setCurrentIndex(1);
  Screenshot(responder, "TdlgOptionsWebForms-mode2");
}

TEST_F(SchemaEditorTest, OkChecksKeepTheDialogOpenInTheirOrder) {
  TWebFormMapping schema;
  schema.SetSchemaName("Shop");
  TdlgOptionsWebForms d(TWebFormOptionsMode::GeneralOptions);
  d.SetValues(schema, {});
  d.show();
  auto* ok = Child<QPushButton>(d, "btnOK");
  auto* name = Child<QLineEdit>(d, "edtSchema");
  auto* delimiter = Child<QLineEdit>(d, "edtFieldDelimiter");
  // Display name, subjects and delimiter are now all missing. Each click on OK reports just the
  // first check that fails, so mending one fault per click brings out the next message and shows
  // the order: name, subjects, delimiter.
  delimiter->clear();
  ok->click();
  name->setText("Shop form");
  ok->click();
  Child<QListWidget>(d, "lbxWebSubmissions")->addItem("Shop sign-up");
  ok->click();
  EXPECT_EQ(boxes.texts,
            (QStringList{"You have not specified a display name for this schema.",
                         "You have not specified any subjects to allow QVT to identify your web form messages.",
                         "You have not specified your field delimit character."}));
  EXPECT_TRUE(d.isVisible());
  delimiter->setText(";");
  ok->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The fourth click met no failing check, so the count stays at three.
  EXPECT_EQ(boxes.texts.size(), 3);
}

TEST_F(SchemaEditorTest, OkInTheOptionsStoresTheSchemaAndTheSubjects) {
  // Queued first, since EditWebFormOptions runs the dialog modally; the action fires from the
  // dialog's own event loop.
  OnModal<TdlgOptionsWebForms>([](TdlgOptionsWebForms& d) {
    d.findChild<QTableWidget*>("grdForms")->item(1, 1)->setText("Email Address");
    d.findChild<QListWidget*>("lbxWebSubmissions")->addItem("Newsletter sign-up");
    d.findChild<QPushButton*>("btnOK")->click();
  });
  ASSERT_TRUE(EditWebFormOptions());
  EXPECT_EQ(Read(Path(Settings("WebForms.ddt"))).split('\n').value(1), "Email Address");
  TWebFormProcessing o;
  // The subjects are not part of the schema file: they go to the general settings, and are read
  // back here the way the program loads them.
  TMemIniFile ini(GetSettingsIniFilename());
  LoadOptions(ini, o);
  EXPECT_TRUE(o.WebFormSubjects.contains("Newsletter sign-up"));
  // Cancel stores nothing.
  OnModal<TdlgOptionsWebForms>([](TdlgOptionsWebForms& d) {
    d.findChild<QTableWidget*>("grdForms")->item(1, 1)->setText("Mail");
    d.findChild<QPushButton*>("btnCancel")->click();
  });
  // The false result reports the cancel, and the label stored by the first run must still be in
  // the file.
  EXPECT_FALSE(EditWebFormSchema(TWebFormOptionsMode::SchemaOnly, QString()));
  EXPECT_EQ(Read(Path(Settings("WebForms.ddt"))).split('\n').value(1), "Email Address");
}

TEST_F(SchemaEditorTest, ANewSchemaFromOneComboIsListedByItsDisplayNameInAnother) {
  TSchemaCombo first, second;
  first.show();
  second.show();
  // One entry for the default schema and, always last, the one that creates a new schema.
  EXPECT_EQ(first.count(), 2);
  const int create = first.count() - 1;
  EXPECT_EQ(first.itemText(create), "Create New Schema...");

  // Cancel goes back to the schema chosen before.
  OnModal<TdlgOptionsWebForms>([](TdlgOptionsWebForms& d) { d.reject(); });
  first.setCurrentIndex(create);
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
  // emits it to start the creation.
  emit first.activated(create);
  EXPECT_EQ(first.currentIndex(), 0);
  EXPECT_EQ(first.Schema(), "");

  OnModal<TdlgOptionsWebForms>([](TdlgOptionsWebForms& d) {
    EXPECT_EQ(d.Mode(), TWebFormOptionsMode::SchemaOnly);
    d.findChild<QLineEdit*>("edtSchema")->setText("Shop sign-up");
    d.findChild<QPushButton*>("btnOK")->click();
  });
  QStringList chosen;
  // Connected after the cancelled attempt, so the list holds the signals of the successful
  // creation alone.
  QObject::connect(&first, &TSchemaCombo::SchemaChanged, [&](const QString& S) { chosen << S; });
  first.setCurrentIndex(create);
  emit first.activated(create);
  // The signal carries the schema's internal name, "Schema_01", which also names its file; the
  // typed "Shop sign-up" is just the display name.
  EXPECT_EQ(chosen, QStringList{"Schema_01"});
  EXPECT_EQ(first.Schema(), "Schema_01");
  EXPECT_EQ(first.currentText(), "Shop sign-up");
  EXPECT_TRUE(QFile::exists(SchemaFileName("Schema_01")));
  EXPECT_EQ(LookupSchemaDisplayName("Schema_01"), "Shop sign-up");
  // The other open combo lists it by its display name and keeps its choice.
  ASSERT_EQ(second.count(), 3);
  EXPECT_EQ(second.itemText(1), "Shop sign-up");
  EXPECT_EQ(DrawSchemaComboItem(&second, 1), "Shop sign-up");
  EXPECT_EQ(second.Schema(), "");
  // The lookup ignores case, and the combo gives back the name as it is stored, with its capital
  // S.
  SelectSchemaInCombo(&second, "schema_01");
  EXPECT_EQ(GetSchemaFromCombo(&second), "Schema_01");
}

}  // namespace
}  // namespace qvt::test
