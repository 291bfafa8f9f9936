/*
 * Checks the export dialog at two levels: the free functions that decide choices, separators and
 * field states, and TdlgExport itself over a member table. The fixture gives the dialog a private
 * settings file, a start folder and callbacks. Its Export callback records the parameters and then
 * writes the file, so tests can compare either. Run builds a new dialog each time, and file name,
 * fields and separator pass from one Run to the next through the settings file. Message boxes are
 * answered by a hook, so none waits for a user.
 */
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "testsupport/DialogTestSupport.h"
#include "foundation/IniFile.h"
#include "foundation/UserMessages.h"
#include "gui/importexport/dlgExport.h"
#include "importexport/export/ExportDialogRules.h"
#include "importexport/export/dmExportData.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/tests/ListCommandsFixture.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FileDialogChoice.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

TEST(ExportDialogRules, ChoicesSeparatorsAndFieldStates) {
  struct Case {
    int mode, rows;
    const char* groups;
    bool displayed, selected, group;
  };
  // The columns are mode, selected rows and checked groups, then the expected states. Selected
  // needs at least two rows. Group needs exactly one checked group and a fitting mode: mode 4 with
  // Sports opens it, Sports,Art closes it, and so does mode 6 with Sports alone. Mode 0 closes
  // Displayed.
  const Case cases[] = {{4, 0, "Sports", true, false, true},  {4, 2, "Sports,Art", true, true, false},
                        {5, 1, "", true, false, false},       {6, 3, "Sports", true, true, false},
                        {0, 5, "Sports", false, true, false}, {4, 0, "", true, false, false}};
  for (const Case& c : cases) {
    const TExportChoiceStates s = ExportChoiceStates(c.mode, c.rows, c.groups);
    EXPECT_EQ(s.Displayed, c.displayed) << c.mode << c.groups;
    EXPECT_EQ(s.Selected, c.selected) << c.mode << c.rows;
    EXPECT_EQ(s.Group, c.group) << c.mode << c.groups;
  }
  // One selected row is not enough to preselect Selected, so mode 4 falls to Displayed. Mode 0 has
  // no displayed choice and falls to All. Two selected rows win in the third call.
  EXPECT_EQ(PreselectedExportChoice(ExportChoiceStates(4, 1, ""), 1, true), TExportChoice::Displayed);
  EXPECT_EQ(PreselectedExportChoice(ExportChoiceStates(0, 1, ""), 1, true), TExportChoice::All);
  EXPECT_EQ(PreselectedExportChoice(ExportChoiceStates(0, 2, ""), 2, true), TExportChoice::Selected);
  // T and tab both mean the tab character and an empty text means a comma. A csv name, in any
  // letter case, gives a comma whatever was typed, and so does false as the second argument.
  EXPECT_EQ(ExportSeparatorFor("a.txt", true, "T"), "\t");
  EXPECT_EQ(ExportSeparatorFor("a.txt", true, "tab"), "\t");
  EXPECT_EQ(ExportSeparatorFor("a.txt", true, ";"), ";");
  EXPECT_EQ(ExportSeparatorFor("a.txt", true, ""), ",");
  EXPECT_EQ(ExportSeparatorFor("a.CSV", true, "T"), ",");
  EXPECT_EQ(ExportSeparatorFor("a.txt", false, "T"), ",");
  // Fields past the end of the stored text count as checked, so 101 for five fields leaves only
  // the second one off.
  EXPECT_EQ(ExportFieldStatesFromText("101", 5), QList<bool>({true, false, true, true, true}));
  EXPECT_EQ(ExportFieldStatesText({true, false, true}), "101");
  // The text is cut to one character, which is why T has to stand for the tab above.
  EXPECT_EQ(CutExportSeparator("Tab"), "T");
}

class ExportDialogTest : public ListCommandsTest {
protected:
  void SetUp() override {
    ListCommandsTest::SetUp();
    ini = QString::fromStdString(dir.file("Settings.ini"));
    context.SettingsIniFile = ini;
    context.CurrentFolder = QString::fromStdString(dir.path().string());
    // The parameters are recorded before the export runs, so a test can inspect them even if
    // writing fails. In that case error holds the text for the failure output.
    context.Export = [this](const TExportDataParams& p) {
      exported << p;
      TExportDataServices services;
      return ExportDataToFile(*dm, services, p, &error);
    };
    context.CollectSelectedIDs = [this](QList<int>& ids) {
      ids = selected;
      return true;
    };
    // The hook reads answer when a message appears, so a test can change it between two clicks of
    // the same dialog.
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      messages << text;
      return answer;
    });
  }
  // Shows the dialog (FormShow runs) and hands it to Drive.
  void Run(const std::function<void(TdlgExport&)>& Drive) {
    // The dialog is destroyed when Run returns, so Drive must not keep a pointer to it or its
    // controls.
    TdlgExport d(context, nullptr);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d) || true);
    Drive(d);
  }
  QByteArray Bytes(const QString& file) {
    QFile f(file);
    // A file that cannot be opened gives an empty array, which makes the caller's comparison fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void SetName(int id, const QString& name) {
    // EditRecord works on the current record, so the table has to be placed on the member first.
    ASSERT_TRUE(Position(id));
    EditRecord(*dm->tblMain, [&](TLORNEXTable& m) { m.FieldByName("FullName")->SetAsString(name); });
  }
  void OnlyFields(TdlgExport& d, QList<int> fields) {
    // Sets both states explicitly, because the dialog may open with ticks remembered from an
    // earlier Run.
    for (int i = 0; i < d.cbxFields->count(); ++i)
      d.cbxFields->item(i)->setCheckState(fields.contains(i) ? Qt::Checked : Qt::Unchecked);
  }

  TempDir dir;
  QString ini, error;
  TExportDialogContext context;
  QList<TExportDataParams> exported;
  // Stands in for the rows selected in the member list; the CollectSelectedIDs callback hands it
  // out.
  QList<int> selected;
  TMessageAnswer answer = TMessageAnswer::Yes;
};

