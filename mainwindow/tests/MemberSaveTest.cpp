/*
 * Runs the save class behind the member editor straight against the test database, with the user's
 * answers supplied by callbacks instead of dialogs. Edit or New builds a TSaveRun, a test changes
 * its values, settings or answers, and Run performs one save and leaves the outcome in the same
 * object. The tables are then read back and compared with literal rows or with a snapshot taken
 * before the save. The row texts are sorted, so expected lists must be given in text order.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "foundation/tests/MessageRecorder.h"
#include "foundation/NameRoutines.h"
#include "mainwindow/MemberSave.h"
#include "mainwindow/tests/MemberSaveFixture.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberLookups.h"

namespace {

// Answers the duplicate question can return. The default Choice of 0 is none of them and stands
// for a cancelled dialog, on which the save returns false.
constexpr int kReplace = 10001, kMerge = 10002, kDuplicate = 10003;

// One save of the plain save class, with the user's answers set.
struct TSaveRun {
  TMemberSaveValues Values;
  TMemberSaveState State;
  TMemberSaveSettings Settings;
  // Questions are answered No unless a test sets this. The texts are kept in Questions, so a test
  // can also prove that nothing was asked.
  bool AnswerYes = false;
  int Choice = 0;
  QStringList Questions;
  int DuplicateAsks = 0;
  bool GroupsShown = false;
  std::optional<bool> Ack;

  // Wires the callbacks to this object and saves once. The callbacks capture this, so they are
  // made here rather than when the run is built: Edit and New return the run by value before it is
  // used. State is read back by the tests afterwards, since the save puts the new member's ID and
  // mode there.
  bool Run(TdmML& DM) {
    TMemberSaveServices services;
    services.Ask = [this](const QString& Text) {
      Questions << Text;
      return AnswerYes;
    };
    services.ConfirmDuplicate = [this](bool, const QString&) {
      ++DuplicateAsks;
      return Choice;
    };
    services.ShowGroupsPage = [this] { GroupsShown = true; };
    TMemberSave save(DM, Values, State, Settings, services);
    const bool result = save.Save();
    Ack = save.AckManualEntries();
    return result;
  }
};

class MemberSaveRules : public MemberSaveTest {
protected:
  // The order matters: StartProgramWindow opens the database, and both the lookup of the example
  // member and the creation of groups work on that open database.
  void SetUp() override {
    MemberSaveTest::SetUp();
    StartProgramWindow();
    // The database's example member is no part of these cases.
    SkipExampleMember();
    group = AddGroup("Alpha");
    other = AddGroup("Beta");
  }
  // An edit of the stored member, as the frame loads it.
  TSaveRun Edit(int Member) {
    // Locating also moves tblMain to the member, and the field reads below take whatever record
    // the table stands on. A function that returns a value cannot use ASSERT, hence EXPECT.
    EXPECT_TRUE(LocateMemberID(DB(), Member, true));
    TLORNEXTable& m = *DB().tblMain;
    TSaveRun run;
    run.State.Mode = memEdit;
    run.State.MemberID = Member;
    // The address is kept twice, as loaded and as entered. They differ only when a test changes
    // Values.Email afterwards, which makes the save a change of address.
    run.State.LoadedEmail = m.FieldByName("Email")->AsString();
    run.Values.Email = run.State.LoadedEmail;
    run.Values.FullName = m.FieldByName("FullName")->AsString();
    run.Values.FirstName = m.FieldByName("FirstName")->AsString();
    run.Values.LastName = m.FieldByName("LastName")->AsString();
    run.Values.City = m.FieldByName("City")->AsString();
    run.Values.Country = m.FieldByName("Country")->AsString();
    return run;
  }
  // A new member in the given groups.
  TSaveRun New(const QString& Email, QList<int> Groups) {
    TSaveRun run;
    run.State.Mode = memNew;
    run.Values.Email = Email;
    // State 2 means that CheckedGroups holds the user's choice. With no groups the state stays 0,
    // as if the groups had not been touched.
    run.State.GroupsState = Groups.isEmpty() ? 0 : 2;
    run.State.CheckedGroups = Groups;
    return run;
  }
  int IDOf(const QString& Email) {
    return LocateMemberByEmail(DB(), TSmtpAddress{QString(), Email}, 0, true)
               ? DB().tblMain->FieldByName("Index")->AsInteger()
               : -1;
  }
  QString FieldOf(int Member, const char* Field) {
    // A missing member reads as "<gone>" and not as an empty text, so a deleted record cannot be
    // mistaken for one with an empty field.
    return LocateMemberID(DB(), Member, true) ? DB().tblMain->FieldByName(Field)->AsString() : QStringLiteral("<gone>");
  }

  int group = 0, other = 0;
};

TEST_F(MemberSaveRules, NamesFollowEachOtherWithoutAQuestionWhenTheStoredOnesAreEmpty) {
  const int a = AddMember("ann@example.com");
  const int b = AddMember("bob@example.com", [](TLORNEXTable& m) {
    m.FieldByName("FirstName")->SetAsString("Bob");
    m.FieldByName("LastName")->SetAsString("Smith");
  });
  const int c = AddMember("cat@example.com", [](TLORNEXTable& m) {
    m.FieldByName("FullName")->SetAsString("Cat Jones");
    m.FieldByName("FirstName")->SetAsString("Cat");
    m.FieldByName("LastName")->SetAsString("Jones");
  });
  // Only the full name, stored first and last names empty.
  TSaveRun ann = Edit(a);
  ann.Values.FullName = "Ann Marie Example";
  ASSERT_TRUE(ann.Run(DB()));
  EXPECT_TRUE(ann.Questions.isEmpty());
  // The expected first name comes from the program's own name routine, so the test holds whatever
  // that routine does with the middle name "Marie".
  EXPECT_EQ(FieldOf(a, "FirstName"), ExtractFirstName("Ann Marie Example", true));
  EXPECT_EQ(FieldOf(a, "LastName"), "Example");
  // Only the first name, stored full name empty.
  TSaveRun bob = Edit(b);
  bob.Values.FirstName = "Robert";
  ASSERT_TRUE(bob.Run(DB()));
  EXPECT_TRUE(bob.Questions.isEmpty());
  // The new first name is joined to the last name already stored: "Robert" and "Smith" give
  // "Robert Smith".
  EXPECT_EQ(FieldOf(b, "FullName"), "Robert Smith");
  // All three stored: the question, answered No, keeps the parts.
  TSaveRun cat = Edit(c);
  cat.Values.FullName = "Catherine Jones";
  ASSERT_TRUE(cat.Run(DB()));
  // AnswerYes is still false, so the question is answered No: the full name is stored as typed
  // while the first name stays "Cat".
  EXPECT_EQ(cat.Questions, QStringList{"You have changed the full name of this member. Do you also want to update the "
                                       "first and last name fields?"});
  EXPECT_EQ(FieldOf(c, "FullName"), "Catherine Jones");
  EXPECT_EQ(FieldOf(c, "FirstName"), "Cat");
}

TEST_F(MemberSaveRules, AMemberWithoutAGroupIsRefusedWithTheMessageOfItsKind) {
  const int a = AddMember("ann@example.com");
  Join(a, group);
  const QStringList before = Snapshot();
  MessageRecorder messages;
  TSaveRun fresh = New("new@example.com", {});
  EXPECT_FALSE(fresh.Run(DB()));
  EXPECT_TRUE(fresh.GroupsShown);
  TSaveRun ann = Edit(a);
  // State 2 with an empty list is a choice of no groups at all. Left at its default the state
  // would not express that the user had unchecked anything.
  ann.State.GroupsState = 2;  // every group unchecked
  EXPECT_FALSE(ann.Run(DB()));
  EXPECT_EQ(messages.texts,
            (QStringList{"You have not specified any groups for this member.",
                         "You have not specified any groups for this member. Click \"Delete\" if you wish to "
                         "completely remove this user from your mailing list."}));
  // Both refusals come before anything is written, so members, links, history and custom values
  // are all as they were.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MemberSaveRules, TheAddressIsCheckedOnlyWhenOnlyEmailEntriesAreInserted) {
  MessageRecorder messages;
  TSaveRun strict = New("", {group});
  EXPECT_FALSE(strict.Run(DB()));
  EXPECT_EQ(messages.texts, QStringList{"You have not specified an e-mail address."});
  // Cleared so that the check after the second save speaks of that save alone.
  messages.texts.clear();
  TSaveRun loose = New("", {group});
  loose.Values.FullName = "Postal Only";
  loose.Settings.OnlyInsertEmailEntries = false;
  ASSERT_TRUE(loose.Run(DB()));
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
  // The save puts the ID of the inserted record into the state, and the mode turns from new to
  // edit with it, so the same state now describes a stored member.
  const int id = loose.State.MemberID;
  ASSERT_GT(id, 0);
  EXPECT_EQ(FieldOf(id, "FullName"), "Postal Only");
  EXPECT_EQ(FieldOf(id, "Email"), "");
  EXPECT_EQ(Links(), QStringList{QStringLiteral("%1|%2").arg(id).arg(group)});
  EXPECT_EQ(loose.State.Mode, memEdit);
}

TEST_F(MemberSaveRules, MergingIntoAnotherAddressKeepsTheEditedMemberAndRemovesTheOther) {
  const int a = AddMember("ann@example.com", [](TLORNEXTable& m) { m.FieldByName("FullName")->SetAsString("Ann"); });
  const int b = AddMember("bob@example.com", [](TLORNEXTable& m) { m.FieldByName("City")->SetAsString("Leeds"); });
  Join(a, group);
  Join(b, other);
  AddHistory(b, "bob@example.com", 7001, "bob's own");
  // The custom value is written for the member tblMain stands on, so Bob has to be located first.
  ASSERT_TRUE(LocateMemberID(DB(), b, true));
  SetCurrentMemberCustomField(DB(), "Town", "Springfield");
  TSaveRun ann = Edit(a);
  ann.Values.Email = "bob@example.com";
  ann.Choice = kMerge;
  ASSERT_TRUE(ann.Run(DB()));
  EXPECT_EQ(ann.DuplicateAsks, 1);
  EXPECT_EQ(IDOf("bob@example.com"), a);
  EXPECT_EQ(FieldOf(b, "Email"), "<gone>");
  EXPECT_EQ(FieldOf(a, "City"), "Leeds");  // an empty field took the other's value
  EXPECT_EQ(HistoryCount(a, 7001), 1);     // moved
  EXPECT_EQ(HistoryCount(b, 7001), 0);
  EXPECT_EQ(HistoryCount(a, 1010), 1);
  EXPECT_EQ(HistoryCount(a, 1003), 1);
  // Ann keeps her own group and gains Bob's. The order is that of the sorted texts, which works
  // because the ID of the first group also sorts before that of the second.
  EXPECT_EQ(Links(), (QStringList{QStringLiteral("%1|%2").arg(a).arg(group), QStringLiteral("%1|%2").arg(a).arg(other)}));
  const int town = GetCustomFieldID(DB(), "Town", false, false, false);
  EXPECT_EQ(CustomValues(), QStringList{QStringLiteral("%1|%2|Springfield").arg(a).arg(town)});
}

TEST_F(MemberSaveRules, ReplacingReusesTheOtherRecordAndDetachesItsHistory) {
  const int b = AddMember("bob@example.com", [](TLORNEXTable& m) { m.FieldByName("FullName")->SetAsString("Old Bob"); });
  Join(b, other);
  AddHistory(b, "bob@example.com", 7001, "old");
  TSaveRun fresh = New("bob@example.com", {group});
  fresh.Values.FullName = "New Bob";
  fresh.Choice = kReplace;
  // Only Bob is counted, as the example member is left out. The number must stay the same because
  // his record is overwritten and none is added.
  const int before = int(Members().size());
  ASSERT_TRUE(fresh.Run(DB()));
  EXPECT_EQ(int(Members().size()), before);
  EXPECT_EQ(fresh.State.MemberID, b);
  EXPECT_EQ(FieldOf(b, "FullName"), "New Bob");
  EXPECT_EQ(HistoryCount(b, 7001), 0);
  // The old history row is not deleted: it stays in the table under member 0 and so no longer
  // belongs to the reused record.
  EXPECT_EQ(HistoryCount(0, 7001), 1);
  EXPECT_EQ(Links(), QStringList{QStringLiteral("%1|%2").arg(b).arg(group)});
}

TEST_F(MemberSaveRules, ADuplicateIsAddedBesideTheOtherWhenChosen) {
  const int b = AddMember("bob@example.com", [](TLORNEXTable& m) { m.FieldByName("FullName")->SetAsString("Bob"); });
  Join(b, other);
  const QStringList bob = Members();
  TSaveRun fresh = New("bob@example.com", {group});
  fresh.Values.FullName = "Second Bob";
  fresh.Settings.AllowDuplicateEmailAddresses = true;
  fresh.Choice = kDuplicate;
  ASSERT_TRUE(fresh.Run(DB()));
  const int id = fresh.State.MemberID;
  EXPECT_NE(id, b);
  EXPECT_EQ(FieldOf(id, "Email"), "bob@example.com");
  EXPECT_EQ(Members().filter("bob@example.com").size(), 2);
  // The row text holds the ID, address and names, so finding it again shows that none of these
  // changed in the first record.
  EXPECT_TRUE(Members().contains(bob.filter("bob@").first()));  // the first unchanged
  EXPECT_EQ(Links(), (QStringList{QStringLiteral("%1|%2").arg(b).arg(other), QStringLiteral("%1|%2").arg(id).arg(group)}));
  // Cancelling the dialog writes nothing.
  const QStringList now = Snapshot();
  // Choice is left at 0, the cancelled dialog.
  TSaveRun cancelled = New("bob@example.com", {group});
  EXPECT_FALSE(cancelled.Run(DB()));
  EXPECT_EQ(Snapshot(), now);
}

TEST_F(MemberSaveRules, AnUnchangedMemberSavesWithoutAddressHistory) {
  const int a = AddMember("ann@example.com", [](TLORNEXTable& m) { m.FieldByName("City")->SetAsString("York"); });
  Join(a, group);
  TSaveRun ann = Edit(a);
  ASSERT_TRUE(ann.Run(DB()));
  // The first save changes nothing and adds neither code. Changing only the city then adds one row
  // of 1002, while 1003 is seen in the merge test, where the address changes.
  EXPECT_EQ(HistoryCount(a, 1002), 0);
  EXPECT_EQ(HistoryCount(a, 1003), 0);
  TSaveRun moved = Edit(a);
  moved.Values.City = "Leeds";
  ASSERT_TRUE(moved.Run(DB()));
  EXPECT_EQ(HistoryCount(a, 1002), 1);
  EXPECT_EQ(Links(), QStringList{QStringLiteral("%1|%2").arg(a).arg(group)});
}

TEST_F(MemberSaveRules, AFailedCustomValueWriteLeavesEveryTableAsItWas) {
  const int a = AddMember("ann@example.com");
  Join(a, group);
  ASSERT_TRUE(LocateMemberID(DB(), a, true));
  SetCurrentMemberCustomField(DB(), "Town", "Springfield");
  const QStringList before = Snapshot();
  // The edit touches the member record, the groups and a custom value together, so a save that
  // stopped halfway would show up in at least one of the compared tables.
  TSaveRun ann = Edit(a);
  ann.Values.Email = "ann@example.org";
  ann.Values.FullName = "Ann Changed";
  ann.State.GroupsState = 2;
  ann.State.CheckedGroups = {other};
  ann.State.CustomFieldsModified = true;
  ann.State.CustomNames = {"Town"};
  ann.State.CustomValues = {"Shelbyville"};
  ann.Settings.OnlyInsertEmailEntries = false;
  // The value table cannot be written.
  DB().tblAssignedCustomFields->Close();
  MessageRecorder messages;
  EXPECT_FALSE(ann.Run(DB()));
  EXPECT_FALSE(messages.texts.filter(QRegularExpression("^Error saving database changes: ")).isEmpty())
      << messages.texts.join("\n").toStdString();
  EXPECT_EQ(ann.State.Mode, memEdit);
  // The mark survives the failure, so the values still count as not saved.
  EXPECT_TRUE(ann.State.CustomFieldsModified);
  // Taking the snapshot opens the closed value table again, since Rows opens a table that is not
  // active.
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
