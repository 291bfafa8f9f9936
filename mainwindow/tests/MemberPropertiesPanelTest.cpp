/*
 * Drives the main window's member panel from outside: a test starts the window, adds members to
 * the open database, shows the grid, moves its current row and reads the panel's two-column field
 * grid. The order matters, as StartWindow opens the database and a row can be focused only once
 * the grid's rows have been read. Part of the panel's work is posted, so the helpers run the event
 * loop before results are checked. One test builds the same frame in its window layout, and the
 * dialog tests run the overwrite confirmation on its own or with a contact card from the database.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/XStringGrid.h"
#include "mainwindow/ContactCard.h"
#include "mainwindow/GridPropertyCells.h"
#include "mainwindow/MemberGridServices.h"
#include "mainwindow/MemberPropertyTable.h"
#include "mainwindow/PropertiesPanel.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/dlgMemberConfirmOverwrite.h"
#include "mainwindow/fraMemberProperties.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MemberLookups.h"

namespace {

// The program's window with its properties panel, as the program wires it.
class PropertiesPanelTest : public MemberGridTest {
protected:
  // ASSERT_TRUE needs a void function and returns from this helper alone: after a failed open the
  // test counts as failed, but its body goes on.
  void StartWindow() {
    window = std::make_unique<Tfrmmain>(nullptr, [](Tfrmmain& w) {
      InstallMemberGridServices(w);
      InstallPropertiesPanelServices(w);
    });
    dm = CreateMailingListDataModule();
    dm->dmMLCreate();
    window->resize(1024, 700);
    // The window has to be shown, since isVisible() on the panel or its save button is true only
    // when their ancestors are visible too.
    window->show();
    ASSERT_TRUE(dm->DatabaseOpen());
  }
  // The All Members view with the grid's rows read.
  void ShowAllMembers() {
    window->GoToMode(3);
    Settle();
    Rows();
  }
  // Handling one event may post another, so several passes are made. The fixed count ends the wait
  // even if events keep coming, and timers that are not yet due are not waited for.
  void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  void Focus(int Row) {
    Grid()->setCurrentIndex(Grid()->model()->index(Row, 0));
    Settle();
  }
  // Looked up on each call because a rebuild can free the frame and a later one create another; a
  // pointer kept across a rebuild would dangle. Null while the panel has no frame.
  TfraMemberProperties* Frame() { return window->PropertiesPanel().MemberFrame(); }
  QWidget* Panel() { return window->findChild<QWidget*>("pnlProperties"); }
  TXStringGrid* Fields() { return Frame()->findChild<TXStringGrid*>("sgdMiniModeFields"); }
  // The false asks for a lookup that does not add a row, so a property without one gives -1.
  int RowOf(int N) { return Frame()->FindPropertyRow(N, false); }
  // The placeholder keeps a missing row apart from an empty cell: a member without a full name
  // gives "" for property 1, while a removed group row gives "<no row>".
  QString Value(int N) {
    const int row = RowOf(N);
    return row < 0 ? QStringLiteral("<no row>") : Fields()->Cells(1, row);
  }
  // Relies on Emails() listing the addresses in the order of the grid's rows; an address that is
  // not listed gives -1.
  int RowOfEmail(const QString& Email) { return int(Emails().indexOf(Email)); }
};

TEST_F(PropertiesPanelTest, SelectingMembersInTheGridShowsEachInThePanel) {
  StartWindow();
  AddMember("ann@example.com", [](TLORNEXTable& m) {
    m.FieldByName("FullName")->SetAsString("Ann Example");
    m.FieldByName("Comments")->SetAsString("first\r\nsecond");
  });
  AddMember("bob@example.com", [](TLORNEXTable& m) { m.FieldByName("Sex")->SetAsString("M"); });
  ShowAllMembers();
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Panel()->isVisible());
  EXPECT_TRUE(Frame()->IsPanelMode());
  EXPECT_EQ(Frame()->GetActivePage(), 2);  // All Fields

  Focus(RowOfEmail("ann@example.com"));
  EXPECT_EQ(Value(0), "ann@example.com");
  EXPECT_EQ(Value(1), "Ann Example");
  // The cell holds one line of text, so the CR LF pair stored in the comments is shown as a single
  // "|".
  EXPECT_EQ(Value(32), "first|second");
  EXPECT_EQ(Value(20), "None");  // no groups
  EXPECT_TRUE(Value(17).startsWith("UID"));
  Focus(RowOfEmail("bob@example.com"));
  EXPECT_EQ(Value(0), "bob@example.com");
  EXPECT_EQ(Value(15), "Male");
  // Bob has no full name, so an empty cell here proves that Ann's value was cleared and not left
  // over from the previous row.
  EXPECT_EQ(Value(1), "");
  // Loading never marks the member modified.
  EXPECT_FALSE(Frame()->Modified());
  EXPECT_FALSE(window->PropertiesPanel().SaveButton()->isVisible());
  // No group context: the group subscription rows are gone.
  for (int n : {42, 43, 44}) EXPECT_EQ(RowOf(n), -1) << n;

  const QImage shot = window->grab().toImage();
  // The pieces are joined at compile time, so QVT_BUILD_DIR must be defined as a string literal.
  // The test fails if the picture cannot be written there.
  const QString file = QStringLiteral(QVT_BUILD_DIR "/QvtDesk-member-properties.png");
  EXPECT_TRUE(shot.save(file, "PNG"));
}

TEST_F(PropertiesPanelTest, EditingACellMarksTheMemberModifiedAndSwitchingAsksAboutTheEdits) {
  StartWindow();
  AddMember("ann@example.com");
  AddMember("bob@example.com");
  ShowAllMembers();
  Focus(RowOfEmail("ann@example.com"));
  ASSERT_EQ(Value(0), "ann@example.com");

  Fields()->item(RowOf(5), 1)->setText("Example Ltd");  // as the in-place editor ends
  EXPECT_TRUE(Frame()->Modified());
  EXPECT_TRUE(window->PropertiesPanel().SaveButton()->isVisible());
  // The edits alone do not make the window busy for its timers.
  EXPECT_TRUE(window->MainQVTWindowActive());

  // Must exist before the focus moves, because that move raises the question. The answer No
  // discards the edits.
  MessageRecorder messages(TMessageAnswer::No);
  Focus(RowOfEmail("bob@example.com"));
  // Exactly one question is expected; on failure the texts of all recorded messages are printed.
  EXPECT_EQ(messages.texts.count("You have made changes to this member.  Save these changes?"), 1)
      << messages.texts.join("\n").toStdString();
  // After No the switch still goes through: the panel shows Bob, and nothing of Ann's edit keeps
  // it marked as modified.
  EXPECT_EQ(Value(0), "bob@example.com");
  EXPECT_FALSE(Frame()->Modified());
  EXPECT_FALSE(window->PropertiesPanel().SaveButton()->isVisible());
}

TEST_F(PropertiesPanelTest, CellEditsAreNormalisedThroughTheAccessLayer) {
  StartWindow();
  AddMember("ann@example.com", [](TLORNEXTable& m) { SetDateTimeField(m, "Birthday", EncodeDateTime(QDate(1980, 6, 1))); });
  ShowAllMembers();
  Focus(RowOfEmail("ann@example.com"));
  MessageRecorder messages;
  Fields()->item(RowOf(19), 1)->setText("yes");
  // Setting the cell text is enough to have it rewritten in its standard form: "yes" is taken as
  // true and shown as "True".
  EXPECT_EQ(Value(19), "True");
  Fields()->item(RowOf(14), 1)->setText("not a date");
  EXPECT_EQ(Value(14), DateToShortText(EncodeDateTime(QDate(1980, 6, 1))));  // the stored birthday
  // The list holds a single message, so "yes" was accepted silently and only the bad date was
  // reported.
  EXPECT_EQ(messages.texts, QStringList{"You have not specified a valid date for \"Birthday\""});
}

TEST_F(PropertiesPanelTest, TheFramesActiveTextEditorMakesTheWindowBusy) {
  StartWindow();
  AddMember("ann@example.com");
  ShowAllMembers();
  Focus(0);
  EXPECT_FALSE(window->IsEditingMemberProperties());
  // The cell is made current before its editor is opened, and the events are run so that the
  // editor is in place when the frame is asked for it. An open editor, not a changed value, is
  // what makes the window busy: the text is not altered here.
  Fields()->setCurrentCell(RowOf(3), 1);
  Fields()->editItem(Fields()->item(RowOf(3), 1));
  Settle();
  EXPECT_NE(Frame()->GetActiveTextEditor(), nullptr);
  EXPECT_TRUE(window->IsEditingMemberProperties());
  EXPECT_FALSE(window->MainQVTWindowActive());
}

TEST_F(PropertiesPanelTest, ReadOnlyAndBooleanRowsAreNotEditedInPlace) {
  StartWindow();
  AddMember("ann@example.com");
  ShowAllMembers();
  Focus(0);
  // Covers the read-only property 17, the Booleans 19 and 28, and the star status 36; property 3
  // below is the editable counterpart.
  for (int n : {17, 19, 28, 36}) EXPECT_FALSE(Fields()->item(RowOf(n), 1)->flags() & Qt::ItemIsEditable) << n;
  EXPECT_TRUE(Fields()->item(RowOf(3), 1)->flags() & Qt::ItemIsEditable);
  // The editor of the star row cycles the shown status and marks the member modified.
  Fields()->setCurrentCell(RowOf(36), 1);
  const QString before = Value(36);
  // Works on the current cell, which is why the star row is selected first.
  Frame()->EditSelectedField();
  // The status runs from 0 to 3 and wraps: "Star" (1) becomes "Double Star" (2), and "Super Star"
  // (3) goes back to "None" (0).
  EXPECT_EQ(StarStatusOfName(Value(36)), (StarStatusOfName(before) + 1) % 4);
  EXPECT_TRUE(Frame()->Modified());
}

TEST_F(PropertiesPanelTest, TurningThePanelOffHidesItAtOnceAndTheRebuildFreesTheFrame) {
  StartWindow();
  AddMember("ann@example.com");
  ShowAllMembers();
  ASSERT_NE(Frame(), nullptr);
  // Hiding and freeing are separate steps: the panel disappears before any event is run, while its
  // frame lives on until a rebuild.
  window->SetShowMemberProperties(false);
  EXPECT_TRUE(Panel()->isHidden());
  Settle();
  EXPECT_NE(Frame(), nullptr);  // until the next rebuild
  window->GoToMode(8);  // its task panel is wanted: a rebuild is posted
  Settle();
  EXPECT_EQ(Frame(), nullptr);
  window->GoToMode(3);
  window->SetShowMemberProperties(true);
  Settle();
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Panel()->isVisible());
  // The new frame has to load the member of the grid's current row by itself, as no row is focused
  // after the panel is turned on again.
  EXPECT_EQ(Value(0), Emails().value(Grid()->currentIndex().row()));
}

TEST_F(PropertiesPanelTest, GroupMembershipAndTheGroupContextFollowTheMember) {
  StartWindow();
  const int member = AddMember("ann@example.com");
  const int a = AddGroup("Alpha"), b = AddGroup("Beta"), c = AddGroup("Gamma");
  for (int g : {a, b, c}) Join(member, g);
  // Ann does not join this group, so it serves as the context in which she has no subscription.
  AddGroup("Delta");
  ShowAllMembers();
  Focus(RowOfEmail("ann@example.com"));
  // The cell gives the number of groups, then their names separated by commas without spaces.
  EXPECT_EQ(Value(20), "3 Groups (Alpha,Beta,Gamma)");
  // ShowMember is given a group but no member: it shows the record the member table stands on, so
  // the member must be located first.
  ASSERT_TRUE(LocateMemberID(DB(), member, true));
  // With a group she belongs to as context, the subscription rows that
  // SelectingMembersInTheGridShowsEachInThePanel finds missing appear.
  Frame()->ShowMember(b);
  EXPECT_NE(Value(42), "<no row>");
  EXPECT_EQ(Value(43), "1");
  Frame()->ShowMember(GetGroupID(*DB().tblGroups, "Delta", false, false, false));  // not a member of it
  for (int n : {42, 43, 44}) EXPECT_EQ(RowOf(n), -1) << n;
}

TEST_F(PropertiesPanelTest, TheWindowLayoutCopiesAMemberWithoutItsAddressAndStatistics) {
  StartWindow();
  // Mixes fields that a copy keeps, such as name and city, with ones it must drop, such as the
  // activity count.
  AddMember("ann@example.com", [](TLORNEXTable& m) {
    m.FieldByName("FullName")->SetAsString("Ann Example");
    m.FieldByName("City")->SetAsString("Leeds");
    m.FieldByName("ActivityCount")->SetAsInteger(4);
    m.FieldByName("Vacation")->SetAsBoolean(true);
    SetDateTimeField(m, "VacationSince", EncodeDateTime(QDate(2025, 5, 1)));
  });
  // Taken by reference and handed on through a lambda with an explicit reference return type;
  // without that type the lambda would return a copy of the records.
  TSettingsRecords& records = window->Settings().Records();
  // Created without a parent, so no other widget owns the frame and the test deletes it at the
  // end.
  TfraMemberProperties* frame = TfraMemberProperties::CreateMemberPropertiesFrame(
      nullptr, false, {}, {[this] { return &DB(); }, [&records]() -> TSettingsRecords& { return records; }});
  ASSERT_TRUE(LocateMemberByEmail(DB(), TSmtpAddress{QString(), "ann@example.com"}, 0, true));
  frame->ShowMember(-1);
  EXPECT_EQ(frame->GetTextProperty(0), "ann@example.com");
  EXPECT_EQ(frame->findChild<QCheckBox*>("chkVacation")->text(),
            QStringLiteral("On vacation (delivery was disabled on %1)").arg(DateToShortText(EncodeDateTime(QDate(2025, 5, 1)))));
  EXPECT_FALSE(frame->Modified());

  // The mode takes effect on the next load, so the same record is shown again. Name and city stay,
  // the address and user ID are emptied, the activity count goes from 4 to "0", and the member ID
  // of 0 sets the copy apart from the stored member.
  frame->SetMode(memNewCopy);
  frame->ShowMember(-1);
  EXPECT_EQ(frame->GetTextProperty(0), "");
  EXPECT_EQ(frame->GetTextProperty(17), "");
  EXPECT_EQ(frame->GetTextProperty(1), "Ann Example");
  EXPECT_EQ(frame->GetTextProperty(7), "Leeds");
  EXPECT_EQ(frame->GetTextProperty(21), "0");
  EXPECT_EQ(frame->LoadedEmail(), "");
  EXPECT_EQ(frame->MemberID(), 0);
  EXPECT_FALSE(frame->Modified());
  delete frame;
}

// ---------------------------------------------------------------- duplicate confirmation

QStringList VisibleButtons(TdlgMemberConfirmOverwrite& Dialog) {
  // isHidden() tells whether a button itself was hidden. The order of findChildren() need not
  // match the screen, so the buttons are sorted by y; this needs a dialog that has been laid out,
  // which is why the caller shows it and runs the events first.
  QList<QPushButton*> buttons;
  for (QPushButton* b : Dialog.findChildren<QPushButton*>())
    if (!b->isHidden()) buttons << b;
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* l, QPushButton* r) { return l->y() < r->y(); });
  QStringList names;
  for (QPushButton* b : buttons) names << b->objectName();
  return names;
}

TEST(MemberConfirmOverwrite, OffersItsButtonsInOrderWithMergeAsDefault) {
  for (bool duplicates : {false, true}) {
    TdlgMemberConfirmOverwrite dialog(nullptr, duplicates);
    dialog.show();
    QApplication::processEvents();
    // Allowing duplicates adds one button above the others and leaves the rest, and the default,
    // unchanged.
    const QStringList expected = duplicates
                                     ? QStringList{"btnAddDuplicate", "btnMerge", "btnOverwrite", "btnCancel"}
                                     : QStringList{"btnMerge", "btnOverwrite", "btnCancel"};
    EXPECT_EQ(VisibleButtons(dialog), expected);
    EXPECT_TRUE(dialog.findChild<QPushButton*>("btnMerge")->isDefault());
    EXPECT_EQ(dialog.windowTitle(), "Confirm Contact Overwrite");
  }
}

TEST(MemberConfirmOverwrite, EnterMergesEscapeCancelsAndEachButtonGivesItsChoice) {
  // Escape, closing the window and the cancel button must all give 2. QDialog's own rejection code
  // is 0, so the dialog has to supply this result itself for the first two.
  const struct {
    std::function<void(TdlgMemberConfirmOverwrite&)> Act;
    int Result;
  } cases[] = {
      {[](TdlgMemberConfirmOverwrite& d) { QTest::keyClick(&d, Qt::Key_Return); }, 10002},
      {[](TdlgMemberConfirmOverwrite& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
      {[](TdlgMemberConfirmOverwrite& d) { d.close(); }, 2},
      {[](TdlgMemberConfirmOverwrite& d) { d.findChild<QPushButton*>("btnOverwrite")->click(); }, 10001},
      {[](TdlgMemberConfirmOverwrite& d) { d.findChild<QPushButton*>("btnAddDuplicate")->click(); }, 10003},
      {[](TdlgMemberConfirmOverwrite& d) { d.findChild<QPushButton*>("btnCancel")->click(); }, 2},
  };
  int i = 0;
  for (const auto& c : cases) {
    // Created with duplicates allowed, as btnAddDuplicate is among the buttons clicked.
    TdlgMemberConfirmOverwrite dialog(nullptr, true);
    // exec() blocks until the dialog ends, so the action is queued beforehand and runs inside the
    // dialog's own event loop. The references it captures stay valid because exec() returns within
    // the same loop pass. An action that did not end the dialog would leave the test waiting.
    QTimer::singleShot(0, &dialog, [&] { c.Act(dialog); });
    EXPECT_EQ(dialog.exec(), c.Result) << i++;
  }
}

TEST_F(PropertiesPanelTest, TheContactCardShowsAMembersMarkupAsText) {
  StartWindow();
  AddMember("ann@example.com", [](TLORNEXTable& m) {
    m.FieldByName("FullName")->SetAsString("<b>Ann</b> <script>alert(1)</script>");
    m.FieldByName("Company")->SetAsString("<img src=\"http://example.invalid/x.png\">");
  });
  // BuildContactCardHtml is given only the database, so the record it describes must be located
  // first.
  ASSERT_TRUE(LocateMemberByEmail(DB(), TSmtpAddress{QString(), "ann@example.com"}, 0, true));
  TdlgMemberConfirmOverwrite dialog(nullptr, false);
  dialog.SetHeading("The contact, ann@example.com, already exists in your mailing list!");
  const QString html = BuildContactCardHtml(DB());
  // These checks cover the whole card, so the card's own layout may not use these tags either.
  EXPECT_FALSE(html.contains("<b>"));
  EXPECT_FALSE(html.contains("<script>"));
  EXPECT_FALSE(html.contains("<img"));
  dialog.SetContactCard(html);
  auto* card = dialog.findChild<QTextBrowser*>("webContactCard");
  ASSERT_NE(card, nullptr);
  // The second half of the proof: the tags have to come back as readable text. Had the markup been
  // stripped instead of escaped, the checks on the HTML would pass but these would fail.
  EXPECT_TRUE(card->toPlainText().contains("<b>Ann</b> <script>alert(1)</script>"));
  EXPECT_TRUE(card->toPlainText().contains("<img src="));
  EXPECT_TRUE(card->toPlainText().contains("ann@example.com"));
}

}  // namespace
