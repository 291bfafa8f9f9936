/*
 * Runs two processes against one member database and checks what happens when one deletes or edits
 * a member that the other has locked, changed or deleted. SetUp stores the member, the copies find
 * it by address, and pipes put their steps in a fixed order, so no test depends on timing. Each
 * copy reports through its exit code, which the parent compares after waiting for it. Where the
 * stored result matters, a further process started afterwards reads the database afresh.
 */
#include <QStringList>

#include <functional>

#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/DataModuleEvents.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/FreshHomeFixture.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"

namespace {

using qvt::test::FreshHomeTest;
using qvt::test::Spawn;
using qvt::test::TPipe;
using qvt::test::WaitFor;

const QString kAddress = QStringLiteral("conflict@example.com");
// Exit codes of the copies.
constexpr int kAsExpected = 0, kNotFound = 10, kQuestions = 11, kOutcome = 12;

// Two copies of the program on one database folder: each copy is a process
// of its own with its own data module (every engine file is opened in the
// children only).
class RecordConflictTest : public FreshHomeTest {
protected:
  void SetUp() override {
    FreshHomeTest::SetUp();
    // Even the first row is written in a child, which has ended before a test starts its copies. A
    // database that does not open gives exit code 1 and stops the test here.
    ASSERT_EQ(WaitFor(Spawn([&] {
                TdmML dm;
                if (!Open(dm)) return 1;
                TLORNEXTable& m = *dm.tblMain;
                m.Append();
                m.FieldByName("Email")->SetAsString(kAddress);
                m.FieldByName("FirstName")->SetAsString("Old");
                m.FieldByName("GroupMembership")->SetAsInteger(0);
                m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
                m.Post();
                return 0;
              })),
              0);
  }
  QString ListFolder() const { return Folder("shared"); }
  bool Open(TdmML& dm) {
    // Every copy makes this same call, also on the folder that SetUp has already filled; the
    // member stored there is still found afterwards.
    dm.OpenDatabase(ListFolder(), true, TdmML::cmCreate, false, QString(), QString());
    return dm.DatabaseOpen;
  }
  static bool LocateMember(TdmML& dm) { return LocateMemberByEmail(dm, TSmtpAddress{"", kAddress}, 0, true); }
  // Whether the member row is there, seen by a copy started afterwards.
  bool MemberRowExists() {
    return WaitFor(Spawn([&] {
             TdmML dm;
             if (!Open(dm)) return 2;
             return LocateMember(dm) ? 0 : 1;
           })) == 0;
  }
  // One copy holds the member in edit (its record lock) until released.
  pid_t HoldMemberLocked(TPipe& locked, TPipe& release) {
    // The caller waits on locked before it starts the other copy, otherwise that copy could reach
    // the row first. The lock then stays until a byte arrives on release. Signal sends 'x' unless
    // told otherwise, so exit code 0 means an ordinary release and 2 anything else.
    return Spawn([&] {
      TdmML dm;
      if (!Open(dm) || !LocateMember(dm)) return 1;
      dm.tblMain->Edit();
      locked.Signal();
      const char order = release.Wait();
      dm.tblMain->Cancel();
      // Sent only after Cancel, so whoever waits on released finds the record free.
      released.Signal();
      return order == 'x' ? 0 : 2;
    });
  }
  TPipe released;  // the holder let go of the member
  // A copy that opens the database, finds the member and runs body; its
  // message boxes are answered with answer and collected.
  pid_t RunCopy(TMessageAnswer answer, const std::function<int(TdmML&, QStringList&)>& body) {
    return Spawn([&, answer] {
      TdmML dm;
      if (!Open(dm) || !LocateMember(dm)) return kNotFound;
      QStringList boxes;
      // Installed after the open and the search, so boxes holds only the messages that body itself
      // causes.
      SetUserMessageHook([&](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
        boxes << text;
        return answer;
      });
      try {
        return body(dm, boxes);
      } catch (const std::exception& e) {
        // A test failure recorded in a child does not reach the parent's results. The text is
        // printed for the reader, and the exit code 98 is what fails the test.
        ADD_FAILURE() << "copy raised: " << e.what() << " after " << boxes.join('|').toStdString();
        return 98;
      }
    });
  }
};


TEST_F(RecordConflictTest, DeletingAMemberLockedByTheOtherCopyAsksAndYesDeletesOnceTheLockIsGone) {
  TPipe locked, release;
  const pid_t holder = HoldMemberLocked(locked, release);
  ASSERT_EQ(locked.Wait(), 'x');
  // Uses Spawn and not RunCopy, because the hook must do more than answer: it has the lock
  // released while the question is still open.
  const pid_t deleter = Spawn([&] {
    TdmML dm;
    if (!Open(dm) || !LocateMember(dm)) return kNotFound;
    QStringList questions;
    SetUserMessageHook([&](TMessageKind kind, const QString& text, TMessageButtons buttons, QWidget*) {
      questions << text;
      if (kind != TMessageKind::Question || buttons != TMessageButtons::YesNo) return TMessageAnswer::OK;
      // The user has the other copy let go of the member first.
      release.Signal();
      // Without this wait the retry could meet the lock again and ask a second time, and the
      // comparison with exactly one question would fail.
      released.Wait();
      return TMessageAnswer::Yes;
    });
    dm.tblMain->Delete();
    if (questions != QStringList{"The record you are trying to edit is currently locked.  Do you want to try "
                                 "deleting this record again?"})
      return kQuestions;
    return LocateMember(dm) ? kOutcome : kAsExpected;
  });
  EXPECT_EQ(WaitFor(deleter), kAsExpected);
  release.Signal('q');  // ends the holder when the question never came
  // The holder's exit code is not checked, as it depends on which of the two signals it read.
  WaitFor(holder);
  EXPECT_FALSE(MemberRowExists());
}

TEST_F(RecordConflictTest, NoToTheLockedQuestionDeletesNothingAndAsksAgainAtTheNextAttempt) {
  TPipe locked, release;
  const pid_t holder = HoldMemberLocked(locked, release);
  ASSERT_EQ(locked.Wait(), 'x');
  const pid_t deleter = RunCopy(TMessageAnswer::No, [&](TdmML& dm, QStringList& boxes) {
    // Each attempt must ask and then end in EAbort. Two boxes after two attempts show that the
    // first No is not remembered for the second.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        dm.tblMain->Delete();
        return kOutcome;
      } catch (const EAbort&) {
      }
    }
    if (boxes.size() != 2) return kQuestions;
    // After the refusals the row must still be found and the table must be back in browse state,
    // not left in the middle of an operation.
    return LocateMember(dm) && dm.tblMain->State() == dsBrowse ? kAsExpected : kOutcome;
  });
  EXPECT_EQ(WaitFor(deleter), kAsExpected);
  // Released only after the deleter has ended, so the lock covers both attempts.
  release.Signal();
  EXPECT_EQ(WaitFor(holder), 0);
  EXPECT_TRUE(MemberRowExists());
}

