/*
 * Runs the dialog that collects addresses from the files of a folder, and checks what it reads
 * from the settings file, writes back, reports and hands to the second step. Each test registers a
 * WhenShown handler and then calls RunAddFromFolder; the handler acts on the window during that
 * call, and the results are checked after it returns. The second step is replaced by a callback
 * that records its arguments.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/DialogHost.h"
#include "testsupport/DialogTestSupport.h"
#include "gui/dialogs/dlgAddFromFolder.h"
#include "memberdb/MainWindowServices.h"
#include "testsupport/FileDialogChoice.h"

namespace qvt::test {
namespace {

// True only if the bytes were written in full and flushed, so a short write fails the test's setup
// and not a later check.
bool WriteBytes(const QString& Name, const QByteArray& Bytes) {
  QFile f(Name);
  return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size() && f.flush();
}

// A missing file and an empty one both give an empty array, so a test that needs the difference
// uses QFile::exists().
QByteArray FileText(const QString& Name) {
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A settings file and a source folder in a temporary directory, message
// boxes answered and recorded, the step-2 call recorded.
class AddFromFolderDialogTest : public ::testing::Test {
protected:
  // The settings path is only composed here and no file is created, so a test starts without
  // stored settings unless it writes them. The shared services are reset so that nothing set by an
  // earlier test takes part.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ini = dir.filePath("Settings.ini");
    folder = dir.filePath("mail");
    ASSERT_TRUE(QDir().mkpath(folder));
    MainWindowServices() = {};
    steps.ProcessAddresses = [this](const QString& Caption, const QString& Heading, const QStringList& Addresses) {
      // Flattened into one list: caption, heading, then the addresses. An empty list means that
      // the second step was not reached.
      stepTwo << Caption << Heading << Addresses;
    };
  }
  // The help callback refers to a local variable of its test and must not outlive it.
  void TearDown() override { DialogHost().ShowHelpTopic = {}; }
  static QLineEdit* Folder(QDialog& D) { return D.findChild<QLineEdit*>("edtFolder"); }
  static QComboBox* Types(QDialog& D) { return D.findChild<QComboBox*>("cmbFileTypes"); }
  static QCheckBox* Subfolders(QDialog& D) { return D.findChild<QCheckBox*>("chkSubFolders"); }
  static QPushButton* Button(QDialog& D, const char* Name) { return D.findChild<QPushButton*>(Name); }

  QTemporaryDir dir;
  QString ini, folder;
  TFolderExtractionSteps steps;
  QStringList stepTwo;
  MessageAnswers answers;
};

TEST_F(AddFromFolderDialogTest, TheSettingsAreReadWhenMadeAndWrittenByAGoodNext) {
  // The foreign [Other] section is there to prove that saving leaves it alone. FolderMask=1 is the
  // index of the HTML entry in the type list.
  ASSERT_TRUE(WriteBytes(ini, "[Other]\nKey=1\n[RetrieveFromFolders]\nFolderText=" + folder.toUtf8() +
                                  "\nFolderMask=1\nIncludeSubFolders=True\n"));
  ASSERT_TRUE(WriteBytes(folder + "/page.html", "<a href=\"mailto:ann@example.com\">Ann</a>"));
  ASSERT_TRUE(QDir().mkpath(folder + "/deep"));
  ASSERT_TRUE(WriteBytes(folder + "/deep/notes.txt", "bob@example.com"));
  WhenShown<TdlgAddFromFolder>([&](TdlgAddFromFolder& d) {
    EXPECT_EQ(d.windowTitle(), "Retrieve Addresses from Folder (Step 1 of 2)");
    EXPECT_EQ(Folder(d)->text(), folder);
    EXPECT_EQ(Types(d)->currentIndex(), 1);
    EXPECT_TRUE(Subfolders(d)->isChecked());
    QStringList items;
    for (int i = 0; i < Types(d)->count(); ++i) items << Types(d)->itemText(i);
    EXPECT_EQ(items, (QStringList{"Text Files (*.txt)", "HTML Files (*.htm,*.html)",
                                  "Web Form Message Files (*.formtxt)", "XML Files (*.xml)", "All files (*.*)"}));
    EXPECT_TRUE(Button(d, "btnNext")->isDefault());
    SaveScreenshot(d, "dlgAddFromFolder.png");
    // A pasted path with blanks around it; every type with sub-folders.
    Folder(d)->clear();
    Folder(d)->insert("  " + folder + "  ");
    // Index 4 is "All files", so page.html counts as well as deep/notes.txt, which is reached
    // through the sub-folders option. Together they give the 2 addresses expected.
    Types(d)->setCurrentIndex(4);
    // Return in the edit field works through the default button, which is why Next was checked to
    // be the default.
    QTest::keyClick(Folder(d), Qt::Key_Return);
  });
  RunAddFromFolder(ini, steps);
  EXPECT_EQ(stepTwo, (QStringList{"Process Addresses (Step 2 of 2)", "2 addresses were retrieved from your files",
                                  "ann@example.com", "bob@example.com"}));
  // The folder is stored without its surrounding blanks, and the mask has gone from 1 to 4.
  EXPECT_EQ(FileText(ini), "[Other]\nKey=1\n[RetrieveFromFolders]\nFolderText=" + folder.toUtf8() +
                               "\nFolderMask=4\nIncludeSubFolders=True\n");
  EXPECT_TRUE(answers.texts.isEmpty());
}

TEST_F(AddFromFolderDialogTest, AnEmptyOrMissingFolderIsRefusedAndTheWindowStaysOpen) {
  bool stillOpen = false;
  WhenShown<TdlgAddFromFolder>([&](TdlgAddFromFolder& d) {
    // Nothing typed, only blanks, and a path that does not exist: each is refused with the same
    // message, hence three equal texts below.
    for (const QString& typed : {QString(), QString("   "), folder + "/gone"}) {
      Folder(d)->setText(typed);
      Button(d, "btnNext")->click();
    }
    stillOpen = d.isVisible();
    // Closes the window after the refusals, so that RunAddFromFolder can return.
    d.reject();
  });
  RunAddFromFolder(ini, steps);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(answers.texts, QStringList(3, "You have not specified a valid folder."));
  EXPECT_FALSE(QFile::exists(ini)) << "nothing is written";
  EXPECT_TRUE(stepTwo.isEmpty());
}

TEST_F(AddFromFolderDialogTest, NoFileOfTheTypeWarnsAndShowsTheWindowAgainWhereEscEndsEverything) {
  ASSERT_TRUE(WriteBytes(folder + "/notes.txt", "ann@example.com"));
  QString shownAgainWith;
  WhenShown<TdlgAddFromFolder>([&](TdlgAddFromFolder& d) {
    Folder(d)->setText(folder);
    Types(d)->setCurrentIndex(3);  // XML files: none there
    // Registered before the click, because the warning and the reopened window both follow from
    // it. Escape in the second window ends the whole run.
    WhenShown<TdlgAddFromFolder>([&](TdlgAddFromFolder& again) {
      shownAgainWith = Folder(again)->text() + " " + QString::number(Types(again)->currentIndex());
      QTest::keyClick(&again, Qt::Key_Escape);
    });
    Button(d, "btnNext")->click();
  });
  RunAddFromFolder(ini, steps);
  EXPECT_EQ(answers.texts, QStringList{"No files of the specified type could be found in the folder, " + folder + "."});
  // The second window starts with the folder and type entered in the first one.
  EXPECT_EQ(shownAgainWith, folder + " 3");
  EXPECT_TRUE(stepTwo.isEmpty());
}

TEST_F(AddFromFolderDialogTest, BrowseChoosesTheFolderAndHelpOpensItsTopic) {
  QString title, topic;
  DialogHost().ShowHelpTopic = [&](const QString& Topic) { topic = Topic; };
  WhenShown<TdlgAddFromFolder>([&](TdlgAddFromFolder& d) {
    // The file dialog opens during the click on Browse, so its handler has to be in place before
    // that.
    WhenShown<QFileDialog>([&](QFileDialog& browser) {
      title = browser.windowTitle();
      ChooseInFileDialog(browser, folder);
    });
    Button(d, "btnBrowse")->click();
    // Compared as directories, so that differences in how the path is written do not matter.
    EXPECT_EQ(QDir(Folder(d)->text()), QDir(folder));
    Button(d, "btnHelp")->click();
    d.reject();
  });
  RunAddFromFolder(ini, steps);
  EXPECT_EQ(title, "Select Source Folder");
  EXPECT_EQ(topic, "index8.htm");
}

}  // namespace
}  // namespace qvt::test