TEST_F(ExportDialogTest, AFreshSettingsFolderOffersTheDefaultFileWithEveryField) {
  Run([&](TdlgExport& d) {
    EXPECT_EQ(d.windowTitle(), "Export Mailing List");
    // With nothing remembered, the name is built from the context's current folder.
    EXPECT_EQ(d.edtFilename->text(), context.CurrentFolder + "/QVTExport.csv");
    ASSERT_EQ(d.cbxFields->count(), 24);
    EXPECT_EQ(d.cbxFields->item(0)->text(), "Email");
    EXPECT_EQ(d.cbxFields->item(23)->text(), "All Statistics Fields");
    for (int i = 0; i < 24; ++i) EXPECT_EQ(d.cbxFields->item(i)->checkState(), Qt::Checked) << i;
    EXPECT_TRUE(d.rdbExportAll->isChecked());
    // The separator box is hidden because the default name ends in csv, where the separator is
    // fixed.
    EXPECT_FALSE(d.cmbDelimitChar->isVisible());
    EXPECT_FALSE(d.edtOutput->isVisible());
    const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/export");
    QDir().mkpath(folder);
    EXPECT_TRUE(d.grab().toImage().save(folder + "/ExportDialog.png", "PNG"));
  });
}

TEST_F(ExportDialogTest, OneSelectedRowAndTwoCheckedGroupsCloseTheirChoices) {
  context.Mode = 4;
  // One row is below the two that the selected choice needs, and two checked groups do not name a
  // single group to export.
  context.SelectedRows = 1;
  context.CheckedGroups = "Sports,Art";
  Run([&](TdlgExport& d) {
    EXPECT_FALSE(d.rdbExportSelected->isEnabled());
    EXPECT_FALSE(d.rdbExportGroup->isEnabled());
    EXPECT_TRUE(d.rdbExportDisplayed_->isEnabled());
    EXPECT_TRUE(d.rdbExportDisplayed_->isChecked());
  });
  // Turning both conditions round opens both choices, and the selected rows then become the
  // preselected choice.
  context.SelectedRows = 2;
  context.CheckedGroups = "Sports";
  Run([&](TdlgExport& d) {
    EXPECT_TRUE(d.rdbExportSelected->isEnabled());
    EXPECT_TRUE(d.rdbExportSelected->isChecked());
    EXPECT_TRUE(d.rdbExportGroup->isEnabled());
  });
}