TEST_F(RecordConflictTest, WithoutAUserToAskTheLockedDeleteIsAbortedAtOnce) {
  TPipe locked, release;
  const pid_t holder = HoldMemberLocked(locked, release);
  ASSERT_EQ(locked.Wait(), 'x');
  const pid_t deleter = RunCopy(TMessageAnswer::Yes, [&](TdmML& dm, QStringList&) {
    // Takes out the hook that RunCopy installed, so its Yes is never given. Delete must end in
    // EAbort by itself, with the member still there.
    SetUserMessageHook({});  // the built-in routine: no desktop, the cautious answer
    try {
      dm.tblMain->Delete();
    } catch (const EAbort&) {
      return LocateMember(dm) ? kAsExpected : kOutcome;
    }
    return kOutcome;
  });
  EXPECT_EQ(WaitFor(deleter), kAsExpected);
  release.Signal();
  EXPECT_EQ(WaitFor(holder), 0);
  EXPECT_TRUE(MemberRowExists());
}

TEST_F(RecordConflictTest, AnEditOfARowTheOtherCopyChangedIsRetriedAndKeepsBothChanges) {
  TPipe read, changed;
  const pid_t changer = RunCopy(TMessageAnswer::No, [&](TdmML& dm, QStringList&) {
    // Exit code 20 means that the other copy ended or failed before its signal, which keeps a
    // broken sequence apart from a wrong result.
    if (read.Wait() != 'x') return 20;
    dm.tblMain->Edit();
    dm.tblMain->FieldByName("FirstName")->SetAsString("Ann");
    dm.tblMain->Post();
    changed.Signal();
    return kAsExpected;
  });
  const pid_t editor = RunCopy(TMessageAnswer::No, [&](TdmML& dm, QStringList& boxes) {
    // RunCopy has already located the member, so this copy stands on the row with FirstName "Old"
    // before the changer is allowed to start.
    read.Signal();
    if (changed.Wait() != 'x') return 20;
    dm.tblMain->Edit();
    // Edit has to bring in the changed row before anything is set. With the old values still in
    // the buffer, the Post could put "Old" back over "Ann".
    if (dm.tblMain->FieldByName("FirstName")->AsString() != "Ann") return 21;
    dm.tblMain->FieldByName("LastName")->SetAsString("Lee");
    dm.tblMain->Post();
    // The conflict is settled without a word to the user: any box counts as a failure.
    return boxes.isEmpty() ? kAsExpected : kQuestions;
  });
  EXPECT_EQ(WaitFor(changer), kAsExpected);
  EXPECT_EQ(WaitFor(editor), kAsExpected);
  // A copy started afterwards reads both changes.
  EXPECT_EQ(WaitFor(RunCopy(TMessageAnswer::No,
                            [](TdmML& dm, QStringList&) {
                              return dm.tblMain->FieldByName("FirstName")->AsString() == "Ann" &&
                                             dm.tblMain->FieldByName("LastName")->AsString() == "Lee"
                                         ? kAsExpected
                                         : kOutcome;
                            })),
            kAsExpected);
}

TEST_F(RecordConflictTest, AnEditOfARowTheOtherCopyDeletedIsReportedAndWritesNothing) {
  TPipe read, deleted;
  const pid_t remover = RunCopy(TMessageAnswer::No, [&](TdmML& dm, QStringList&) {
    if (read.Wait() != 'x') return 20;
    dm.tblMain->Delete();
    deleted.Signal();
    return kAsExpected;
  });
  // The answer is OK because the expected box only reports the deletion and leaves nothing to
  // choose.
  const pid_t editor = RunCopy(TMessageAnswer::OK, [&](TdmML& dm, QStringList& boxes) {
    read.Signal();
    if (deleted.Wait() != 'x') return 20;
    try {
      dm.tblMain->Edit();
      return kOutcome;
    } catch (const EAbort&) {
    }
    if (boxes != QStringList{"The record you are trying to edit has been deleted by another user."}) {
      ADD_FAILURE() << boxes.join('|').toStdString();
      return kQuestions;
    }
    // The state is read before LocateMember moves the table, so it is the state that the failed
    // Edit left behind.
    return dm.tblMain->State() == dsBrowse && !LocateMember(dm) ? kAsExpected : kOutcome;
  });
  EXPECT_EQ(WaitFor(remover), kAsExpected);
  EXPECT_EQ(WaitFor(editor), kAsExpected);
  EXPECT_FALSE(MemberRowExists());
}

}  // namespace
