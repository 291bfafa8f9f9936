/*
 * Checks the Other Filters panel and the alphabet bar, first as plain functions and then in a
 * running program window over a member table. The rule tests compare returned values and need no
 * window. The window tests start the program, add members, switch the view and choose a filter in
 * the combo, then read back the table's filter, the addresses in the grid and the recorded
 * messages. The catalogue and the batch engine are reached through process-wide hooks: the fixture
 * sets the first before a test and clears the second after it, so a test that wants another hook
 * must install it in its own body.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/XSpinEdit.h"
#include "mainwindow/CustomFilterCatalogue.h"
#include "mainwindow/CustomFilterPanel.h"
#include "mainwindow/CustomFilterRules.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "memberdb/CustomFields.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/SqlRunError.h"
#include "testsupport/FixedClock.h"

namespace {

// ---------------------------------------------------------------- rules

TEST(CustomFilterRulesTest, TheControlsShownFollowTheCatalogueAndNoneWithoutIt) {
  // The hook hands out the address of the object behind the returned reference, so that object has
  // to outlive the call.
  SetCustomFilterCatalogueHook([] { return &DialogsCustomFilterCatalogue(); });
  const TCustomFilterCatalogue* catalogue = CustomFilterCatalogue();
  ASSERT_NE(catalogue, nullptr);
  // Each letter in Shown stands for one control flag, so "NUB" for filter 29 expects number, unit
  // and buttons and no label or text. The rows also cover a filter without controls (1) and
  // indices that must give no controls at all: 0, -1 and 80.
  struct Case {
    int Index;
    const char* Shown;  // N number, U unit, L label, T text, B buttons
  } cases[] = {{29, "NUB"}, {4, "NL"}, {2, "NU"}, {79, "T"}, {22, "B"}, {72, "B"}, {1, ""}, {0, ""}, {-1, ""}, {80, ""}};
  for (const Case& c : cases) {
    const TCustomFilterInputs in = CustomFilterControls(c.Index, catalogue);
    const QString shown = QLatin1String(c.Shown);
    EXPECT_EQ(in.Number, shown.contains('N')) << c.Index;
    EXPECT_EQ(in.Unit, shown.contains('U')) << c.Index;
    EXPECT_EQ(in.Label, shown.contains('L')) << c.Index;
    EXPECT_EQ(in.Text, shown.contains('T')) << c.Index;
    EXPECT_EQ(in.Buttons, shown.contains('B')) << c.Index;
    // The same index without a catalogue must show nothing, which proves that the flags come from
    // the catalogue and not from the index alone.
    const TCustomFilterInputs none = CustomFilterControls(c.Index, nullptr);
    EXPECT_FALSE(none.Number || none.Unit || none.Label || none.Text || none.Buttons);
  }
}

TEST(CustomFilterRulesTest, EachFilterButtonHasItsAction) {
  using S = TOtherFilterStep;
  // Selected and Batch describe the button for the selected members; All, Field, Value and
  // ClearsMarks describe the button for the whole table. Filter 43, for example, runs batch action
  // 2 on a selection, but for the whole table it sets SendRights to true. Rows whose All step is
  // not UpdateTable expect an empty field name.
  struct Case {
    int Index;
    S Selected;
    int Batch;
    S All;
    const char* Field;
    bool Value, ClearsMarks;
  } cases[] = {
      {22, S::BatchAction, 4, S::UpdateTable, "NewUser", false, false},
      {28, S::BatchAction, 18, S::UpdateTable, "Vacation", false, false},
      {29, S::BatchAction, 18, S::UpdateTable, "Vacation", false, false},
      {32, S::RemoveMembers, 0, S::SelectAllAndRemove, "", false, false},
      {34, S::RemoveMembers, 0, S::SelectAllAndRemove, "", false, false},
      {42, S::BatchAction, 3, S::UpdateTable, "SendRights", false, false},
      {43, S::BatchAction, 2, S::UpdateTable, "SendRights", true, false},
      {49, S::BatchAction, 6, S::UpdateTable, "Tagged", false, true},
      {50, S::BatchAction, 5, S::UpdateTable, "Tagged", true, true},
      {72, S::Nothing, 0, S::ValidateAddresses, "", false, false},
      {73, S::Nothing, 0, S::ValidateAddresses, "", false, false},
      {77, S::ShowCheckboxCounts, 0, S::ClearCheckboxes, "", false, false},
      {78, S::RefreshDuplicates, 0, S::CopyDuplicates, "", false, false},
      {2, S::Nothing, 0, S::Nothing, "", false, false},
  };
  for (const Case& c : cases) {
    const TOtherFilterAction selected = OtherFilterSelectedAction(c.Index);
    const TOtherFilterAction all = OtherFilterAllAction(c.Index);
    EXPECT_EQ(selected.Step, c.Selected) << c.Index;
    EXPECT_EQ(selected.BatchAction, c.Batch) << c.Index;
    EXPECT_EQ(all.Step, c.All) << c.Index;
    EXPECT_EQ(all.Field, QLatin1String(c.Field)) << c.Index;
    EXPECT_EQ(all.Value, c.Value) << c.Index;
    EXPECT_EQ(all.ClearsDuplicateMarks, c.ClearsMarks) << c.Index;
  }
  // The table and field names arrive already quoted and go into the statement as they are. There
  // is no WHERE clause, so the update reaches every record and not just those of the current
  // filter.
  EXPECT_EQ(TableUpdateStatement("\"/db/qvt_main.dat\"", "\"NewUser\"", false),
            "UPDATE \"/db/qvt_main.dat\" SET \"NewUser\"=FALSE");
  EXPECT_EQ(TableUpdateStatement("\"/db/qvt_main.dat\"", "\"SendRights\"", true),
            "UPDATE \"/db/qvt_main.dat\" SET \"SendRights\"=TRUE");
}

TEST(CustomFilterRulesTest, TheComboRoomIsKeptBetweenItsScaledBounds) {
  // The bounds are 100 and 350 pixels at scale 1 and grow with the scale. At 1.5 the upper bound
  // is 525, so a room of 500 passes unchanged, while at 1.0 the same sizes are cut to 350. At 2.0
  // the lower bound is 200.
  struct Case {
    int Panel, Others, Left;
    double Scale;
    int Room;
  } cases[] = {
      {1200, 568, 100, 1.0, 350},  // 600 less 100 is 500, kept at 350: the combo 342
      {600, 400, 10, 1.0, 190},    // a third of the panel is the larger
      {300, 400, 10, 1.0, 100},    // the lower clamp
      {1200, 568, 100, 1.5, 500},  // 525 at 144 DPI
      {200, 0, 0, 2.0, 200},       // the lower clamp scaled
      {3000, 0, 0, 1.0, 350},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CustomFilterComboRoom(c.Panel, c.Others, c.Left, c.Scale), c.Room) << c.Panel << " " << c.Scale;
}

// Controls are laid out from the right edge of the combo with 8 pixels between them, each centred
// vertically on the combo. A hidden control still gets an entry, a null rectangle, so the indices
// of the result match those of the input.
TEST(CustomFilterRulesTest, ControlsFollowTheComboLeftToRightAndHiddenOnesTakeNoRoom) {
  const QRect combo(4, 4, 200, 24);
  // Builds a control from its size and flags. A stretching control passes width 0 because its
  // width comes from the room that is left.
  auto control = [](int w, int h, bool visible, bool stretch = false) {
    TPanelControl c;
    c.Size = QSize(w, h);
    c.Visible = visible;
    c.Stretch = stretch;
    return c;
  };
  const QList<QRect> places = PlaceCustomFilterControls(
      combo,
      {control(90, 22, false), control(60, 22, true), control(80, 24, true), control(50, 16, false),
       control(0, 22, false, true), control(90, 26, true), control(70, 26, true)},
      1000);
  ASSERT_EQ(places.size(), 7);
  EXPECT_TRUE(places[0].isNull());
  // The combo ends at 4 + 200 = 204, and 8 pixels of gap give x = 212. A height of 22 beside the
  // combo's 24 leaves 2 pixels, half of them above, so y = 5. The hidden first control adds
  // neither width nor gap.
  EXPECT_EQ(places[1], QRect(212, 5, 60, 22));
  EXPECT_EQ(places[2], QRect(280, 4, 80, 24));
  EXPECT_TRUE(places[3].isNull());
  EXPECT_TRUE(places[4].isNull());
  // The previous control ends at 280 + 80 = 360, so this one starts at 368. It is 2 pixels taller
  // than the combo and therefore starts one pixel above it, at y = 3.
  EXPECT_EQ(places[5], QRect(368, 3, 90, 26));
  EXPECT_EQ(places[6], QRect(466, 3, 70, 26));
  // The text box stretches to 8 pixels before the panel's edge.
  const QList<QRect> typed =
      PlaceCustomFilterControls(combo, {control(90, 22, false), control(0, 22, true, true)}, 800);
  // The box starts at 212 and is 580 wide, so it ends at 792 in a panel of 800.
  EXPECT_EQ(typed[1], QRect(212, 5, 580, 22));
}

TEST(CustomFilterRulesTest, TheAlphabetBarHasItsNamedButtonsHintsTagsAndSizes) {
  // Both scales are checked because sizes are cut to whole pixels: at 1.5 a button is 45 by 28,
  // the height of 28.5 losing its fraction. Separators stay 3 by 3 at either scale.
  for (double scale : {1.0, 1.5}) {
    const QList<TAlphabetBarItem> items = AlphabetBarItems(scale);
    // 27 buttons, one for "123" and one for each letter, with 26 separators between them.
    ASSERT_EQ(items.size(), 53);
    EXPECT_EQ(items[0].Name, "btnAlpha123");
    EXPECT_EQ(items[0].Tag, '1');
    EXPECT_EQ(items[0].Hint, "Show Addresses starting with \"123\"");
    int buttons = 0;
    for (const TAlphabetBarItem& i : items) {
      if (i.Separator) {
        EXPECT_EQ(i.Size, QSize(3, 3));
        continue;
      }
      ++buttons;
      EXPECT_EQ(i.Size, QSize(int(30 * scale), int(19 * scale)));
      // The name is built from the button's text. The window test below finds its buttons by these
      // names, so a change of text changes the lookup too.
      EXPECT_EQ(i.Name, "btnAlpha" + i.Text);
    }
    EXPECT_EQ(buttons, 27);
    const auto m = std::find_if(items.begin(), items.end(), [](const TAlphabetBarItem& i) { return i.Text == "M"; });
    ASSERT_NE(m, items.end());
    // The tag is the character code of the letter, 77 for M. The separator in front of a letter
    // carries the same number in its name, which the check on the previous item relies on; M is
    // never the first item, so stepping back one is valid.
    EXPECT_EQ(m->Tag, 77);
    EXPECT_EQ(m->Hint, "Show Addresses starting with \"M\"");
    EXPECT_EQ((m - 1)->Name, "AlphaSep77");
    EXPECT_EQ(AlphabetBarWidth(scale), int(36 * scale));
  }
}

// ---------------------------------------------------------------- the window

class CustomFilterPanelTest : public MemberGridTest {
protected:
  void SetUp() override {
    MemberGridTest::SetUp();
    // Set again before each test, because one test below removes the catalogue and the hook is
    // shared by the whole process.
    SetCustomFilterCatalogueHook([] { return &DialogsCustomFilterCatalogue(); });
  }
  void TearDown() override {
    // The runner installed below captures this fixture, so the hook has to be emptied before the
    // fixture is destroyed.
    SetMemberBatchOperationHook({});
    MemberGridTest::TearDown();
  }
  TCustomFilterPanel& Panel() { return window->CustomFilterPanel(); }
  // Goes through the combo's own change signal, as a user's choice would. Choosing the index that
  // is already current therefore does nothing.
  void Choose(int Index) { Panel().cmbCustomFilter->setCurrentIndex(Index); }
  // "name=true" or "name=false" of the Boolean field for every member of the table, the filter aside.
  QStringList Column(const char* Field) {
    // Switches the filter off for the walk, so members hidden by the current view are read too,
    // and puts the switch back afterwards. The walk moves the table's cursor and does not return
    // it to the record it was on. The member is named by the part of the address before the "@".
    TLORNEXTable& m = *DB().tblMain;
    const bool filtered = m.Filtered();
    m.SetFiltered(false);
    QStringList values;
    for (m.First(); !m.Eof(); m.Next())
      values << m.FieldByName("Email")->AsString().section('@', 0, 0) + "=" +
                    (m.FieldByName(Field)->AsBoolean() ? "true" : "false");
    m.SetFiltered(filtered);
    return values;
  }
  // The example member of the new database goes.
  void RemoveExampleMember() {
    TLORNEXTable& m = *DB().tblMain;
    // With the filter on, Locate could miss the member. The filter is left off, so call this
    // before choosing a view.
    m.SetFiltered(false);
    if (m.Locate("Email", kExample, 0)) m.Delete();
  }
  // A plain all-members runner of the member steps in the batch-engine hook.
  void InstallAllMembersRunner() {
    SetMemberBatchOperationHook([this](const TMemberBatchRequest& r) {
      // Declines a request for a selection or one without a step for the member; returning false
      // tells the caller that nothing was run.
      if (!r.AllMembers || !r.MemberStep) return false;
      TLORNEXTable& m = *DB().tblMain;
      const bool filtered = m.Filtered();
      // The step works on the record under the cursor. With the filter off, a step that changes a
      // filtered field cannot make its record drop out of the walk.
      m.SetFiltered(false);
      for (m.First(); !m.Eof(); m.Next()) r.MemberStep(DB());
      m.SetFiltered(filtered);
      return true;
    });
  }
};

TEST_F(CustomFilterPanelTest, TheOtherFiltersViewShowsThePanelAndTheMembersOfTheChosenFilter) {
  // The joining dates and the filter's limits are both counted from the current time, so a fixed
  // clock keeps the results the same on any day. The last day of March also makes "one month back"
  // land in a shorter month.
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 3, 31), QTime(14, 30)));
  StartProgramWindow();
  RemoveExampleMember();
  const TDateTime now = CurrentDateTime();
  // Three members joined 3, 20 and 200 days ago, so a week, a month and a year each give a
  // different list. The lambda copies days under its own name because a structured binding cannot
  // be captured directly in C++17.
  for (const auto& [email, days] : std::initializer_list<std::pair<const char*, int>>{
           {"recent@example.com", 3}, {"month@example.com", 20}, {"old@example.com", 200}})
    AddMember(email, [days = days, now](TLORNEXTable& m) {
      m.FieldByName("RecordDate")->SetAsVariant(DateTimeToQDateTime(now - days));
      m.FieldByName("GroupMembership")->SetAsInteger(days == 3 ? 2 : 0);
    });
  MessageRecorder messages;
  window->GoToMode(6);
  QWidget* pnlOther = window->findChild<QWidget*>("pnlOther");
  ASSERT_NE(pnlOther, nullptr);
  EXPECT_TRUE(pnlOther->isVisible());
  // Both positions are mapped to the window, since the panel and the grid may have different
  // parents. The panel has to lie above the grid.
  EXPECT_LT(pnlOther->mapTo(window.get(), QPoint()).y(), Grid()->mapTo(window.get(), QPoint()).y());

  TCustomFilterPanel& p = Panel();
  // Collects one letter per visible control in a fixed order, so one string comparison checks both
  // what is shown and what is hidden. The date box must stay hidden for each filter tried here.
  auto shown = [&] {
    QString s;
    if (p.spnCustomFilter->isVisible()) s += 'N';
    if (p.cmbCustomFilterDateMod->isVisible()) s += 'U';
    if (p.lblCustomFilterText->isVisible()) s += 'L';
    if (p.edtCustomFilter->isVisible()) s += 'T';
    if (p.btnOtherFilterSelected->isVisible()) s += 'S';
    if (p.btnOtherFilterAll->isVisible()) s += 'A';
    EXPECT_FALSE(p.dtFilter->isVisible());
    return s;
  };
  Choose(29);
  EXPECT_EQ(shown(), "NUSA");
  EXPECT_EQ(p.btnOtherFilterSelected->text(), "Enable Selected");
  Choose(4);
  EXPECT_EQ(shown(), "NL");
  EXPECT_EQ(p.lblCustomFilterText->text(), "Groups");
  Choose(72);
  EXPECT_EQ(shown(), "A");
  Choose(79);
  EXPECT_EQ(shown(), "T");

  // Joined in the last 1 month, then 1 week, then 1 year.
  p.cmbCustomFilterDateMod->setCurrentIndex(2);
  // The unit and number are set before the filter is chosen, so the first list already uses them.
  // The later changes of unit or number are made without a new choice and still have to refresh
  // the list.
  p.spnCustomFilter->SetValue(1);
  Choose(2);
  EXPECT_EQ(shown(), "NU");
  EXPECT_EQ(Emails(), QStringList({"recent@example.com", "month@example.com"}));
  p.cmbCustomFilterDateMod->setCurrentIndex(1);
  EXPECT_EQ(Emails(), QStringList({"recent@example.com"}));
  // Four weeks are 28 days, so the member of 20 days ago comes back while the one of 200 days
  // stays out.
  p.spnCustomFilter->SetValue(4);
  EXPECT_EQ(Emails(), QStringList({"recent@example.com", "month@example.com"}));
  p.cmbCustomFilterDateMod->setCurrentIndex(3);
  p.spnCustomFilter->SetValue(1);
  EXPECT_EQ(Emails(), QStringList({"recent@example.com", "month@example.com", "old@example.com"}));
  window->resize(1180, 640);
  // Lets the resize and its layout take effect before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(window->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-other-filters.png"), "PNG"));
  // The text holds the mode and then the filter's index, the same form that is read back below
  // with "6,22".
  EXPECT_EQ(window->GetModeText(), "6,2");
  // A saved view of the Other Filters view brings its filter back.
  window->GoToMode(3);
  window->SetModeFromText("6,22");
  EXPECT_EQ(window->GetCurrentMode(), 6);
  EXPECT_EQ(p.GetCustomFilterIndex(), 22);
  EXPECT_EQ(DB().tblMain->Filter(), "\"NewUser\" = TRUE");
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(CustomFilterPanelTest, TheTypedFilterRefusesAnEmptyTextAndShowsTheMembersOfItsCondition) {
  StartProgramWindow();
  AddMember("ana@example.es", [](TLORNEXTable& m) { m.FieldByName("Country")->SetAsString("Spain"); });
  AddMember("ben@example.ca", [](TLORNEXTable& m) { m.FieldByName("Country")->SetAsString("Canada"); });
  window->GoToMode(6);
  TCustomFilterPanel& p = Panel();
  // The text is emptied before the choice, so choosing 79 has no condition to apply and the filter
  // read next is a true starting point.
  p.edtCustomFilter->clear();
  Choose(79);
  const QString before = DB().tblMain->Filter();
  {
    // The recorder lives in its own block, so the messages of this attempt are not counted with
    // those of the next.
    MessageRecorder messages;
    p.btnCustomFilterClick();
    EXPECT_EQ(messages.texts, QStringList{"You have not specified a custom filter."});
  }
  EXPECT_EQ(DB().tblMain->Filter(), before);
  p.edtCustomFilter->setText("(\"Country\"='Spain')");
  // Applies the filter through the Return key, while the other attempts call the click handler
  // directly; both ways have to work.
  QTest::keyClick(p.edtCustomFilter, Qt::Key_Return);
  EXPECT_EQ(Emails(), QStringList{"ana@example.es"});
  {
    MessageRecorder messages;
    // An open bracket and a trailing "and" cannot be parsed. One message must appear, and the last
    // good condition has to stay in force, as the two checks after the block show.
    p.edtCustomFilter->setText("(\"Country\"='Spain' and");
    p.btnCustomFilterClick();
    EXPECT_EQ(messages.texts.size(), 1);
  }
  EXPECT_EQ(DB().tblMain->Filter(), "(\"Country\"='Spain')");
  EXPECT_EQ(Emails(), QStringList{"ana@example.es"});
}

TEST_F(CustomFilterPanelTest, SelectAllChangesEveryMemberOfTheTableAndTheEngineButtonsSayTheyAreMissing) {
  StartProgramWindow();
  AddMember("ann@example.com", [](TLORNEXTable& m) {
    m.FieldByName("SendRights")->SetAsBoolean(true);
    m.FieldByName("Vacation")->SetAsBoolean(true);
    m.FieldByName("NewUser")->SetAsBoolean(true);
  });
  AddMember("bob@example.com", [](TLORNEXTable& m) {
    m.FieldByName("SendRights")->SetAsBoolean(false);
    m.FieldByName("Vacation")->SetAsBoolean(false);
    m.FieldByName("NewUser")->SetAsBoolean(false);
  });
  window->GoToMode(6);
  TCustomFilterPanel& p = Panel();
  MessageRecorder messages;
  // The order of the rows matters: SendRights is set to true and then to false, and Tagged
  // likewise, so each row has a change to make. The filter's view may list just some of the
  // members, yet all three records must end with the new value.
  struct Case {
    int Filter;
    const char* Field;
    const char* Value;
  } cases[] = {{43, "SendRights", "true"}, {42, "SendRights", "false"}, {28, "Vacation", "false"},
               {22, "NewUser", "false"}, {50, "Tagged", "true"}, {49, "Tagged", "false"}};
  for (const Case& c : cases) {
    Choose(c.Filter);
    // The flag is set before each click, so finding it false afterwards proves that this click
    // cleared it. That is expected of filters 49 and 50.
    ChecksHoldDuplicateSearch() = true;
    p.btnOtherFilterAll->click();
    const QString v = QLatin1String(c.Value);
    EXPECT_EQ(Column(c.Field), QStringList({"example.member=" + v, "ann=" + v, "bob=" + v})) << c.Filter;
    if (c.Filter == 49 || c.Filter == 50) {
      EXPECT_FALSE(ChecksHoldDuplicateSearch());
    }
  }
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();

  // Select on 72 does nothing; the batch actions need the engine.
  Choose(43);
  Grid()->selectAll();
  const QStringList rights = Column("SendRights");
  Choose(72);
  // Filter 72 shows no button for the selection, so its handler is called directly to prove that
  // it stays silent.
  p.btnOtherFilterSelectedClick();
  EXPECT_TRUE(messages.texts.isEmpty());
  Choose(43);
  Grid()->selectAll();
  // No batch hook is installed in this test, so the action must end in a single message and leave
  // the rights as they were recorded above.
  p.btnOtherFilterSelected->click();
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].endsWith("is not available in this version.")) << messages.texts[0].toStdString();
  EXPECT_EQ(Column("SendRights"), rights);
}

TEST_F(CustomFilterPanelTest, AFailingTableUpdateShowsTheEngineMessageAndLeavesTheViewUnrefreshed) {
  StartProgramWindow();
  RemoveExampleMember();
  AddMember("ann@example.com", [](TLORNEXTable& m) { m.FieldByName("NewUser")->SetAsBoolean(true); });
  AddMember("bob@example.com", [](TLORNEXTable& m) { m.FieldByName("NewUser")->SetAsBoolean(false); });
  window->GoToMode(6);
  TCustomFilterPanel& p = Panel();
  Choose(22);
  EXPECT_EQ(Emails(), QStringList{"ann@example.com"});
  // A refresh would put the filter's condition back.
  const QString stale = "\"Email\" = 'bob@example.com'";
  // Set directly on the table, behind the panel's back. While this text is still there, the view
  // has not been refreshed.
  DB().tblMain->SetFilter(stale);
  // Another cursor holds bob's record: the statement cannot change it.
  TLORNEXTable& other = *DB().tblMain_LookUp;
  if (!other.Active()) other.Open();
  other.SetFiltered(false);
  ASSERT_TRUE(other.Locate("Email", "bob@example.com", 0));
  // Keeps the record in edit state, and so locked, until Cancel below.
  other.Edit();
  {
    MessageRecorder messages;
    p.btnOtherFilterAll->click();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("An error was encountered updating your database: "));
    // The message must be longer than its fixed opening, so the engine's own text has to follow
    // it.
    EXPECT_GT(messages.texts[0].size(), QString("An error was encountered updating your database: ").size());
  }
  EXPECT_EQ(DB().tblMain->Filter(), stale);
  // Releases the record. The same click then succeeds without a message, and the return of the
  // filter's own condition shows the refresh that the failed click left out.
  other.Cancel();
  MessageRecorder messages;
  p.btnOtherFilterAll->click();
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
  EXPECT_EQ(DB().tblMain->Filter(), "\"NewUser\" = TRUE");
  EXPECT_EQ(Column("NewUser"), QStringList({"ann=false", "bob=false"}));
}

TEST_F(CustomFilterPanelTest, TheCheckboxStepMarksCountsAndClearsTheCheckedCustomFields) {
  StartProgramWindow();
  const int ann = AddMember("ann@example.com"), bob = AddMember("bob@example.com");
  AddMember("cid@example.com");
  ASSERT_GT(CreateCustomField(DB(), "Newsletter", cftCheckbox, ""), 0);
  ASSERT_GT(CreateCustomField(DB(), "Volunteer", cftCheckbox, ""), 0);
  // The fields were just created, so cached definitions are dropped before the fields are used by
  // name.
  ClearCustomFieldCaches();
  TLORNEXTable& m = *DB().tblMain;
  // The setter writes to the member under the cursor, so the right record has to be located before
  // each group of writes.
  ASSERT_TRUE(m.Locate("Index", ann, 0));
  SetCurrentMemberCustomField(DB(), "Newsletter", "True");
  SetCurrentMemberCustomField(DB(), "Volunteer", "True");
  ASSERT_TRUE(m.Locate("Index", bob, 0));
  SetCurrentMemberCustomField(DB(), "Newsletter", "True");
  window->GoToMode(6);
  TCustomFilterPanel& p = Panel();
  {
    // Without the engine the step says it is missing and marks nothing.
    MessageRecorder messages;
    Choose(77);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].endsWith("is not available in this version."));
    EXPECT_EQ(Column("Tagged"), QStringList({"example.member=false", "ann=false", "bob=false", "cid=false"}));
  }
  InstallAllMembersRunner();
  MessageRecorder messages;
  // The combo is still at 77 from the attempt above, and choosing the same index sends no signal.
  // Moving to 0 first makes the next choice run the step again.
  Choose(0);
  Choose(77);
  EXPECT_EQ(Column("Tagged"), QStringList({"example.member=false", "ann=true", "bob=true", "cid=false"}));
  EXPECT_EQ(Emails(), QStringList({"ann@example.com", "bob@example.com"}));
  p.btnOtherFilterSelected->click();
  // Ann and Bob both checked Newsletter, which gives 2; Ann alone checked Volunteer, which gives
  // 1.
  EXPECT_EQ(messages.texts, QStringList{"Checkbox Field Counts:\r\n\r\nNewsletter: 2\r\nVolunteer: 1"});
  p.btnOtherFilterAll->click();
  EXPECT_EQ(Column("Tagged"), QStringList({"example.member=false", "ann=false", "bob=false", "cid=false"}));
  // The view is filtered again and shows no checked member: the fields are read the filter aside.
  EXPECT_TRUE(Emails().isEmpty());
  EXPECT_TRUE(m.Filtered());
  // The filter hides the members that are no longer marked, so it has to be off for Locate to
  // reach them. It is switched on again at the end.
  m.SetFiltered(false);
  ASSERT_TRUE(m.Locate("Index", bob, 0));
  EXPECT_EQ(GetCustomFieldValueText(DB(), "Newsletter"), "False");
  ASSERT_TRUE(m.Locate("Index", ann, 0));
  EXPECT_EQ(GetCustomFieldValueText(DB(), "Newsletter"), "False");
  EXPECT_EQ(GetCustomFieldValueText(DB(), "Volunteer"), "False");
  m.SetFiltered(true);
}

TEST_F(CustomFilterPanelTest, WithoutTheCatalogueTheComboShowsNumbersAndAChoiceIsRefused) {
  // Has to come after the fixture's set-up, which installs the catalogue, and before the window is
  // started, so that the combo is filled without names.
  SetCustomFilterCatalogueHook({});
  StartProgramWindow();
  window->GoToMode(6);
  TCustomFilterPanel& p = Panel();
  EXPECT_EQ(p.cmbCustomFilter->itemText(7), "7");
  const QString before = DB().tblMain->Filter();
  MessageRecorder messages;
  Choose(7);
  EXPECT_EQ(messages.texts, QStringList{"\"Other Filters\" is not available in this version."});
  // A refused choice leaves no filter chosen: the index is -1, the condition is empty and the
  // table keeps the filter it had.
  EXPECT_EQ(p.GetCustomFilterIndex(), -1);
  EXPECT_EQ(DB().tblMain->Filter(), before);
  EXPECT_TRUE(p.ConditionText().isEmpty());
}

TEST_F(CustomFilterPanelTest, ALetterOfTheAlphabetBarMovesTheMemberGridToItsFirstAddress) {
  StartProgramWindow();
  // Two addresses start with "m", and none of them was added in sorted order, so the jump cannot
  // succeed by the order of entry.
  for (const char* a : {"anna@example.com", "mia@example.com", "max@example.com", "zoe@example.com", "1st@example.com"})
    AddMember(a);
  window->GoToMode(3);
  window->SetShowAlphabetBar(true);
  QWidget* bar = window->findChild<QWidget*>("tbrAlphabet2");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->findChildren<QToolButton*>().size(), 27);
  // The scale is the screen's DPI over 96, so the expected width follows the machine the test runs
  // on.
  EXPECT_EQ(bar->width(), AlphabetBarWidth(bar->screen()->logicalDotsPerInch() / 96.0));
  window->SetShowAlphabetBar(false);
  window->SetShowAlphabetBar(true);
  EXPECT_EQ(bar->findChildren<QToolButton*>().size(), 27);  // built once
  // Reads the address from the grid's current row at the time of the call, so it can be used again
  // after each click.
  auto current = [&] {
    return Grid()->ColumnByName("dxgMainEmail")->DisplayText(Grid()->currentIndex().siblingAtColumn(0));
  };
  auto* m = bar->findChild<QToolButton*>("btnAlphaM");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->property("Tag").toInt(), 77);
  QTest::mouseClick(m, Qt::LeftButton);
  // Either "max" or "mia" is accepted, as the check asks just for the letter.
  EXPECT_TRUE(current().startsWith("m")) << current().toStdString();
  QTest::mouseClick(bar->findChild<QToolButton*>("btnAlphaZ"), Qt::LeftButton);
  EXPECT_EQ(current(), "zoe@example.com");
  // The "123" button has to reach an address that starts with a digit.
  QTest::mouseClick(bar->findChild<QToolButton*>("btnAlpha123"), Qt::LeftButton);
  EXPECT_EQ(current(), "1st@example.com");
  QApplication::processEvents();
  EXPECT_TRUE(window->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-alphabet-bar.png"), "PNG"));
}

}  // namespace
