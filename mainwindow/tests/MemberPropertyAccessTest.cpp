/*
 * Checks how a member's properties are read and written by number through typed accessors for
 * text, Booleans, dates and integers, in both layouts of the properties frame. In the panel layout
 * a setter turns the value into the display text of a grid cell, and a getter parses that cell or
 * takes the value from the record in the shared context. In the window layout the same numbers
 * lead to the frame's controls. An accessor that does not fit the property raises EError. The two
 * layouts differ in places, such as line breaks and which writes are ignored, so each has its own
 * fixture.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/XStringGrid.h"
#include "mainwindow/GridPropertyCells.h"
#include "mainwindow/MemberPropertyTable.h"
#include "mainwindow/PanelPropertyAccess.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/fraMemberProperties.h"

namespace {

// For dates that exist; the impossible 31st of February is typed as text in its test instead.
TDateTime Day(int Y, int M, int D) { return EncodeDateTime(QDate(Y, M, D)); }

// The panel layout's access layer over a real All Fields grid.
class PanelAccessTest : public ::testing::Test {
protected:
  // The rows must be built before a cell can be read or written. The acknowledgement callback
  // reads the fixture's flag at each call, so a test can change it halfway through.
  void SetUp() override {
    cells.Rebuild();
    context.AckManualEntries = [this] { return ack; };
    context.AdminIconShown = [] { return false; };
  }
  // Returns the cell as displayed, past the access layer, so that a test can compare the shown
  // text with the value read back.
  QString CellOf(int N) {
    const int row = cells.FindPropertyRow(N, false);
    return row < 0 ? QStringLiteral("<no row>") : cells.CellText(row);
  }
  // Puts raw text into the cell as a user would, without a setter's formatting, so that the
  // getters get input such as "maybe" to parse.
  void Type(int N, const QString& Text) { cells.SetCellText(cells.FindPropertyRow(N, true), Text); }

  // The order of these members matters: they are constructed from top to bottom and destroyed in
  // reverse, and cells is built on grid, and access on both cells and context. Changes made to the
  // context later are seen by the access layer.
  TXStringGrid grid;
  TGridPropertyCells cells{grid};
  TMemberPropertyContext context;
  TPanelPropertyAccess access{cells, context};
  bool ack = false;
};

TEST(MemberPropertyTable, HoldsTheFortyFivePropertiesWithTheirKinds) {
  EXPECT_EQ(MemberPropertyName(0), "Email");
  // The two spaces are part of the name.
  EXPECT_EQ(MemberPropertyName(34), "Reminders  Sent");
  EXPECT_EQ(MemberPropertyName(44), "Group Subscribe Info");
  EXPECT_EQ(MemberPropertyKind(14), mpkDate);
  // The star status is a number by kind, although its cell shows a name.
  EXPECT_EQ(MemberPropertyKind(36), mpkNumber);
  EXPECT_EQ(MemberPropertyKind(39), mpkBoolean);
  EXPECT_EQ(MemberPropertyKind(17), mpkReadOnly);
  // Read-only, Boolean and the star status are not edited in place.
  for (int n : {17, 19, 28, 36, 41}) EXPECT_FALSE(IsInPlaceEditable(n)) << n;
  for (int n : {0, 6, 14, 32, 40}) EXPECT_TRUE(IsInPlaceEditable(n)) << n;
}

TEST_F(PanelAccessTest, TheGridHasRowsZeroToThirtySevenAndAppendsOthersWhenWritten) {
  // Rows 0 to 37 at first stand for the properties of the same number, so 36 is found in row 36.
  EXPECT_EQ(grid.RowCount(), 38);
  EXPECT_EQ(grid.Cells(0, 36), "Star Status");
  EXPECT_EQ(cells.FindPropertyRow(42, false), -1);
  access.SetTextProperty(42, "12/01/2025");
  // The write appended the row after the existing 38, hence index 38, which no longer matches the
  // property number.
  EXPECT_EQ(cells.FindPropertyRow(42, false), 38);
  cells.RemovePropertyRow(42);
  EXPECT_EQ(cells.FindPropertyRow(42, false), -1);
  EXPECT_EQ(grid.RowCount(), 38);
}

TEST_F(PanelAccessTest, TextPropertiesReadBackAsTheyWereSet) {
  // Set is what is written, Cell what the grid shows and Read what comes back. Both CR LF and a
  // lone LF become one "|" and are read as CR LF, so "line one\nline two" returns with a different
  // line break. Gender and language are shown by name but read as a code: "f" shows "Female" and
  // reads "F".
  const struct {
    int N;
    QString Set, Cell, Read;
  } cases[] = {
      {0, "a@example.com", "a@example.com", "a@example.com"},
      {6, "1 High St\r\nFlat 2", "1 High St|Flat 2", "1 High St\r\nFlat 2"},
      {32, "line one\nline two", "line one|line two", "line one\r\nline two"},
      {15, "M", "Male", "M"},
      {15, "f", "Female", "F"},
      {15, "", "", ""},
      {16, "de", "German", "de"},
      {10, "Germany", "Germany", "Germany"},
      {33, "Unknown", "Unknown", "Unknown"},
  };
  for (const auto& c : cases) {
    access.SetTextProperty(c.N, c.Set);
    EXPECT_EQ(CellOf(c.N), c.Cell) << c.N << " " << c.Set.toStdString();
    EXPECT_EQ(access.GetTextProperty(c.N), c.Read) << c.N;
  }
  // 41 is ignored when written and reads the record's last undeliverable date.
  context.Record.LastBounce = Day(2024, 3, 5);
  access.SetTextProperty(41, "anything");
  EXPECT_EQ(access.GetTextProperty(41), DateToShortText(Day(2024, 3, 5)));
}

TEST_F(PanelAccessTest, WrongAccessRaisesIncompatibleVarType) {
  // 45 lies just past the last property, 44, and gets the same error as a property of the wrong
  // kind.
  for (int n : {19, 28, 31, 35, 36, 37, 38, 39, 40, 45}) {
    try {
      access.GetTextProperty(n);
      // Reached only when the getter did not throw.
      ADD_FAILURE() << n;
    } catch (const EError& E) {
      EXPECT_EQ(E.MessageText(), QStringLiteral("Incompatible Var Type: %1").arg(n));
    }
    EXPECT_THROW(access.SetTextProperty(n, "x"), EError) << n;
  }
  // The birthday can be read as text but not written as text; SetDateProperty is its way in.
  EXPECT_THROW(access.SetTextProperty(14, "x"), EError);
  EXPECT_THROW(access.GetBoolProperty(0), EError);
  EXPECT_THROW(access.SetBoolProperty(14, true), EError);
  EXPECT_THROW(access.GetDateProperty(0), EError);
  EXPECT_THROW(access.SetDateProperty(18, 1), EError);
  EXPECT_THROW(access.GetIntProperty(0), EError);
  EXPECT_THROW(access.SetIntProperty(14, 1), EError);
}

TEST_F(PanelAccessTest, BooleanPropertiesFollowTheirCellsAndFallBacks) {
  MessageRecorder messages;
  // The record's values show where a result came from. "maybe" in 19 gives true because NewUser is
  // true, and "perhaps" in 28 gives false because Vacation is false. An empty cell is no error and
  // does not fall back: 31 then reads false although SendRights is true.
  context.Record.NewUser = true;
  context.Record.Vacation = false;
  context.Record.SendRights = true;
  const struct {
    int N;
    QString Typed;
    bool Read;
    QString Message;  // '' none
  } cases[] = {
      {19, "", false, ""},
      {19, "Yes", true, ""},
      {19, "no", false, ""},
      {19, "maybe", true, "You have not specified a valid value for \"New User\""},
      {28, "perhaps", false, "You have not specified a valid value for \"Vacation\""},
      {28, "-1", true, ""},
      {31, "x", true, "You have not specified a valid value for \"Sending Rights\""},
      {31, "", false, ""},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that the comparison below sees only the messages of this read.
    messages.texts.clear();
    Type(c.N, c.Typed);
    EXPECT_EQ(access.GetBoolProperty(c.N), c.Read) << c.N << " " << c.Typed.toStdString();
    EXPECT_EQ(messages.texts, c.Message.isEmpty() ? QStringList() : QStringList{c.Message}) << c.N;
  }
  for (int n : {19, 28, 31, 37}) {
    access.SetBoolProperty(n, true);
    EXPECT_EQ(CellOf(n), "True");
    EXPECT_TRUE(access.GetBoolProperty(n));
    access.SetBoolProperty(n, false);
    EXPECT_EQ(CellOf(n), "False");
    EXPECT_FALSE(access.GetBoolProperty(n));
  }
  // 38 and 39 are not written in the panel.
  access.SetBoolProperty(38, true);
  access.SetBoolProperty(39, true);
  // 38 is not read back here, since it returns the value of 37, which the loop above left false.
  EXPECT_FALSE(access.GetBoolProperty(39));
}

TEST_F(PanelAccessTest, AnEmptySendAcknowledgementCellFallsBackToTheSettingInMemory) {
  Type(37, "");
  ack = true;
  // Unlike the other Booleans, where an empty cell means false, 37 then takes the setting's
  // current value, and 38 follows it.
  EXPECT_TRUE(access.GetBoolProperty(37));
  EXPECT_TRUE(access.GetBoolProperty(38));  // the value of 37
  ack = false;
  EXPECT_FALSE(access.GetBoolProperty(37));
  Type(37, "True");
  // The setting is false by now, so a true result shows that text in the cell of 37 takes
  // precedence over it.
  EXPECT_TRUE(access.GetBoolProperty(38));
}

TEST_F(PanelAccessTest, DatePropertiesParseTheShortDateAndKeepTheStoredBirthday) {
  MessageRecorder messages;
  context.Record.Birthday = Day(1980, 6, 1);
  access.SetDateProperty(14, Day(1975, 12, 24));
  EXPECT_EQ(CellOf(14), DateToShortText(Day(1975, 12, 24)));
  EXPECT_EQ(access.GetDateProperty(14), Day(1975, 12, 24));
  EXPECT_EQ(access.GetTextProperty(14), DateToShortText(Day(1975, 12, 24)));
  // A date of 0 stands for no date.
  access.SetDateProperty(14, 0);
  EXPECT_EQ(CellOf(14), "");
  // An empty cell does not bring back the stored birthday of 1980; only text that cannot be read
  // as a date does, as shown below.
  EXPECT_EQ(access.GetDateProperty(14), 0);  // no birthday
  EXPECT_EQ(access.GetTextProperty(14), "");
  EXPECT_TRUE(messages.texts.isEmpty());
  // The 31st of February does not exist.
  QString february = ShortDateFormat();
  february.replace(QStringLiteral("yyyy"), QStringLiteral("2001"));
  // The longer pattern goes first: replacing "M" first would turn "MM" into "22".
  february.replace(QStringLiteral("MM"), QStringLiteral("02")).replace(QStringLiteral("M"), QStringLiteral("2"));
  february.replace(QStringLiteral("dd"), QStringLiteral("31")).replace(QStringLiteral("d"), QStringLiteral("31"));
  Type(14, february);
  EXPECT_EQ(access.GetDateProperty(14), Day(1980, 6, 1));
  EXPECT_EQ(messages.texts, QStringList{"You have not specified a valid date for \"Birthday\""});

  access.SetDateProperty(35, 0);
  // In 35 a zero date is shown as a word instead of an empty cell, and the getter has to read that
  // word as 0.
  EXPECT_EQ(CellOf(35), "Disabled");
  EXPECT_EQ(access.GetDateProperty(35), 0);
  access.SetDateProperty(35, Day(2026, 1, 2));
  EXPECT_EQ(access.GetDateProperty(35), Day(2026, 1, 2));
  // Still the one message from the birthday, so "Disabled" was read without a complaint.
  EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(PanelAccessTest, IntegerPropertiesShowTheStarNameAndReadTheRecord) {
  context.Record.StarStatus = 2;
  context.Record.BounceCount = 7;
  const QString names[] = {"None", "Star", "Double Star", "Super Star"};
  // The loop ends with "Super Star" in the cell, yet the getter below returns the record's 2:
  // writing changes the cell, reading uses the record.
  for (int level = 0; level < 4; ++level) {
    access.SetIntProperty(36, level);
    EXPECT_EQ(CellOf(36), names[level]);
  }
  EXPECT_EQ(access.GetIntProperty(36), 2);
  access.SetIntProperty(40, 99);  // ignored
  // The 7 is the record's BounceCount.
  EXPECT_EQ(access.GetIntProperty(40), 7);
}

// The window layout: each property in its control of the frame.
class WindowAccessTest : public ::testing::Test {
protected:
  // No database callback is supplied, so these tests set properties directly and load no member.
  // The settings callback returns the fixture's own records by reference.
  void SetUp() override {
    frame = TfraMemberProperties::CreateMemberPropertiesFrame(nullptr, false, {},
                                                              {{}, [this]() -> TSettingsRecords& { return settings; }});
  }
  // The frame has no parent, so the fixture owns it. TearDown also runs when a test body stops at
  // a failed assertion.
  void TearDown() override { delete frame; }
  // Finds a control by its object name and type; null when no child matches both.
  template <class T>
  T* Control(const char* Name) {
    return frame->findChild<T*>(QString::fromLatin1(Name));
  }
  TSettingsRecords settings;
  TfraMemberProperties* frame = nullptr;
};

TEST_F(WindowAccessTest, TextPropertiesGoIntoTheirControls) {
  ASSERT_FALSE(frame->IsPanelMode());
  const struct {
    int N;
    const char* Control;
    QString Text;
  } cases[] = {
      {0, "edtEmail", "a@example.com"}, {1, "edtFullName", "Ann Example"}, {2, "cmbTitle", "Dr."},
      {6, "edtAddress", "1 High St\nFlat 2"}, {10, "cmbCountry", "Germany"}, {15, "cmbSex", "F"},
      {16, "cmbLanguage", "de"}, {17, "edtUserID", "UID7"}, {32, "memComments", "two\nlines"},
  };
  for (const auto& c : cases) {
    frame->SetTextProperty(c.N, c.Text);
    // Values return exactly as set: unlike in the panel, a lone line feed is not turned into CR
    // LF.
    EXPECT_EQ(frame->GetTextProperty(c.N), c.Text) << c.N;
    EXPECT_NE(frame->findChild<QWidget*>(QString::fromLatin1(c.Control)), nullptr) << c.Control;
  }
  // A gender that is no item selects none.
  frame->SetTextProperty(15, "X");
  EXPECT_EQ(frame->GetTextProperty(15), "");
  frame->SetTextProperty(41, "01/02/2024");
  EXPECT_EQ(Control<QLabel>("lblLastBounce")->text(), "(Last on 01/02/2024)");
  frame->SetTextProperty(41, "");
  // An empty date clears the whole label, including the brackets and the words around the date.
  EXPECT_EQ(Control<QLabel>("lblLastBounce")->text(), "");
  for (int n : {14, 19, 28, 35, 40, 42, 44}) EXPECT_THROW(frame->SetTextProperty(n, "x"), EError) << n;
  // These are accepted without an error, while those in the line before are rejected.
  for (int n : {23, 27, 29, 30, 33}) EXPECT_NO_THROW(frame->SetTextProperty(n, "ignored")) << n;
}

TEST_F(WindowAccessTest, MemberSentAndRemindersShareTheirLabelByTheSendingSetting) {
  // Member sending is off: the label shows the reminders.
  frame->SetTextProperty(26, "3, last today");
  // The write to 26 has no effect while member sending is off, which leaves the shared label to
  // property 34.
  EXPECT_EQ(frame->GetTextProperty(26), "");
  frame->SetTextProperty(34, "2, last yesterday");
  EXPECT_EQ(Control<QLabel>("lblUserSentCap")->text(), "Reminder Messages Sent:");
  EXPECT_EQ(Control<QLabel>("lblUserSent")->text(), "2, last yesterday");
  // The label and the getter differ on purpose here: the written text is only displayed, while
  // reading builds its answer from the record.
  EXPECT_EQ(frame->GetTextProperty(34), "None");  // from the record: no reminders
}

TEST_F(WindowAccessTest, BooleanDateAndIntegerPropertiesUseTheirControls) {
  for (int n : {28, 31, 37, 38}) {
    frame->SetBoolProperty(n, true);
    EXPECT_TRUE(frame->GetBoolProperty(n)) << n;
    frame->SetBoolProperty(n, false);
    EXPECT_FALSE(frame->GetBoolProperty(n)) << n;
  }
  // The administrator icon needs the remote administration setting.
  frame->SetBoolProperty(39, true);
  // The settings are untouched defaults, so the write does not stick.
  EXPECT_FALSE(frame->GetBoolProperty(39));
  frame->SetMode(memNew);
  EXPECT_TRUE(frame->GetBoolProperty(19));  // a new member is a new user

  frame->SetDateProperty(14, Day(1990, 2, 28));
  EXPECT_EQ(frame->GetDateProperty(14), Day(1990, 2, 28));
  EXPECT_EQ(frame->GetTextProperty(14), DateToShortText(Day(1990, 2, 28)));
  frame->SetDateProperty(14, 0);
  EXPECT_EQ(frame->GetDateProperty(14), 0);
  EXPECT_EQ(frame->GetTextProperty(14), "");
  frame->SetDateProperty(35, Day(2026, 1, 1));
  // The written date is not kept here, whereas the panel's cell returns it.
  EXPECT_EQ(frame->GetDateProperty(35), 0);

  // Writable in this layout, while the panel ignores the same write. Property 27 gives the same
  // count as text.
  frame->SetIntProperty(40, 6);
  EXPECT_EQ(frame->GetIntProperty(40), 6);
  EXPECT_EQ(frame->GetTextProperty(27), "6");
  // 6 is the first count that shows the image. isHidden() is used because the frame itself is not
  // shown, so isVisible() would be false for each control.
  EXPECT_FALSE(Control<QLabel>("imgUndeliverable")->isHidden());  // above 5
  frame->SetIntProperty(36, 2);
  // Level 2 shows its own image and leaves that of level 3 hidden.
  EXPECT_FALSE(Control<QLabel>("imgStar2")->isHidden());
  EXPECT_TRUE(Control<QLabel>("imgStar3")->isHidden());
}

}  // namespace