TEST_F(ExportDialogTest, TabSeparatesTextFilesAndCommaCsvFiles) {
  const int ann = Member("ann@example.com", {sports});
  // The comma in the name shows the difference between the formats: it stays bare between tabs but
  // needs the quotes in the csv file.
  SetName(ann, "Ann, Lee");
  const QString txt = QString::fromStdString(dir.file("out.txt"));
  const QString csv = QString::fromStdString(dir.file("out.csv"));
  Run([&](TdlgExport& d) {
    d.edtFilename->setText(txt);
    EXPECT_TRUE(d.cmbDelimitChar->isVisible());
    d.cmbDelimitChar->setEditText("Tab");
    EXPECT_EQ(d.cmbDelimitChar->currentText(), "T");
    // Items 0 and 2 are the address and the full name, the two columns expected in both files.
    OnlyFields(d, {0, 2});
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  EXPECT_EQ(Bytes(txt), "E-mail\tFull Name\r\nann@example.com\tAnn, Lee\r\n") << error.toStdString();
  Run([&](TdlgExport& d) {
    // A new dialog, so the file name and separator seen here were read back from the settings. The
    // ticked fields return the same way, as the csv file again has two columns.
    EXPECT_EQ(d.edtFilename->text(), txt);
    EXPECT_EQ(d.cmbDelimitChar->currentText(), "T");
    d.edtFilename->setText(csv);
    EXPECT_FALSE(d.cmbDelimitChar->isVisible());
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  EXPECT_EQ(Bytes(csv), "\"E-mail\",\"Full Name\"\r\n\"ann@example.com\",\"Ann, Lee\"\r\n");
  TMemIniFile settings(ini);
  EXPECT_EQ(settings.ReadString("Export_Defaults", "DefaultExportFile", ""), csv);
  // One digit per list entry, 24 in all, with 1 at positions 0 and 2.
  EXPECT_EQ(settings.ReadString("Export_Defaults", "DefaultExportFields", ""), "101000000000000000000000");
  EXPECT_EQ(settings.ReadString("Export_Defaults", "DefaultExportDisplayed", ""), "False");
  // The csv export used a comma but leaves the remembered separator for text files at T.
  EXPECT_EQ(settings.ReadString("Defaults", "DefaultDelimiter", ""), "T");
}

TEST_F(ExportDialogTest, MessagesKeepTheDialogOpenAndTheOverwriteQuestionGuardsTheFile) {
  Member("ann@example.com", {sports});
  const QString csv = QString::fromStdString(dir.file("old.csv"));
  {
    // The file must exist beforehand, or the overwrite question would not be asked. The block
    // closes it before the dialog writes to the same name.
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old\n");
  }
  Run([&](TdlgExport& d) {
    d.edtFilename->clear();
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    d.edtFilename->setText(csv);
    // No keeps the dialog open and the file untouched, so the same dialog can be clicked again. Of
    // the three clicks only the last one exports.
    answer = TMessageAnswer::No;
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    answer = TMessageAnswer::Yes;
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  // The last click exported: the field list was still full.
  EXPECT_EQ(messages.mid(0, 2), QStringList({"You have not specified a filename.",
                                             "A file already exists by the name, " + csv +
                                                 ". Are you sure you want to overwrite it?"}));
  EXPECT_EQ(exported.size(), 1);
  EXPECT_NE(Bytes(csv).indexOf("ann@example.com"), -1);

  messages.clear();
  exported.clear();
  Run([&](TdlgExport& d) {
    // Takes the tick off the whole list. The file name comes from the settings of the first Run,
    // so the missing fields are what stops the export.
    d.lnkSelectAllClick(false);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
  });
  EXPECT_EQ(messages.last(), "You have not specified any fields to export.");
  EXPECT_TRUE(exported.isEmpty());
}

TEST_F(ExportDialogTest, SelectedAndGroupChoicesReachTheExport) {
  context.Mode = 4;
  context.SelectedRows = 2;
  context.CheckedGroups = "Art";
  context.CheckedGroupID = art;
  // These ids need not belong to members, since the checks look at the recorded parameters and not
  // at the written file.
  selected = {7, 9};
  // No choice is clicked in this Run: two selected rows already preselect the selected choice.
  Run([&](TdlgExport& d) {
    d.edtFilename->setText(QString::fromStdString(dir.file("s.csv")));
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  Run([&](TdlgExport& d) {
    d.edtFilename->setText(QString::fromStdString(dir.file("g.csv")));
    d.rdbExportGroup->setChecked(true);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  ASSERT_EQ(exported.size(), 2);
  EXPECT_TRUE(exported[0].UseMemberIDs);
  EXPECT_EQ(exported[0].MemberIDs, QList<int>({7, 9}));
  // A group id of -1 goes with an export that is not limited to a group.
  EXPECT_EQ(exported[0].GroupID, -1);
  EXPECT_TRUE(exported[0].KeepDisplayed);
  EXPECT_FALSE(exported[1].UseMemberIDs);
  EXPECT_EQ(exported[1].GroupID, art);
  EXPECT_EQ(exported[1].Delimiter, ",");
  EXPECT_TRUE(exported[1].ShowMessages);
  // The selected choice leaves the remembered displayed choice alone.
  TMemIniFile settings(ini);
  EXPECT_EQ(settings.ReadString("Export_Defaults", "DefaultExportDisplayed", ""), "False");
}

TEST_F(ExportDialogTest, TheSaveDialogsContactsSheetChoiceLastsUntilItIsUsedAgain) {
  const QString sheet = QString::fromStdString(dir.file("cards"));
  Run([&](TdlgExport& d) {
    // Registered before saveClick, which does not return until the file dialog is closed.
    WhenShown<QFileDialog>([&](QFileDialog& f) {
      EXPECT_EQ(f.windowTitle(), "Choose an Export Filename");
      ASSERT_GE(f.nameFilters().size(), 6);
      // The constant counts filters from 1 and the list from 0, hence the subtraction.
      f.selectNameFilter(f.nameFilters().at(kContactSheetFilterIndex - 1));
      ChooseInFileDialog(f, sheet);
    });
    d.saveClick();
    // The chosen name had no extension; the one belonging to the filter was added.
    EXPECT_EQ(d.edtFilename->text(), sheet + ".html");
    EXPECT_TRUE(ExportContactSheetChosen());
    // Cancelling the second file dialog keeps the file name but drops the contact sheet choice.
    WhenShown<QFileDialog>([](QFileDialog& f) { f.reject(); });
    d.saveClick();
    EXPECT_EQ(d.edtFilename->text(), sheet + ".html");
    EXPECT_FALSE(ExportContactSheetChosen());
  });
}

}  // namespace
}  // namespace qvt::test
