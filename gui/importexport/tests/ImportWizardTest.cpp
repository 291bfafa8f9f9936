/*
 * Takes TdlgImport from file loading through the mapping page to the finished import, over a
 * member database in a temporary folder. The fixture owns the settings that the host structure
 * points to and replaces message boxes, beeps and the summary with hooks, so a test can queue
 * answers and read back what was said. Loading a file guesses its format, header row and mapping,
 * and a saved mapping takes precedence over that guess. Most tests call the click handlers
 * directly on a wizard that was never shown. Silent mode runs through a free function that decides
 * by itself whether the file is complete enough.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "dialogs/ProcessingSummary.h"
#include "foundation/ControlBeep.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XStringGrid.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/dialogs/dlgProcessingErrors.h"
#include "importexport/DelimitedTextReader.h"
#include "importexport/FieldMapping.h"
#include "importexport/ImportDestinations.h"
#include "gui/importexport/dlgImport.h"
#include "importexport/dmImportWithSM.h"
#include "importexport/tests/ImportFixture.h"
#include "importexport/tests/ImportTestSupport.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

// The wizard over a real member database (groups Sports, Art and Chess),
// with the settings folder and the import files in a temporary folder and
// every message box answered and recorded.
class ImportWizardTest : public ImportTest {
protected:
  void SetUp() override {
    ImportTest::SetUp();
    // The mapping file belongs to the settings folder, so a temporary one for each test keeps a
    // saved mapping from steering the next test's guesses.
    SetDatabaseSettings(QString::fromStdString(settingsDir.path().string()) + "/", true);
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      // Answers are used up from the front, and once the queue is empty a message gets Yes.
      return answers.isEmpty() ? TMessageAnswer::Yes : answers.takeFirst();
    });
    SetControlBeepHook([this] { ++beeps; });
    SetProcessingSummaryHook(&ShowProcessingSummary);
  }
  void TearDown() override {
    // The message and beep hooks capture the fixture, so they are taken down before it goes away.
    SetProcessingSummaryHook({});
    SetControlBeepHook({});
    SetUserMessageHook({});
    SetDatabaseSettings(QString(), false);
    ImportTest::TearDown();
  }
  QString File(const char* name, const QByteArray& bytes) {
    return WriteImportFile(QString::fromStdString(dir.file(name)), bytes);
  }
  TImportWizardHost Host() {
    // The host carries pointers into the fixture, so a wizard must not outlive the test. In
    // return, settings that the wizard changes can be read from the fixture afterwards.
    TImportWizardHost h{*dm, {}, &defaults, &automated, &optIn, QString(), &lastGroup};
    return h;
  }
  std::unique_ptr<TdlgImport> Wizard(const QString& file) {
    // The file is loaded without showing the window, so format, header and mapping are ready for
    // checking on return.
    auto w = std::make_unique<TdlgImport>(Host());
    w->SetImportFile(file, true);
    return w;
  }
  int Only(const QString& email) {
    const QList<int> ids = MembersWith(email);
    EXPECT_EQ(ids.size(), 1) << email.toStdString();
    // A missing member yields -1 after the failed check, so the test carries on without reading
    // past the list.
    return ids.value(0, -1);
  }
  void Shot(QWidget& w, const char* name) {
    w.grab().save(QStringLiteral(QVT_BUILD_DIR "/") + name);
  }
  bool AnyWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) return true;
    return false;
  }

  TempDir dir, settingsDir;
  TUserDefaults defaults;
  TAutomatedMessages automated;
  TDoubleOptInSettings optIn;
  QString lastGroup;
  QStringList messages;
  QList<TMessageAnswer> answers;
  int beeps = 0;
};

TEST_F(ImportWizardTest, ACsvWithAHeaderRowGoesThroughEveryPageToFinish) {
  const QString file = File("members.csv",
                            "Email,Name,Group\r\nann@example.com,Ann Smith,Art\r\nbob@example.com,Bob Stone,Chess\r\n");
  auto w = Wizard(file);
  w->show();
  EXPECT_TRUE(w->rdbMultipleColumns_->isChecked());
  EXPECT_TRUE(w->chkHeaderRow->isChecked());
  EXPECT_EQ(w->cmbDelimit->currentText(), ",");
  // The guess comes from the header names, where Name counts as the full name.
  EXPECT_EQ(w->Destinations(), QList<int>({idEmail, idFullName, idGroup}));
  EXPECT_TRUE(w->MappingComplete());
  w->FormShow();
  EXPECT_EQ(w->windowTitle(), "Import Contacts (Step 1 of 3)");
  Shot(*w, "ImportWizard-step1.png");
  QTest::mouseClick(w->btnNext, Qt::LeftButton);
  ASSERT_EQ(w->Page(), 1);
  EXPECT_EQ(w->windowTitle(), "Import Contacts (Step 2 of 3)");
  // Cells takes the column first and then the row, and row 0 holds the titles. Cells(1, 2) is
  // therefore the sample value of the second import field.
  EXPECT_EQ(w->grdFieldMap->Cells(0, 0), "Import Field Name");
  EXPECT_EQ(w->grdFieldMap->Cells(0, 2), "Name");
  EXPECT_EQ(w->grdFieldMap->Cells(1, 2), "Ann Smith");
  EXPECT_EQ(w->grdFieldMap->Cells(2, 2), "Full Name");
  Shot(*w, "ImportWizard-step2.png");
  QTest::mouseClick(w->btnNext, Qt::LeftButton);
  ASSERT_EQ(w->Page(), 2);
  EXPECT_FALSE(w->cmbGroup->isEnabled()) << "the file names the groups";
  EXPECT_TRUE(w->btnFinish->isVisible());
  EXPECT_FALSE(w->btnNext->isVisible());
  Shot(*w, "ImportWizard-step3.png");
  QTest::mouseClick(w->btnFinish, Qt::LeftButton);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(LinksOf(Only("ann@example.com")), QList<int>{art});
  EXPECT_EQ(MemberText(Only("ann@example.com"), "FullName"), "Ann Smith");
  EXPECT_EQ(LinksOf(Only("bob@example.com")), QList<int>{chess});
  TMemIniFile ini(MappingFileName());
  // Finishing saves the mapping by header name, with the destination number as value. A later file
  // with the same header names starts from it.
  EXPECT_EQ(ini.ReadSectionValues("FieldDestinations"), QStringList({"Email=0", "Name=2", "Group=1"}));
  EXPECT_EQ(defaults.DefaultDelimiter, ",");
}

TEST_F(ImportWizardTest, ASavedMappingWinsOverTheGuess) {
  {
    // The block and UpdateFile matter: the ini object keeps changes in memory, and the wizard
    // reads the file from disk.
    TMemIniFile ini(MappingFileName());
    ini.WriteString("FieldDestinations", "Name", "5");
    ini.UpdateFile();
  }
  const QString file = File("m.csv", "Email,Name,Group\nann@example.com,Smith,Art\n");
  EXPECT_EQ(Wizard(file)->Destinations(), QList<int>({idEmail, idLastName, idGroup}));
  // "Guess Best Mapping" leaves the saved mapping out.
  auto w = Wizard(file);
  w->lnkGuessMappingClick();
  EXPECT_EQ(w->Destinations(), QList<int>({idEmail, idFullName, idGroup}));
}

TEST_F(ImportWizardTest, TheMoveButtonsSwapNeighboursAndBeepAtTheEnds) {
  auto w = Wizard(File("m.csv", "Email,Name,City\nann@example.com,Ann,Bonn\n"));
  w->show();
  // The argument is true for up and false for down. Without a selected row the button gives a
  // message and moves nothing.
  w->btnUpClick(true);
  EXPECT_EQ(messages, QStringList{"You have not selected a field to move!"});
  w->grdFieldMap->selectRow(1);
  // Row 1 is the first field because row 0 is the title row. It cannot go up and row 3 cannot go
  // down, so both attempts beep and leave the order alone.
  w->btnUpClick(true);
  EXPECT_EQ(beeps, 1);
  w->grdFieldMap->selectRow(3);
  w->btnUpClick(false);
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(w->Destinations(), QList<int>({idEmail, idFullName, idCity}));
  w->grdFieldMap->selectRow(1);
  QTest::mouseClick(w->btnDown, Qt::LeftButton);
  // The first two destinations changed places, and the selection follows the moved field to row 2,
  // so repeated clicks keep moving the same one.
  EXPECT_EQ(w->Destinations(), QList<int>({idFullName, idEmail, idCity}));
  EXPECT_EQ(w->grdFieldMap->currentRow(), 2);
}

TEST_F(ImportWizardTest, ANewCustomFieldNeedsAHeaderRow) {
  auto w = Wizard(File("m.csv", "Email,Hobby\nann@example.com,Chess\n"));
  // Here the row comes first, unlike in Cells: row 2 is Hobby and column 2 holds the destinations.
  w->grdFieldMap->setCurrentCell(2, 2);
  w->SelectDestination(idNewCustomField);
  EXPECT_EQ(w->Destinations(), QList<int>({idEmail, idNewCustomField}));
  QTest::mouseClick(w->chkHeaderRow, Qt::LeftButton);
  ASSERT_FALSE(w->chkHeaderRow->isChecked());
  // Without a header there are no field names to show, so that column disappears and the
  // destinations move from column 2 to column 1. The mapping is guessed again from the first line
  // as data.
  EXPECT_EQ(w->grdFieldMap->ColCount(), 2);
  EXPECT_EQ(w->Destinations(), QList<int>({idIgnore, idIgnore})) << "no row holds an address";
  w->grdFieldMap->setCurrentCell(2, 1);
  w->SelectDestination(idNewCustomField);
  EXPECT_EQ(messages.last(), "Columns cannot be added as new custom fields if there is not a header row in the "
                             "import file.");
  EXPECT_EQ(w->Destinations(), QList<int>({idIgnore, idIgnore}));
}

TEST_F(ImportWizardTest, ABlankFileAndAFileWithoutAnEmailFieldAreTold) {
  auto blank = Wizard(File("blank.csv", "\n\n"));
  EXPECT_FALSE(blank->FileLoaded());
  EXPECT_EQ(messages, QStringList{"Your import file is blank."});
  // Next must refuse while no file is loaded, so the wizard stays on the first page.
  blank->btnNextClick();
  EXPECT_EQ(messages.last(), "You have not specified a valid import file.");
  EXPECT_EQ(blank->Page(), 0);
  auto w = Wizard(File("noemail.csv", "Name,Town\nAnn,Bonn\n"));
  // The first page accepts a file without an address field. The mapping is checked on leaving the
  // second page.
  w->btnNextClick();
  ASSERT_EQ(w->Page(), 1);
  w->btnNextClick();
  EXPECT_EQ(messages.last(), "You have not mapped your e-mail field.  This field is required!");
  EXPECT_EQ(w->Page(), 1);
}

TEST_F(ImportWizardTest, ADuplicateAnsweredNoKeepsTheMappingPage) {
  auto w = Wizard(File("dup.csv", "Email,Name,Other Name\nann@example.com,Ann,A\n"));
  w->btnNextClick();
  w->grdFieldMap->setCurrentCell(3, 2);
  // The third column now has the same destination as the second, which raises the question on
  // Next.
  w->SelectDestination(idFullName);
  answers = {TMessageAnswer::No};
  w->btnNextClick();
  EXPECT_EQ(w->Page(), 1);
  // After No the selection stands on the later of the two fields, the one to be changed.
  EXPECT_EQ(w->grdFieldMap->currentRow(), 3);
  EXPECT_TRUE(messages.last().startsWith("You have specified that two import fields should fill the Full Name field."));
  answers = {TMessageAnswer::Yes};
  w->btnNextClick();
  EXPECT_EQ(w->Page(), 2);
  // After Yes the later field is set to be ignored and the first one keeps the destination.
  EXPECT_EQ(w->Destinations(), QList<int>({idEmail, idFullName, idIgnore}));
}

TEST_F(ImportWizardTest, ASemicolonFileIsSingleColumnUntilTheSeparatorIsChosen) {
  auto w = Wizard(File("semi.txt", "Email;Name\nann@example.com;Ann\n"));
  EXPECT_TRUE(w->rdbSingleColumn_->isChecked());
  w->rdbMultipleColumns_->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand.
  w->rdbSingleColumn_Click();
  w->cmbDelimit->setEditText(";");
  EXPECT_EQ(w->ImportFieldNames(), QStringList({"Email", "Name"}));
  // The header was guessed with the old separator: the user ticks it.
  ASSERT_FALSE(w->chkHeaderRow->isChecked());
  QTest::mouseClick(w->chkHeaderRow, Qt::LeftButton);
  EXPECT_EQ(w->Destinations(), QList<int>({idEmail, idFullName}));
  w->cmbDelimit->setEditText("");
  // An emptied separator box falls back to the # character.
  EXPECT_EQ(w->SeparatorInUse(), u'#');
}

TEST_F(ImportWizardTest, AFirstLineWithEmptyPiecesKeepsRowsAndColumnsAligned) {
  const QString file = File("gap.csv", "Email,,Name\nann@example.com,x,Ann Smith\n");
  auto w = Wizard(file);
  // The empty piece keeps its place as a nameless column. If it were dropped, Name would be
  // matched with x instead of the full name in the third piece.
  EXPECT_EQ(w->ImportFieldNames(), QStringList({"Email", "", "Name"}));
  EXPECT_EQ(w->Destinations(), QList<int>({idEmail, idIgnore, idFullName}));
  w->FormShow();
  // The file has no group column, so a group has to be chosen before importing.
  w->cmbGroup->SetText("Sports");
  ASSERT_TRUE(w->ImportContacts());
  EXPECT_EQ(MemberText(Only("ann@example.com"), "FullName"), "Ann Smith");
}

TEST_F(ImportWizardTest, SilentModeImportsOnlyACompleteFileAndNeverShowsAWindow) {
  struct Case {
    const char* Name;
    QByteArray Bytes;
    bool Imported;
    const char* Email;
  };
  // Silent mode has nobody to ask, so doubtful files are refused. Refused here are two columns
  // that both look like the address, a header that matches no field, and running text that merely
  // contains an address. A plain list without a header is accepted.
  const Case cases[] = {
      {"complete.csv", "Email,Name\ncarl@example.com,Carl\n", true, "carl@example.com"},
      {"twomails.csv", "Email,E-mail\ndora@example.com,d2@example.com\n", false, "dora@example.com"},
      {"unknown.csv", "Email,Shoe\nemil@example.com,42\n", false, "emil@example.com"},
      {"list.txt", "fred@example.com\ngina@example.com\n", true, "gina@example.com"},
      {"text.txt", "Please write to hans@example.com about the club.\nThanks\n", false, "hans@example.com"},
  };
  for (const Case& c : cases) {
    messages.clear();
    const bool imported = ImportMemberFileThroughWizard(Host(), File(c.Name, c.Bytes), true);
    EXPECT_EQ(imported, c.Imported) << c.Name;
    // A refused file must leave no member behind, not even from a valid line.
    EXPECT_EQ(MembersWith(c.Email).size(), c.Imported ? 1 : 0) << c.Name;
    EXPECT_FALSE(AnyWindowShown()) << c.Name;
    EXPECT_TRUE(messages.isEmpty()) << c.Name << ": " << messages.join("|").toStdString();
  }
  // No group was given to the silent import, so the new members are linked to the default group.
  const int general = GetDefaultGroupID(*dm);
  EXPECT_EQ(LinksOf(Only("carl@example.com")), QList<int>{general});
  EXPECT_EQ(LinksOf(Only("fred@example.com")), QList<int>{general});
}

TEST_F(ImportWizardTest, AComponentReadFileIsMultiColumnAndMayUpdateMembersOnly) {
  const int ann = Member("ann@example.com", {sports});
  // Set before the wizard is built, so that update mode appears as the remembered action.
  defaults.ImportingDefaultToUpdate = true;
  auto w = std::make_unique<TdlgImport>(Host());
  // A document source read through the module, its rows delivered by a reader.
  w->dmImport().ReaderFactory = [](int Kind, const QString& File, const QString&, QChar, bool Header) {
    EXPECT_EQ(Kind, iftOpenOffice);
    return std::unique_ptr<TImportReader>(std::make_unique<TDelimitedTextReader>(File, u',', Header));
  };
  w->SetImportFile(File("members.odt", "Email,Full Name,Group\nann@example.com,Ann Smith,Art\nnew@example.com,New,Art\n"),
                   true);
  ASSERT_TRUE(w->FileLoaded());
  EXPECT_TRUE(w->rdbMultipleColumns_->isChecked());
  EXPECT_FALSE(w->rdbSingleColumn_->isEnabled()) << "several fields: the format is fixed";
  EXPECT_TRUE(w->rdbUpdateMembers->isEnabled());
  EXPECT_TRUE(w->rdbUpdateMembers->isChecked()) << "the remembered action";
  EXPECT_EQ(w->ImportFieldNames(), QStringList({"Email", "Full Name", "Group"}));
  EXPECT_EQ(w->grdFieldMap->Cells(1, 1), "ann@example.com");
  EXPECT_EQ(w->Destinations(), QList<int>({idEmail, idFullName, idGroup}));
  w->btnNextClick();
  ASSERT_EQ(w->Page(), 1);
  // isHidden also works on a wizard that was never shown, because it reports whether the control
  // itself was hidden.
  EXPECT_TRUE(w->cmbDelimit->isHidden());
  w->btnNextClick();
  ASSERT_EQ(w->Page(), 2);
  EXPECT_FALSE(w->cmbGroup->isEnabled()) << "update mode";
  // The summary lists the skipped address; it is closed as a user would.
  QStringList summaries;
  QTimer probe;
  // btnOKClick does not return while the summary is open, so a timer running inside that loop
  // finds the window and rejects it. The wizard is left out by its object name, or it would be
  // closed as well.
  QObject::connect(&probe, &QTimer::timeout, [&summaries] {
    for (QWidget* d : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(d); dialog && dialog->isVisible() && d->objectName() != "dlgImport") {
        summaries << d->objectName();
        dialog->reject();
      }
  });
  probe.start(20);
  w->btnOKClick();
  probe.stop();
  // One summary was met and closed; a second window would have added another name.
  EXPECT_EQ(summaries.size(), 1);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(MemberText(ann, "FullName"), "Ann Smith");
  EXPECT_TRUE(MembersWith("new@example.com").isEmpty()) << "new addresses are skipped";
  EXPECT_TRUE(defaults.ImportingDefaultToUpdate);
}

TEST_F(ImportWizardTest, TheMultipleAddressWarningShowsEvenInSilentMode) {
  auto w = std::make_unique<TdlgImport>(Host());
  // Must be set before the file is loaded, because the warning comes up during loading.
  w->Silent = true;
  w->SetImportFile(File("many.txt", "ann@example.com bob@example.com\n"), false);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.first().startsWith("Your import file appears to contain multiple addresses"));
}

}  // namespace
}  // namespace qvt::test
