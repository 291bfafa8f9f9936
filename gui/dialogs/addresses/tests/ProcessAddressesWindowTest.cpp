/*
 * Plays the process-addresses window against the fixture's member database, from lines in the
 * editor through OK to the members, groups, history and removed list that result. SetUp installs
 * the list-reply services and the summary hook and gives the host lambdas that record what the
 * window reports. RunOK then stands for one use of the window, and the checks read the database or
 * the recorded lists. Runs within a test share the database and the remembered action, so later
 * steps build on earlier ones.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/ProcessAddressesRules.h"
#include "dialogs/ProcessingSummary.h"
#include "testsupport/DialogTestSupport.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/dialogs/addresses/dlgProcessAddresses.h"
#include "gui/dialogs/dlgProcessingErrors.h"
#include "importexport/tests/ImportFixture.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "memberdb/RemovedAddressesTable.h"

namespace qvt::test {
namespace {

// The bounce routines over the test's database.
class TBounceProgram : public TListReplyProgram {
public:
  TdmML* Database() override { return dm; }
  TBounceSettings BounceSettings() override { return {}; }
  TDoubleOptInProgram DoubleOptInProgram() override { return {}; }
  int MaximumVacationDays() override { return 0; }
  // Borrowed from the fixture's own dm and null until SetUp assigns it, so it has to be set before
  // the services are installed.
  TdmML* dm = nullptr;
};

class ProcessAddressesWindowTest : public ImportTest {
protected:
  void SetUp() override {
    ImportTest::SetUp();
    program.dm = dm.get();
    InstallListReplyServices(&program);
    SetProcessingSummaryHook(&ShowProcessingSummary);
    // The remembered action outlives a window, and ActionChangesShowTheirControls leaves paRemove
    // in it. Resetting it lets each test open on paAdd whatever ran before.
    RememberedProcessAction() = paAdd;
    host = std::make_unique<TProcessAddressesHost>(TProcessAddressesHost{*dm, {}});
    // The two texts differ so that the group shown tells which direction the window asked for.
    host->CurrentGroups = [](bool Adding) { return Adding ? QStringLiteral("Sports") : QStringLiteral("ALL GROUPS"); };
    host->RememberGroups = [this](bool Adding, const QString& Groups) {
      // The prefix puts direction and groups into one string: an add to Sports is recorded as
      // "add:Sports".
      remembered << (Adding ? "add:" : "remove:") + Groups;
    };
    host->ShowAddressesAsSelection = [this](const QStringList& Lines) {
      selection = Lines;
      return true;
    };
  }
  void TearDown() override {
    // The services hold the address of the member program, so both installs are withdrawn before
    // the fixture and its database go away.
    SetProcessingSummaryHook({});
    InstallListReplyServices(nullptr);
    ImportTest::TearDown();
  }
  // Runs the window's OK over Lines with the action, and whether it closed.
  bool RunOK(int Action, const QStringList& Lines, const QString& Group = QString(), int Type = -1) {
    // The window is never executed here: btnOKClick is called directly and result() is read
    // afterwards. A dialog that was not accepted reports 0, which is Rejected, so a refusal comes
    // out as false.
    TdlgProcessAddresses dlg(*host);
    dlg.Frame().AppendAddresses(Lines);
    // The action goes first because switching it replaces the group text; a group set earlier
    // would be lost.
    dlg.Frame().SetAction(Action);
    // An empty Group keeps the text that came from CurrentGroups, so a plain paAdd run works on
    // "Sports".
    if (!Group.isEmpty()) dlg.Frame().SetGroupText(Group);
    if (Type >= 0) dlg.findChild<QComboBox*>("cmbType")->setCurrentIndex(Type);
    dlg.btnOKClick();
    // Taken while the dialog still exists, since the tests look at the remaining lines after it
    // has been destroyed.
    lastLines = dlg.Frame().Lines();
    return dlg.result() == QDialog::Accepted;
  }
  bool InRemovedList(const QString& Email, int Group, int Kind) {
    TRemovedDataTable t(*dm->tblRemoved);
    return t.LocateRecord(Email, Group, WasBounceOfKind(Kind));
  }
  int MemberOf(const QString& Email) {
    TLORNEXTable& m = *dm->tblMain;
    // A filter left on the table could hide the member from Locate. It stays off afterwards.
    m.SetFiltered(false);
    // A missing member gives -1, which the ASSERT_GT checks against 0 turn into a failure.
    return m.Locate("Email", Email, loCaseInsensitive) ? m.FieldByName("Index")->AsInteger() : -1;
  }

  TBounceProgram program;
  std::unique_ptr<TProcessAddressesHost> host;
  QStringList remembered, selection, lastLines;
};

TEST_F(ProcessAddressesWindowTest, EachActionRunsThroughTheImport) {
  // The steps form a chain. Both members start in Sports; ann then joins Art and leaves Sports, so
  // Sports ends as {bob} and Art as {ann}.
  ASSERT_TRUE(RunOK(paAdd, {"ann@example.com", "Bob Stone <bob@example.com>"}));
  const int ann = MemberOf("ann@example.com"), bob = MemberOf("bob@example.com");
  // These stop the test at once, because the indexes are used in nearly every later check.
  ASSERT_GT(ann, 0);
  ASSERT_GT(bob, 0);
  EXPECT_EQ(MembersOf(sports), (QList<int>{ann, bob}));
  EXPECT_EQ(MemberText(bob, "FullName"), "Bob Stone");
  EXPECT_TRUE(lastLines.isEmpty());  // the editor is cleared
  EXPECT_EQ(remembered, QStringList{"add:Sports"});

  ASSERT_TRUE(RunOK(paAdd, {"ann@example.com"}, "Art"));
  EXPECT_EQ(MembersOf(art), QList<int>{ann});
  ASSERT_TRUE(RunOK(paRemove, {"ann@example.com"}, "Sports"));
  EXPECT_EQ(MembersOf(sports), QList<int>{bob});
  EXPECT_EQ(MembersOf(art), QList<int>{ann});
  EXPECT_TRUE(InRemovedList("ann@example.com", sports, rkUnsubscribed));

  // Type 1 has to produce the hard entry and type 0 below the soft one. The history is searched
  // for the code's number followed by a slash.
  ASSERT_TRUE(RunOK(paUndeliverable, {"bob@example.com"}, QString(), 1));
  EXPECT_FALSE(History(bob).filter(QStringLiteral("%1/").arg(bhManualHard)).isEmpty()) << History(bob).join(" ").toStdString();
  ASSERT_TRUE(RunOK(paUndeliverable, {"ann@example.com"}, QString(), 0));
  EXPECT_FALSE(History(ann).filter(QStringLiteral("%1/").arg(bhManualSoft)).isEmpty()) << History(ann).join(" ").toStdString();

  ASSERT_TRUE(RunOK(paShowAsSelection, {"bob@example.com"}));
  EXPECT_EQ(selection, QStringList{"bob@example.com"});
}

TEST_F(ProcessAddressesWindowTest, RefusalsKeepTheWindow) {
  messages.clear();
  EXPECT_FALSE(RunOK(paAdd, {}));
  EXPECT_EQ(messages, QStringList{"You have not specified any addresses."});
  // A cancel of the import's summary keeps the window and its lines.
  host->AlwaysShowProcessingFailures = true;
  QString summary;
  // Set up before RunOK because the summary opens while that call is still running, and something
  // has to press Cancel for it to return.
  WhenShown<TdlgProcessingErrors>([&summary](TdlgProcessingErrors& dlg) {
    summary = dlg.WholeText();
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(RunOK(paAdd, {"cid@example.com", "not an address"}));
  EXPECT_EQ(lastLines, (QStringList{"cid@example.com", "not an address"}));
  EXPECT_TRUE(summary.contains("not an address")) << summary.toStdString();
}

TEST_F(ProcessAddressesWindowTest, ActionChangesShowTheirControls) {
  TdlgProcessAddresses dlg(*host);
  // isVisible() is false for children of a window that is not shown, so the visibility checks need
  // this call.
  dlg.show();
  TfraEmailsAdd& frame = dlg.Frame();
  auto* type = dlg.findChild<QComboBox*>("cmbType");
  EXPECT_EQ(frame.GroupText(), "Sports");
  EXPECT_FALSE(type->isVisible());
  frame.SetAction(paUndeliverable);
  EXPECT_TRUE(type->isVisible());
  EXPECT_EQ(type->currentText(), "Temporary failure");
  EXPECT_FALSE(frame.GroupCombo().isVisible());
  SaveScreenshot(dlg, "ProcessAddresses-undeliverable.png");
  frame.SetAction(paRemove);
  EXPECT_EQ(frame.GroupText(), "ALL GROUPS");
  frame.SetAction(paAdd);
  EXPECT_TRUE(frame.GroupCombo().isVisible());
  EXPECT_EQ(frame.GroupText(), "Sports");
  frame.AppendAddresses({"a@example.com", "b@example.com"});
  EXPECT_EQ(dlg.findChild<QLabel*>("lblHowToProcess")->text(), "How should these 2 addresses be processed?");
  SaveScreenshot(dlg, "ProcessAddresses-add.png");
  // The next window of the run opens on the action of the last OK.
  dlg.btnOKClick();
  RunOK(paRemove, {"a@example.com"}, "Sports");
  TdlgProcessAddresses next(*host);
  EXPECT_EQ(next.Frame().Action(), paRemove);
}

TEST_F(ProcessAddressesWindowTest, CategoriesModeCollapsesTheGroupText) {
  TdlgProcessAddresses dlg(*host);
  const QStringList keys{"ANN@EXAMPLE.COM"};
  // Only the third list is given, and that alone has to switch the group text to the categories
  // caption.
  dlg.Frame().SetEntryLists(nullptr, nullptr, &keys);
  EXPECT_EQ(dlg.Frame().GroupText(), "OUTLOOK CATEGORIES");
  dlg.Frame().SetGroupText("OUTLOOK CATEGORIES,Sports");
  dlg.Frame().GroupTextChange();
  EXPECT_EQ(dlg.Frame().GroupText(), "OUTLOOK CATEGORIES");
}

TEST_F(ProcessAddressesWindowTest, ThePasteSequence) {
  struct TCase {
    QString Clipboard;
    QStringList Lines;
  };
  // The cases cover three outcomes: lines that are all addresses stay as they are, running text
  // gives up just its address, and text with no address at all is kept line by line.
  const TCase cases[] = {
      {"ann@example.com\nbob@example.com\ncid@example.com", {"ann@example.com", "bob@example.com", "cid@example.com"}},
      {"Dear all,\nplease add ann@example.com\nand also\nthe rest\nthanks", {"ann@example.com"}},
      {"no addresses\nhere at all", {"no addresses", "here at all"}},
  };
  for (const TCase& c : cases) {
    QApplication::clipboard()->setText(c.Clipboard);
    TdlgProcessAddresses dlg(*host);
    EXPECT_TRUE(dlg.Frame().PasteSequence()) << c.Clipboard.toStdString();
    EXPECT_EQ(dlg.Frame().Lines(), c.Lines) << c.Clipboard.toStdString();
  }
  // With the clipboard emptied, the call must end with false and a message.
  QApplication::clipboard()->clear();
  messages.clear();
  TProcessAddressesCall call;
  call.PasteFromClipboard = true;
  EXPECT_FALSE(ProcessAddresses(*host, call, nullptr));
  EXPECT_TRUE(messages.contains("The clipboard does not contain any content.")) << messages.join("|").toStdString();
}

}  // namespace
}  // namespace qvt::test
