/*
 * Runs the letter and label merge end to end against a fresh database and reads the result back
 * from a real PDF and from the tables. A test adds members to "Club", opens the editor with its
 * recipients dialog, queues the answer for a modal dialog where one is expected, and only then
 * starts the print or preview. The fixture's settings lend the merge a database, a beep counter
 * and a PDF writer, so a test must drop the writer before it reads the pages. Checks then cover
 * page text, message texts, the run log, history codes and the members' sent counts.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <memory>

#include "gui/importexport/letters/LetterMergeCommands.h"
#include "gui/importexport/letters/LetterMergeService.h"
#include "gui/importexport/letters/dlgLetterEditor.h"
#include "gui/importexport/letters/dlgLetterPrint.h"
#include "importexport/letters/LetterDocumentMerge.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/LetterPrintRunLog.h"
#include "memberdb/dmML.h"
#include "gui/messages/dlgPreview.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientCount.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "gui/tasks/sendmessage/tests/GroupViewHost.h"
#include "tasks/tests/TaskTablesFixture.h"
#include "testsupport/ModalDialogs.h"
#include "testsupport/PythonRun.h"

namespace {

using qvt::test::OnModal;
using qvt::test::RunProgramOutput;

// Group names as the program's group cache resolves them.
class TClubHistoryServices : public qvt::test::TBlockingHistoryServices {
 public:
  // The match is exact: any name other than "Club" gives -1, and so does "Club" itself until SetUp
  // has stored the ID of the group it adds.
  int GroupID(const QString& Name) const override { return Name == "Club" ? club : -1; }
  int club = -1;
};

// A database made by the create routine with the members of "Club", an
// administrator profile, the letter recipients dialog over a group view,
// and a letter editor printing to a PDF file.
class LetterMergeTest : public qvt::test::TaskTablesTest {
 protected:
  // The base SetUp has to run first, because the folder, the database and AddGroup are used right
  // after it. The profile's ID is read only after the save, and the group must exist before the
  // history services are installed with its ID.
  void SetUp() override {
    TaskTablesTest::SetUp();
    SendingProfiles() = TSendingProfiles();
    SendingProfiles().FileName = Folder() + "/Accounts.ini";
    TSendingProfile admin;
    admin.Clear();
    admin.SendingMethod = 8;
    admin.ProfileName = "Club account";
    admin.SenderAddress = {"The Club", "club@example.org"};
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(admin));
    SendingProfiles().AdminProfileID = admin.ID;
    host.dm = dm.get();
    SetSendRecipientsHost(&host);
    groups.club = AddGroup("Club");
    SetHistoryServices(&groups);
    for (const QString& d : QStringList{"settings", "program", "temp"}) ASSERT_TRUE(QDir().mkpath(fDir.filePath(d)));
    settings.Database = [this] { return dm.get(); };
    settings.Beep = [this] { ++beeps; };
    // Each print makes a new writer on the same path, so a later run replaces the earlier PDF. The
    // fixture keeps ownership and the merge gets a plain pointer, which stays valid until the
    // writer is reset or the next print asks for a device.
    settings.PrintDevice = [this] {
      writer = std::make_unique<QPdfWriter>(Pdf());
      writer->setResolution(150);
      return writer.get();
    };
  }
  // The editor goes first, while the writer, the dialogs and the host still exist. The host is a
  // member of this fixture, so the global pointer to it must be cleared before the fixture dies,
  // and the global profiles are emptied so that nothing reaches the next test.
  void TearDown() override {
    editor.reset();
    writer.reset();
    FreeSendRecipientsDialogs();
    SetSendRecipientsHost(nullptr);
    SendingProfiles() = TSendingProfiles();
    TaskTablesTest::TearDown();
  }
  // Members of "Club" named First, each with a postal address unless
  // listed in NoAddress, on vacation when listed in Vacation.
  void AddMembers(const QStringList& First, const QStringList& NoAddress = {}, const QStringList& Vacation = {}) {
    for (const QString& f : First) {
      const int id = AddMemberWith(f.toLower() + "@example.com", [&](TLORNEXTable& t) {
        t.FieldByName("FirstName")->SetAsString(f);
        t.FieldByName("FullName")->SetAsString(f + " Doe");
        if (!NoAddress.contains(f)) {
          t.FieldByName("Address")->SetAsString("1 High St");
          t.FieldByName("City")->SetAsString("Ely");
        }
        if (Vacation.contains(f)) t.FieldByName("Vacation")->SetAsBoolean(true);
      });
      // A failed ASSERT leaves only this helper, not the calling test, so later failures in the
      // same test may merely follow from this one.
      ASSERT_EQ(AddUserToGroup(*dm, true, id, groups.club, 0, QString(), false, false, false, QString(), true, true),
                0);
    }
  }
  // The editor in its mode with Fields typed in, after the recipients of "Club".
  TdlgLetterEditor& Open(bool Labels, const QStringList& Parts, bool ExcludeWithoutAddress = false) {
    // The selection is set on the host before the dialogs are created and the recipient source is
    // switched to the selected groups.
    host.SetGroupSelection("Club", false);
    TLetterEditorContext c;
    c.SettingsIniFile = fDir.filePath("settings/Settings.ini");
    c.SettingsFolder = fDir.filePath("settings");
    c.ProgramFolder = fDir.filePath("program");
    c.TempFolder = fDir.filePath("temp");
    // Replacing the editor destroys the one from an earlier call, so a reference returned before
    // is dead after the next Open.
    editor = std::make_unique<TdlgLetterEditor>(c);
    editor->SetLabelMode(Labels);
    CreateSendRecipientsDialogs(nullptr, 3, {});
    TdlgSendRecipients& r = *dlgSendRecipients();
    r.SetRecipientSource(rsSelectedGroups);
    r.chkExcludeMembersWithoutAddresses->setChecked(ExcludeWithoutAddress);
    // A part that begins with '%' goes in whole through the editor's own field insertion, even
    // when it holds plain text further on, like the CONDITION string. Other parts are typed at the
    // cursor, so plain text for a test must not start with '%'.
    for (const QString& p : Parts)
      if (p.startsWith('%'))
        editor->InsertPersonalizationText(p);
      else
        editor->wpEditor->textCursor().insertText(p);
    return *editor;
  }
  // Answers the print dialog: Work sets its choices, then OK.
  void AnswerPrintDialog(const std::function<void(TdlgLetterPrint&)>& Work) {
    // The print call blocks in the modal dialog, so this has to be called before it. Work is
    // captured by value because the handler runs after this helper has returned.
    OnModal<TdlgLetterPrint>([Work](TdlgLetterPrint& d) {
      Work(d);
      d.btnOKClick();
      // If OK was refused, the dialog is still open; rejecting it lets the blocked print call
      // return instead of hanging the test.
      if (d.isVisible()) d.reject();
    });
  }
  QString Pdf() const { return fDir.filePath("run.pdf"); }
  // Reads the count from the tool's output, for example "Pages: 5" gives 5. Without such a line,
  // as when no PDF was written, the result is -1, which the range test expects for runs that fail.
  int Pages() const {
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(RunProgramOutput("pdfinfo", {Pdf()}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
  QString PdfText() const { return RunProgramOutput("pdftotext", {Pdf(), "-"}); }
  int Rows(TLORNEXTable& t) {
    t.Refresh();
    return t.RecordCount();
  }
  int HistoryCount(int Code) {
    int n = 0;
    TLORNEXTable& t = *dm->tblHistory;
    t.Refresh();
    // The comparison adds 1 for a matching row and 0 for others.
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByName("HistoryCode")->AsInteger() == Code;
    return n;
  }
  // Returns -1 when no member has exactly this address, so an expected 0 also proves that the
  // member exists and was not counted.
  int AdminSentCount(const QString& Email) {
    TLORNEXTable& m = *dm->tblMain;
    m.Refresh();
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("Email")->AsString() == Email) return m.FieldByName("AdminSentCount")->AsInteger();
    return -1;
  }

  // Previews the labels of Count members: Shown labels first, the "Show All
  // Labels" button when Button, then all of them.
  void CheckLabelPreview(int Count, int Shown, bool Button) {
    QStringList names;
    for (int i = 0; i < Count; ++i) names << QStringLiteral("M%1x").arg(i + 1);
    AddMembers(names);
    TdlgLetterEditor& e = Open(true, {"%FirstName%"});
    const QString before = e.ContentDocument()->toHtml();
    // Starting at -1 makes the count checks fail if the preview never opens.
    int preview = -1, all = -1;
    bool visible = false;
    OnModal<TdlgPreview>([&](TdlgPreview& p) {
      preview = LabelCount(*p.LetterDocument());
      // A missing button and a hidden one both count as not visible.
      auto* show = p.findChild<QPushButton*>("btnShowAllLabels");
      visible = show && show->isVisible();
      if (Button) {
        QDir(QVT_BUILD_DIR).mkpath("screenshots");
        EXPECT_TRUE(p.grab().toImage().save(QVT_BUILD_DIR "/screenshots/LabelPreview.png", "PNG"));
      }
      if (visible) QTest::mouseClick(show, Qt::LeftButton);
      // Counted again after the click. Where no button is shown nothing is clicked, and this must
      // equal the first count.
      all = LabelCount(*p.LetterDocument());
      p.reject();
    });
    EXPECT_TRUE(PreviewLetterMerge(e, settings)) << messages.join("|").toStdString();
    EXPECT_EQ(preview, Shown);
    EXPECT_EQ(visible, Button);
    EXPECT_EQ(all, Count);
    EXPECT_EQ(Rows(*dm->tblSendLog), 0);
    EXPECT_EQ(e.ContentDocument()->toHtml(), before) << "the label text stays";
  }

  QTemporaryDir fDir;
  qvt::test::TGroupViewHost host;
  TClubHistoryServices groups;
  TLetterMergeSettings settings;
  // Resetting this finishes the PDF file; reading it earlier could find it incomplete.
  std::unique_ptr<QPdfWriter> writer;
  std::unique_ptr<TdlgLetterEditor> editor;
  int beeps = 0;
};

TEST_F(LetterMergeTest, TestPrintOfFiveLettersRecordsNothing) {
  AddMembers({"Ann", "Bob", "Cat", "Dan", "Eve", "Fay", "Gus"});
  TdlgLetterEditor& e = Open(false, {"Dear ", "%FirstName%", ","});
  AnswerPrintDialog([](TdlgLetterPrint& d) {
    d.rdbPrintTest->setChecked(true);
    d.spnTestCount->setValue(5);
  });
  EXPECT_TRUE(PrintLetterMerge(e, settings)) << messages.join("|").toStdString();
  writer.reset();
  EXPECT_EQ(Pages(), 5);
  const QString text = PdfText();
  for (const QString& f : QStringList{"Ann", "Bob", "Cat", "Dan", "Eve"})
    EXPECT_TRUE(text.contains("Dear " + f + ",")) << f.toStdString();
  // Fay is the sixth of seven members, so her absence shows that the test print stopped after the
  // first five.
  EXPECT_FALSE(text.contains("Fay"));
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
  // Counts cannot be negative, so a sum of 0 means that none of the three codes was written.
  EXPECT_EQ(HistoryCount(6016) + HistoryCount(6017) + HistoryCount(6022), 0);
  EXPECT_EQ(AdminSentCount("ann@example.com"), 0);
  EXPECT_EQ(e.PrintRunLogID(), -1);
  EXPECT_NE(e.result(), QDialog::Accepted) << "a test print keeps the editor open";
}

TEST_F(LetterMergeTest, TwoRealRunsAreLoggedOnceAndCountEachMemberOnce) {
  AddMembers({"Ann", "Bob", "Cat", "Dan", "Eve"}, {"Eve"}, {"Cat"});
  TdlgLetterEditor& e = Open(false,
                             {"Dear ", "%FirstName%", ", from ", "%SenderEmail%", ". ",
                              "%CONDITION:FirstName=Ann%Hello Ann%CONDITION:ELSE%Hello other%CONDITION:END%"},
                             true);
  for (int run = 0; run < 2; ++run) {
    // The runs happen 60 and 120 seconds after the starting time, so the single log row expected
    // below cannot come from two equal timestamps.
    clock.Set(kNow.addSecs(60 * (run + 1)));  // each run some time after the editor opened
    AnswerPrintDialog([](TdlgLetterPrint& d) { d.rdbPrintAll->setChecked(true); });
    ASSERT_TRUE(PrintLetterMerge(e, settings)) << run << messages.join("|").toStdString();
    writer.reset();
    // Runs of white space, line breaks included, become single spaces, so a phrase is found even
    // where the page wraps it.
    const QString text = PdfText().simplified();
    // Five members less Eve, who has no address, leaves four letters: one takes the Ann branch of
    // the condition and three the other.
    EXPECT_EQ(Pages(), 4) << run;
    EXPECT_TRUE(text.contains("Dear Cat")) << "a member on vacation gets a letter";
    EXPECT_FALSE(text.contains("Eve")) << "a member without a postal address is skipped";
    EXPECT_EQ(text.count("from club@example.org"), 4) << text.toStdString();
    EXPECT_EQ(text.count("Hello Ann"), 1);
    EXPECT_EQ(text.count("Hello other"), 3);
  }
  EXPECT_EQ(e.result(), QDialog::Accepted) << "a whole run closes the editor";
  EXPECT_EQ(beeps, 0);
  TLORNEXTable& log = *dm->tblSendLog;
  // The second run must not add a row: the editor keeps the ID of its logged run, and that ID is
  // the row's Index.
  ASSERT_EQ(Rows(log), 1);
  log.First();
  EXPECT_EQ(log.FieldByName("Index")->AsInteger(), e.PrintRunLogID());
  EXPECT_TRUE(log.FieldByName("Subject")->AsString().startsWith("Letters on "));
  EXPECT_TRUE(log.FieldByName("Body")->AsString().startsWith("{\\rtf"))
      << log.FieldByName("Body")->AsString().left(40).toStdString();
  EXPECT_EQ(HistoryCount(6016), 1);
  EXPECT_EQ(HistoryCount(6022), 1);
  // Four letters were printed twice, yet there are four rows and not eight, and each sent count
  // below stays at 1.
  EXPECT_EQ(HistoryCount(6017), 4);
  EXPECT_EQ(AdminSentCount("ann@example.com"), 1);
  EXPECT_EQ(AdminSentCount("cat@example.com"), 1);
  EXPECT_EQ(AdminSentCount("eve@example.com"), 0);
}

TEST_F(LetterMergeTest, TheChecksBeforeAPrintStopItWhenNotAnswered) {
  AddMembers({"Ann", "Bob", "Cat"});
  struct Case {
    const char* Name;
    QStringList Parts;
    // Each '|' stands for a line break in the question, which also gets a heading with the
    // recipients and their count, as the third case shows.
    QString Confirmation;
    QString Asked;
  };
  // The single space in the first case shows that white space alone counts as no text.
  const Case cases[] = {
      {"no text", {" "}, QString(), "You have not entered any text for this letter."},
      {"no fields",
       {"Hello"},
       QString(),
       "Your text does not contain any personalization fields, so all printed letters will be identical. Are you sure "
       "you want to continue?"},
      {"the confirmation",
       {"Dear ", "%FirstName%"},
       "Check the paper|Then press OK",
       "Printing For: Club\r\nCount: 3\r\n\r\nCheck the paper\r\nThen press OK"},
  };
  for (const Case& c : cases) {
    messages.clear();
    settings.ConfirmationMessage = c.Confirmation;
    TdlgLetterEditor& e = Open(false, c.Parts);
    // No answer for the print dialog is queued, so each case has to end at its question, before
    // that dialog.
    EXPECT_FALSE(PrintLetterMerge(e, settings)) << c.Name;
    // Comparing the whole list proves that the expected question was the only one shown.
    EXPECT_EQ(messages, QStringList{c.Asked}) << c.Name;
    EXPECT_FALSE(QFile::exists(Pdf())) << c.Name;
    EXPECT_EQ(Rows(*dm->tblSendLog), 0) << c.Name;
    // Open creates the dialogs again for the next case, so the current ones are freed first.
    FreeSendRecipientsDialogs();
  }
}

TEST_F(LetterMergeTest, TheRunIsRecordedWithItsHistoryOrNotAtAll) {
  TLetterPrintRunEntry entry;
  entry.Subject = "Letters on 16/12/2026";
  entry.Body = "{\\rtf1 Dear}";
  entry.RecipientCaption = "Club";
  entry.RecipientCount = 3;
  entry.SelectedGroups = "Club";
  // With the history table closed the history rows cannot be written, which forces the failure
  // part of the test.
  dm->tblHistory->Close();
  EXPECT_EQ(RecordLetterPrintRun(*dm, entry), -1);
  dm->tblHistory->Open();
  EXPECT_EQ(Rows(*dm->tblSendLog), 0) << "no logged run without its history";
  // The failed attempt must leave no transaction open, or the same entry could not be recorded
  // cleanly just after.
  EXPECT_FALSE(dm->InTransaction());
  const int id = RecordLetterPrintRun(*dm, entry);
  EXPECT_GE(id, 0);
  EXPECT_EQ(Rows(*dm->tblSendLog), 1);
  EXPECT_EQ(HistoryCount(6016), 1);
  EXPECT_EQ(HistoryCount(6022), 1);
  EXPECT_FALSE(dm->InTransaction());
}

TEST_F(LetterMergeTest, PrintingLabelsFillsTheSheetsAndRecordsTheRun) {
  QStringList names;
  // The closing "x" keeps names apart in the text search: without it "L1" would also be found
  // inside "L10" and "L101".
  for (int i = 0; i < 101; ++i) names << QStringLiteral("L%1x").arg(i + 1);
  AddMembers(names);
  TdlgLetterEditor& e = Open(true, {" ", "%FirstName%"});
  const QString before = e.ContentDocument()->toHtml();
  AnswerPrintDialog([](TdlgLetterPrint& d) { d.rdbPrintAll->setChecked(true); });
  ASSERT_TRUE(PrintLetterMerge(e, settings)) << messages.join("|").toStdString();
  writer.reset();
  // Seven full sheets hold 98 labels and the last three need an eighth.
  EXPECT_EQ(Pages(), 8) << "101 labels on sheets of 14";
  EXPECT_EQ(beeps, 1) << "a run of more than 100 beeps";
  const QString text = PdfText();
  for (const QString& n : names) EXPECT_TRUE(text.contains(n)) << n.toStdString();
  // The filled labels live in the sheet document, while the text the user typed must come out
  // unchanged.
  EXPECT_EQ(LabelCount(*e.SheetDocument()), 101);
  EXPECT_EQ(e.ContentDocument()->toHtml(), before);
  TLORNEXTable& log = *dm->tblSendLog;
  ASSERT_EQ(Rows(log), 1);
  log.First();
  EXPECT_TRUE(log.FieldByName("Subject")->AsString().startsWith("Labels on "));
  EXPECT_EQ(HistoryCount(6018), 1);
  EXPECT_EQ(HistoryCount(6023), 1);
  EXPECT_EQ(HistoryCount(6019), 101);
  EXPECT_EQ(AdminSentCount("l1x@example.com"), 1);
}

TEST_F(LetterMergeTest, ATypedListCountsOnlyTheAddressesOfMembers) {
  AddMembers({"Ann", "Bob"});
  TdlgLetterEditor& e = Open(false, {"To ", "%Email%"});
  // Replaces the group source that Open has set, so Bob, though in "Club", is no longer a
  // recipient.
  dlgSendRecipients()->SetRecipientSource(rsCustomList);
  dlgSendRecipients()->SetCustomList({"Ann Doe <ann@example.com>", "Zed <zed@example.org>"});
  AnswerPrintDialog([](TdlgLetterPrint& d) { d.rdbPrintAll->setChecked(true); });
  ASSERT_TRUE(PrintLetterMerge(e, settings)) << messages.join("|").toStdString();
  writer.reset();
  EXPECT_EQ(Pages(), 2);
  const QString text = PdfText();
  EXPECT_TRUE(text.contains("To ann@example.com") && text.contains("To zed@example.org")) << text.toStdString();
  EXPECT_EQ(AdminSentCount("ann@example.com"), 1);
  EXPECT_EQ(AdminSentCount("bob@example.com"), 0);
  // Both addresses get a page, but Zed is not in the database, so only Ann leaves a member row and
  // a raised count.
  EXPECT_EQ(HistoryCount(6017), 1);
  EXPECT_EQ(HistoryCount(6016), 1);
}

TEST_F(LetterMergeTest, Ranges) {
  AddMembers({"Ann", "Bob", "Cat", "Dan", "Eve", "Fay", "Gus", "Hal"});
  struct Case {
    const char* Name;
    std::function<void(TdlgLetterPrint&)> Choose;
    // Empty means that the run should succeed; the loop derives the expected return value from
    // this.
    QString Message;
    int Pages;
  };
  const Case cases[] = {
      {"start never found",
       [](TdlgLetterPrint& d) {
         d.rdbPrintSelection->setChecked(true);
         d.cmbFrom->setCurrentIndex(int(TRecipientBound::Name));
         d.edtFromName->setText("Nobody Doe");
       },
       "The address you specified from which to start printing was not found.", -1},
      {"end before the start",
       [](TdlgLetterPrint& d) {
         d.rdbPrintSelection->setChecked(true);
         d.cmbFrom->setCurrentIndex(int(TRecipientBound::Name));
         // A name bound is given an e-mail address here. Dan is fourth and the end is number 2, so
         // the end comes up before the start.
         d.edtFromName->setText("dan@example.com");
         d.cmbTo->setCurrentIndex(int(TRecipientBound::Number));
         d.spnToNumber->setValue(2);
       },
       "You have reached your finishing address before your starting address was found!", -1},
      {"numbers 3 to 7",
       [](TdlgLetterPrint& d) {
         d.rdbPrintSelection->setChecked(true);
         d.cmbFrom->setCurrentIndex(int(TRecipientBound::Number));
         d.spnFromNumber->setValue(3);
         d.cmbTo->setCurrentIndex(int(TRecipientBound::Number));
         // Both ends are included: 3 to 7 gives 7 - 3 + 1 = 5 letters, Cat to Gus.
         d.spnToNumber->setValue(7);
       },
       QString(), 5},
  };
  for (const Case& c : cases) {
    // A PDF left by an earlier case would hide that a failed run wrote none.
    QFile::remove(Pdf());
    messages.clear();
    TdlgLetterEditor& e = Open(false, {"Dear ", "%FirstName%"});
    AnswerPrintDialog(c.Choose);
    EXPECT_EQ(PrintLetterMerge(e, settings), c.Message.isEmpty()) << c.Name;
    writer.reset();
    if (!c.Message.isEmpty()) {
      EXPECT_TRUE(messages.contains(c.Message)) << c.Name << messages.join("|").toStdString();
    }
    EXPECT_EQ(Pages(), c.Pages) << c.Name;
    if (c.Pages == 5) {
      const QString text = PdfText();
      // Bob and Hal are second and eighth, just outside the range, so an error of one at either
      // end shows up.
      EXPECT_TRUE(text.contains("Dear Cat") && text.contains("Dear Gus") && !text.contains("Dear Bob") &&
                  !text.contains("Dear Hal"))
          << text.toStdString();
    }
    FreeSendRecipientsDialogs();
  }
}

// Ten sheets of 14 give the 140 labels shown at first; the button then brings all 200.
TEST_F(LetterMergeTest, LabelPreviewOfTwoHundredShowsTenSheetsThenAll) { CheckLabelPreview(200, 140, true); }

// 100 labels need only eight sheets, fewer than the ten shown at first above, so nothing is held
// back.
TEST_F(LetterMergeTest, LabelPreviewOfOneHundredShowsAllWithoutTheButton) { CheckLabelPreview(100, 100, false); }

}  // namespace
