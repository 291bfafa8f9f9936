/*
 * Drives the recipients-from-file dialog end to end against small CSV files: column detection,
 * saved mapping, filters, cursor, editing, reloading and validation. The fixture sends messages
 * through a hook that records their text and takes replies from a list, and time moves by setting
 * a fixed clock, so no test waits for a user or for real time. Modal windows are operated from
 * zero-delay timers queued before the blocking call. The last two tests carry the dialog's rows
 * onward, into a send list table and into a plain address list.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XStringGrid.h"
#include "importexport/DelimitedTextReader.h"
#include "importexport/FieldMapping.h"
#include "importexport/dmImportWithSM.h"
#include "importexport/tests/ImportTestSupport.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/recipientfile/ClockDelay.h"
#include "tasks/recipientfile/RecipientColumns.h"
#include "gui/tasks/recipientfile/RecipientFileServices.h"
#include "tasks/recipientfile/RecipientFileValidation.h"
#include "tasks/recipientfile/RecipientRowValues.h"
#include "gui/tasks/recipientfile/dlgEditFieldsOfTable.h"
#include "gui/tasks/recipientfile/dlgRecipientsFromFile.h"
#include "tasks/tests/TaskTablesFixture.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

// A real database with its send list, the settings folder and the
// recipient files in temporary folders, the clock fixed, every message
// answered from a list and recorded.
class RecipientFileDialogTest : public TaskTablesTest {
protected:
  // The base fixture comes first, since the settings and the hook build on it. The hook records
  // the text before it picks an answer, and with no answers left it replies No, so a test that
  // expects Yes must queue it beforehand.
  void SetUp() override {
    TaskTablesTest::SetUp();
    SetDatabaseSettings(QString::fromStdString(settingsDir.path().string()) + "/", true);
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      messages << text;
      return answers.isEmpty() ? TMessageAnswer::No : answers.takeFirst();
    });
  }
  // Undone in reverse order. The hook holds a pointer to this fixture, so it has to go before the
  // fixture does, or a later message would reach a dead object.
  void TearDown() override {
    SetUserMessageHook({});
    SetDatabaseSettings(QString(), false);
    TaskTablesTest::TearDown();
  }
  // Gives the path that goes into SetFileName, so a test can write and load a file in one
  // expression.
  QString File(const char* name, const QByteArray& bytes) {
    return WriteImportFile(QString::fromStdString(dir.file(name)), bytes);
  }
  // The counts in the tests rest on these rows: two are US (Ann, Carl) and one is DE (Bob), and
  // column indexes run from 0 for E-Mail to 4 for Joined.
  QString People() {
    return File("people.csv", "E-Mail,First Name,Surname,Country,Joined\r\n"
                              "ann@example.com,Ann,Smith,US,2020-05-01 10:30:00\r\n"
                              "bob@example.com,Bob,Stone,DE,2021-01-02 08:00:00\r\n"
                              "carl@example.com,Carl,Marx,US,2022-03-04 12:15:00\r\n");
  }
  // The offset counts from kNow, not from the previous call: After(749) followed by After(750)
  // moves the clock by 1 ms.
  void After(int ms) { clock.Set(kNow.addMSecs(ms)); }

  // The settings have a folder apart from the recipient files, so the mapping file doesn't land
  // among the imports.
  TempDir dir, settingsDir;
  // Consumed from the front, one per message. Assigning a new list drops leftovers from an earlier
  // step.
  QList<TMessageAnswer> answers;
};

TEST_F(RecipientFileDialogTest, TheColumnsAreDetectedAndTheMappingSavedOnOK) {
  TdlgRecipientsFromFile d;
  d.SetFileName(People());
  ASSERT_TRUE(d.Loaded());
  EXPECT_EQ(d.GetFieldNames(), QStringList({"E-Mail", "First Name", "Surname", "Country", "Joined"}));
  // The item text is the column name plus a sample from the first row, so comparing it also shows
  // that data was read and not just the header.
  EXPECT_EQ(d.cmbEmailColumn->currentText(), "E-Mail  (e.g. ann@example.com)");
  EXPECT_EQ(d.cmbFirstNameColumn->currentIndex(), 1);
  EXPECT_TRUE(d.chkFirstNameColumn->isChecked());
  EXPECT_EQ(d.cmbLastNameColumn->currentIndex(), 2);
  EXPECT_TRUE(d.chkLastNameColumn->isChecked());
  // An index is preset although the full name is switched off. The unticked box is what disables
  // the combo, not a missing choice.
  EXPECT_EQ(d.cmbFullnameColumn->currentIndex(), 1);
  EXPECT_FALSE(d.chkFullnameColumn->isChecked());
  EXPECT_FALSE(d.cmbFullnameColumn->isEnabled());
  EXPECT_EQ(d.lblStatus->text(), "Recipient Count: 3");
  d.show();
  d.grab().save(QStringLiteral(QVT_BUILD_DIR "/RecipientsFromFile.png"));
  // The user picks the country as last name; OK saves the choice.
  d.cmbLastNameColumn->setCurrentIndex(3);
  // The accepting click is also what writes the mapping that the second dialog and the ini checks
  // below read.
  QTest::mouseClick(d.btnOK, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // A second dialog beside the first keeps a table of its own.
  TdlgRecipientsFromFile again;
  again.SetFileName(People());
  // Detection alone would give 2 (Surname), as it did in the first dialog. Index 3 (Country) can
  // only come from the saved mapping.
  EXPECT_EQ(again.cmbLastNameColumn->currentIndex(), 3);
  again.NextRecord();
  EXPECT_EQ(again.GetFirstName(), "Bob");
  // The second dialog moved on to Bob while this one stays on Ann, so the two don't share a
  // cursor.
  EXPECT_EQ(d.GetFirstName(), "Ann");
  EXPECT_EQ(d.GetRecipientCount(), 3);
  TMemIniFile ini(MappingFileName());
  // Columns are stored by header name rather than by position, so the choice is tied to the header
  // text.
  EXPECT_EQ(ini.ReadString("SendMapping", "Email_Column", ""), "E-Mail");
  EXPECT_EQ(ini.ReadString("SendMapping", "LastName_Column", ""), "Country");
}

TEST_F(RecipientFileDialogTest, ASingleColumnFileOffersNoChoicesAndSavesNoMapping) {
  TdlgRecipientsFromFile d;
  d.SetFileName(File("list.csv", "Email\r\nann@example.com\r\nbob@example.com\r\n"));
  ASSERT_TRUE(d.Loaded());
  EXPECT_FALSE(d.cmbEmailColumn->isEnabled());
  EXPECT_FALSE(d.chkFullnameColumn->isEnabled());
  // With one column there is nothing to pick for the full name, so the combo has no current item
  // at all, unlike the preset index in a file with several columns.
  EXPECT_EQ(d.cmbFullnameColumn->currentIndex(), -1);
  EXPECT_EQ(d.GetAddress().Email, "ann@example.com");
  d.show();
  QTest::mouseClick(d.btnOK, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(TMemIniFile(MappingFileName()).SectionExists("SendMapping"));
  // OK still accepts the dialog. The attempt to save ends in one log line and writes no section.
  EXPECT_EQ(log.filter("SaveFieldMapping: Error: ").size(), 1);
}

TEST_F(RecipientFileDialogTest, TheFiltersApplyOnceTheDelayHasPassed) {
  TdlgRecipientsFromFile d;
  d.SetFileName(People());
  QTest::mouseClick(d.chkAdvFilter, Qt::LeftButton);
  // The field combo becomes usable through the click on the check box, so this must hold before a
  // field is picked.
  ASSERT_TRUE(d.cmbAdvFilterField->isEnabled());
  d.cmbAdvFilterField->setCurrentText("Country");
  d.edtAdvFilterValue->setText("US");
  // The change was made at kNow and the delay is 750 ms: at 749 the count is still 3, one
  // millisecond later the filter is in force and leaves Ann and Carl. The timer handler is called
  // directly, so the fixed clock alone decides.
  After(749);
  d.tmrUpdateFilterTimer();
  EXPECT_EQ(d.lblStatus->text(), "Recipient Count: 3");
  After(750);
  d.tmrUpdateFilterTimer();
  EXPECT_EQ(d.lblStatus->text(), "Recipient Count: 2");
  // An empty list filters nothing; a list keeps the rows also in it.
  QTest::mouseClick(d.chkEmailFilter, Qt::LeftButton);
  // Still 2 with the list filter ticked, because SecondaryList is empty at this point.
  After(2000);
  d.tmrUpdateFilterTimer();
  EXPECT_EQ(d.GetRecipientCount(), 2);
  // Setting the list directly raises no signal, hence the explicit FilterChanged. Carl matches
  // despite the display name and the capitals, the entry without an address matches nothing, and
  // Bob is in the list but fails Country = US, which leaves 1.
  d.SecondaryList = {"Carl <CARL@example.com>", "not an address", "bob@example.com"};
  d.FilterChanged();
  After(3000);
  d.tmrUpdateFilterTimer();
  EXPECT_EQ(d.lblStatus->text(), "Recipient Count: 1");
  EXPECT_EQ(d.GetAddress().Email, "carl@example.com");
  // A value with quotes and a field condition without a value.
  d.edtAdvFilterValue->setText("US' OR 'x'='x");
  // The quotes must be taken as part of the value. No country equals that text, so the count is 0;
  // if they ended the literal, the OR part would let rows through.
  After(4000);
  d.tmrUpdateFilterTimer();
  EXPECT_EQ(d.GetRecipientCount(), 0);
  // Without a value the field condition drops out, although its box stays ticked. The list alone
  // keeps Bob and Carl.
  d.edtAdvFilterValue->clear();
  After(5000);
  d.tmrUpdateFilterTimer();
  EXPECT_EQ(d.GetRecipientCount(), 2) << "only the list filters";
}

TEST_F(RecipientFileDialogTest, TheCursorWalksTheRowsAndFindAddressWrapsRound) {
  TdlgRecipientsFromFile d;
  d.SetFileName(People());
  QStringList seen;
  // HasRecord turns false once NextRecord steps past Carl, which ends the loop after three rows.
  for (d.FirstRecord(); d.HasRecord(); d.NextRecord())
    seen << QStringLiteral("%1|%2|%3|%4|%5")
                .arg(GetSmtpAddressText(d.GetAddress()), d.GetFirstName(), d.GetLastName(),
                     d.GetFieldValue("Member ID", true), d.GetFieldValue("Country", true));
  // "Member ID" is not a column of the file, yet it can be read and numbers the rows from 1.
  EXPECT_EQ(seen, QStringList({"Ann Smith <ann@example.com>|Ann|Smith|1|US", "Bob Stone <bob@example.com>|Bob|Stone|2|DE",
                               "Carl Marx <carl@example.com>|Carl|Marx|3|US"}));
  d.LastRecord();
  EXPECT_EQ(d.GetFirstName(), "Carl");
  d.PriorRecord();
  EXPECT_EQ(d.GetFirstName(), "Bob");
  // The second argument decides what an unknown field does: false gives an empty text, true
  // throws.
  EXPECT_EQ(d.GetFieldValue("Shoe Size", false), "");
  EXPECT_THROW(d.GetFieldValue("Shoe Size", true), EError);
  d.FirstRecord();
  // Every address contains "example.com", so the answer 1 for a start of 0 shows that the search
  // begins with the row after the given one. A hit also moves the cursor there.
  EXPECT_EQ(d.FindAddress("example.com", 0), 1);
  EXPECT_EQ(d.GetFirstName(), "Bob");
  // From row 1 the search tries row 2, then wraps to row 0, and ignores case.
  EXPECT_EQ(d.FindAddress("ANN", 1), 0) << "round to the first row";
  EXPECT_EQ(d.GetFirstName(), "Ann");
  // A miss returns -1 and must leave the cursor on Ann, although the search had to pass over the
  // other rows.
  EXPECT_EQ(d.FindAddress("zed", 0), -1);
  EXPECT_EQ(d.GetFirstName(), "Ann") << "the cursor back where it was";
}

// Delimited text whose "Joined" column is read as date-times, as a typed
// source delivers it.
class TTypedReader : public TImportReader {
public:
  // Wraps the ordinary text reader with a comma as delimiter, so parsing, counting and positions
  // stay the same as for a plain file.
  explicit TTypedReader(const QString& File) : fText(File, u',', true) {}
  // Changes just the kind of "Joined". Names and order pass through, so column detection sees the
  // same header.
  QList<TImportColumn> Columns() override {
    QList<TImportColumn> c = fText.Columns();
    for (TImportColumn& col : c)
      if (col.Name == "Joined") col.Kind = TImportColumnKind::DateTime;
    return c;
  }
  bool NextRecord(QStringList& Values) override {
    if (!fText.NextRecord(Values)) return false;
    // Index 4 is Joined in the People file: "2020-05-01 10:30:00" becomes "2020-05-01T10:30:00".
    // Rows with fewer values pass unchanged.
    if (Values.size() > 4) Values[4].replace(u' ', u'T');  // ISO 8601
    return true;
  }
  int RecordCount() override { return fText.RecordCount(); }
  int RecordIndex() const override { return fText.RecordIndex(); }

private:
  TDelimitedTextReader fText;
};

TEST_F(RecipientFileDialogTest, EditingADateTimeKeepsDateAndTimeAndLeavesTheFileAlone) {
  const QString file = People();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Kept to prove at the end, byte for byte, that the edit stayed in the loaded table.
  const QByteArray before = f.readAll();
  f.close();
  TdlgRecipientsFromFile d;
  // Must be set before SetFileName, because loading is what asks the factory for a reader. Just
  // the file name is used; the other arguments are ignored.
  d.dmImport().ReaderFactory = [](int, const QString& File, const QString&, QChar, bool) {
    return std::make_unique<TTypedReader>(File);
  };
  d.SetFileName(file);
  ASSERT_TRUE(d.Loaded());
  TField* joined = d.dmImport().tblImport().FieldByName("Joined");
  ASSERT_EQ(joined->DataType(), ftDateTime);
  const QDateTime wanted(QDate(2023, 7, 8), QTime(9, 45, 30));
  QString heading, shown;
  // EditCurrentRecord blocks in its own event loop, so the timer is queued first and fires inside
  // it. The captured references are still valid then, because the call has not returned.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = qobject_cast<TdlgEditFieldsOfTable*>(w); e && e->isVisible()) {
        heading = e->windowTitle() + "|" + e->lblHeading->text() + "|" + e->lblNote->text();
        // Column 1 holds the values and the row is the field's position: row 4 is Joined, row 1 is
        // First Name.
        shown = e->sgdFields->Cells(1, 4);
        e->sgdFields->SetCells(1, 4, DateTimeToText(QDateTimeToDateTime(wanted)));
        e->sgdFields->SetCells(1, 1, "Bea");
        e->btnOK->click();
      }
  });
  ASSERT_TRUE(d.EditCurrentRecord());
  EXPECT_EQ(heading, "Edit Recipient Details|Edit fields of the current recipient:|Note: Your changes will NOT be "
                     "saved to your import file");
  EXPECT_EQ(shown, DateTimeToText(QDateTimeToDateTime(QDateTime(QDate(2020, 5, 1), QTime(10, 30)))));
  // The edit went through text and back, so this fails if the time of day or its seconds
  // (09:45:30) are lost on the way.
  EXPECT_EQ(joined->AsVariant().toDateTime(), wanted);
  EXPECT_EQ(d.GetFirstName(), "Bea");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(RecipientFileDialogTest, AChangedFileIsOfferedForReloading) {
  const QString file = People();
  TdlgRecipientsFromFile d;
  d.SetFileName(file);
  QTest::mouseClick(d.chkAdvFilter, Qt::LeftButton);
  // The new content has one row and two columns, so the later counts show which version of the
  // file is loaded: 3 for the old, 1 for the new.
  WriteImportFile(file, "E-Mail,First Name\r\nzoe@example.com,Zoe\r\n");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // The rewrite can fall so close to the load that the times look equal. Pushing the modification
  // time 120 seconds ahead makes the change certain to be seen.
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
  f.close();
  answers = {TMessageAnswer::No};
  d.CheckSourceFileChanged();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Your source file, people.csv, has changed. Do you want to reload it?");
  EXPECT_EQ(d.GetRecipientCount(), 3);
  // Declining must remember the file's new time, or the same question would come back at each
  // check.
  d.CheckSourceFileChanged();
  EXPECT_EQ(messages.size(), 1) << "No remembered the new date";
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // 240 seconds differs from the 120 already declined, so this counts as a new change.
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(240), QFileDevice::FileModificationTime));
  f.close();
  answers = {TMessageAnswer::Yes};
  d.CheckSourceFileChanged();
  EXPECT_EQ(d.GetRecipientCount(), 1);
  EXPECT_EQ(d.GetAddress().Email, "zoe@example.com");
  // Reloading replaces the rows but keeps the filter box the user had ticked.
  EXPECT_TRUE(d.chkAdvFilter->isChecked());
}

TEST_F(RecipientFileDialogTest, TheValidationTellsWhatIsWrong) {
  TdlgRecipientsFromFile d;
  // With true the check states the problem and returns false. With false, further down, the same
  // finding becomes a question that the user may answer with Yes.
  EXPECT_FALSE(d.ValidateSelection(true));
  EXPECT_EQ(messages.last(), "You have not specified a file to retrieve addresses from.");
  d.SetFileName(File("bad.csv", "Email,Name\r\nnot an address,Ann\r\n"));
  EXPECT_FALSE(d.ValidateSelection(true));
  EXPECT_EQ(messages.last(),
            "The column you have specified as the email column does not appear to contain valid email addresses.");
  // No answer was needed so far, because the plain messages have just one outcome.
  answers = {TMessageAnswer::Yes};
  EXPECT_TRUE(d.ValidateSelection(false));
  EXPECT_TRUE(messages.last().endsWith("  Are you sure you want to continue?"));
  // The same file passes as a letter, since the email column isn't judged then. As SMS it fails on
  // the phone column instead.
  d.SetMessageType(kRecipientLetter);
  EXPECT_TRUE(d.ValidateSelection(true));
  d.SetMessageType(kRecipientSms);
  EXPECT_FALSE(d.ValidateSelection(true));
  EXPECT_EQ(messages.last(), "The column you have specified as the cell phone number column does not appear to "
                             "contain valid phone numbers.");
  d.SetFileName(File("nothing.xyz", "x"));
  EXPECT_FALSE(d.ValidateSelection(true));
  EXPECT_EQ(messages.last(), "You have specified an unknown import file type.");
}

TEST_F(RecipientFileDialogTest, ASendListIsFilledFromTheDialogsRows) {
  // The send list table must exist before it can be filled.
  ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
  TdlgRecipientsFromFile d;
  d.SetFileName(People());
  TRecipientFileCursor cursor(d);
  // The hook hands out a pointer to the local cursor, so it may only stay set while that cursor
  // lives.
  SetRecipientFileSourceHook([&cursor] { return &cursor; });
  TSendListFillOptions options;
  options.Personalized = true;
  options.PersonalizationFields = {"Country"};
  const bool filled = AddToSendListFromFile(*dm, 0, options);
  // Cleared before the assertion, because a failing ASSERT returns from the test at once and would
  // leave the hook pointing at a destroyed cursor.
  SetRecipientFileSourceHook({});
  ASSERT_TRUE(filled) << messages.join("|").toStdString();
  QStringList rows;
  TLORNEXTable& t = GetSendListTable(*dm, 0);
  // Brings this table object up to date with the rows just added before they are walked.
  t.Refresh();
  for (t.First(); !t.Eof(); t.Next())
    rows << t.FieldByName("Email")->AsString() + "|" + t.FieldByName("FullName")->AsString() + "|" +
                (t.FieldByName("PersonalizedFields")->AsString().contains("COUNTRY=US") ? "true" : "false");
  // The personalization names are matched in upper case: the requested field "Country" appears as
  // COUNTRY=US for Ann and Carl, and not for Bob.
  EXPECT_EQ(rows, QStringList({"ann@example.com|Ann Smith|true", "bob@example.com|Bob Stone|false",
                               "carl@example.com|Carl Marx|true"}));
}

TEST_F(RecipientFileDialogTest, TheOneOffRunnerAppendsTheRowsOnOK) {
  const QString file = People();
  QStringList list = {"first@example.com"};
  // The runner shows its dialog modally and blocks, so the click on OK is queued beforehand and
  // finds the dialog among the visible top-level windows.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TdlgRecipientsFromFile*>(w); d && d->isVisible()) d->btnOK->click();
  });
  ASSERT_TRUE(LoadAddressesFromRecipientFile(nullptr, file, list, false));
  // New entries go after the existing one, in file order, and as name plus address.
  EXPECT_EQ(list, QStringList({"first@example.com", "Ann Smith <ann@example.com>", "Bob Stone <bob@example.com>",
                               "Carl Marx <carl@example.com>"}));
}

}  // namespace
}  // namespace qvt::test
