/*
 * Checks how a folder task passes between the stored TRetrievalTask and the TFolderTaskForm being
 * edited, and what is checked before the form is accepted. FolderTaskFormOf and FolderTaskOf are
 * the two directions, and some tests use both to see which values are put right on the way. The
 * final checks learn about accounts and groups through the callbacks in TFolderTaskChecks, so a
 * test sets those answers itself. A MessageRecorder catches the message boxes.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/IniFile.h"
#include "foundation/tests/MessageRecorder.h"
#include "incoming/RetrievalTasks.h"
#include "incoming/setup/FolderTaskRules.h"
#include "testsupport/TempDir.h"

namespace {

// Path separates its levels with "//", while the display name and the FolderName key use a single
// backslash between them.
TOutlookFolder Folder(const char* Path) {
  TOutlookFolder f;
  f.Init(QString::fromUtf8(Path));
  return f;
}

// Sets the default group and the folder to process; everything else keeps the values of
// NewFolderTaskForm.
TFolderTaskForm ValidForm() {
  TFolderTaskForm f = NewFolderTaskForm(QStringLiteral("Main"));
  f.ProcessFolder = Folder("Personal Folders//Signups");
  return f;
}

}  // namespace

TEST(FolderTaskRules, StoredCodesOpenAsTheirActionAndUnknownOnesAsAdd) {
  // The first seven rows pair each known code with its place in the action list. The last three
  // codes belong to no action and open at index 0, like code 1.
  const struct { int code; int index; } cases[] = {{1, 0}, {-1, 1}, {9, 2}, {11, 3}, {69, 4}, {79, 5}, {77, 6},
                                                    {5, 0}, {0, 0}, {-999, 0}};
  for (const auto& c : cases) {
    TRetrievalTask t;
    t.Action = c.code;
    EXPECT_EQ(FolderTaskFormOf(t).ActionIndex, c.index) << c.code;
  }
}

TEST(FolderTaskRules, ControlsFollowTheAction) {
  // code, group, bounce type, address sources, web-form format, export settings
  const struct { int code; bool group, bounce, fields, webForm, csv; } cases[] = {
      {1, true, false, true, false, false},   {-1, true, false, true, false, false},
      {9, false, true, true, false, false},   {11, false, false, true, false, false},
      {69, true, false, false, false, false}, {79, false, false, false, true, false},
      {77, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderTaskUsesGroup(c.code), c.group) << c.code;
    EXPECT_EQ(FolderTaskUsesBounceType(c.code), c.bounce) << c.code;
    EXPECT_EQ(FolderTaskUsesRetrievalFields(c.code), c.fields) << c.code;
    EXPECT_EQ(FolderTaskUsesWebFormFormat(c.code), c.webForm) << c.code;
    EXPECT_EQ(FolderTaskUsesExportSettings(c.code), c.csv) << c.code;
  }
}

TEST(FolderTaskRules, GroupRulesOfAddRemoveAndForward) {
  // Add needs one real group, so an empty text and both spellings of all groups give way to the
  // default "Main". Remove and forward read an empty text as all groups, and forward also takes an
  // address. Code 9 uses no group and gets no default.
  const struct { int code; const char* group; const char* expected; } cases[] = {
      {1, "", "Main"},         {1, "ALL GROUPS", "Main"}, {1, "all_groups", "Main"}, {1, "News", "News"},
      {-1, "", "ALL GROUPS"},  {-1, "News", "News"},      {69, "", "ALL GROUPS"},    {69, "a@b.org", "a@b.org"},
      {9, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderTaskGroup(c.code, c.group, "Main"), c.expected) << c.code << c.group;
  EXPECT_FALSE(FolderTaskAllowsAllGroups(1));
  EXPECT_TRUE(FolderTaskAllowsAllGroups(-1));
}

TEST(FolderTaskRules, DisplayNameIsTheActionAndTheFolder) {
  // The first argument is the list index. Without a folder the comma is left out too, and an index
  // outside the list gives the general text.
  EXPECT_EQ(FolderTaskDisplayName(0, Folder("Personal Folders//Signups")),
            "Add members found in folder, Personal Folders\\Signups");
  EXPECT_EQ(FolderTaskDisplayName(6, TOutlookFolder()), "Export messages found in folder");
  EXPECT_EQ(FolderTaskDisplayName(-1, Folder("Inbox")), "Task for group");
  // The name of the stored task follows the action index and the folder at the time of conversion.
  TFolderTaskForm f = ValidForm();
  f.ActionIndex = 4;
  EXPECT_EQ(FolderTaskOf(f).DisplayName, "Forward messages found in folder, Personal Folders\\Signups");
}

TEST(FolderTaskRules, MissingRetrievalFieldsOpenAsSenderAndRecipients) {
  // None of these has the four digits of a complete choice, so each opens as "1100". For "101"
  // this shows that the digits present are not used, as they would tick the first and third boxes.
  for (const char* stored : {"", "11", "101"}) {
    TRetrievalTask t;
    t.SelectedRetrievalFields = stored;
    const TFolderTaskForm f = FolderTaskFormOf(t);
    EXPECT_TRUE(f.Choices[0] && f.Choices[1] && !f.Choices[2] && !f.Choices[3]) << stored;
    EXPECT_EQ(FolderTaskOf(f).SelectedRetrievalFields, "1100");
  }
  // A complete choice is kept even when sender and recipients are both off.
  TRetrievalTask t;
  t.SelectedRetrievalFields = "0011";
  EXPECT_EQ(FolderTaskOf(FolderTaskFormOf(t)).SelectedRetrievalFields, "0011");
}

TEST(FolderTaskRules, AfterProcessingIsStoredAsMoveOnlyWithAFolder) {
  TRetrievalTask stored;
  stored.AfterMessageProcessing = ampMove;  // without a move folder
  TFolderTaskForm f = FolderTaskFormOf(stored);
  // The form goes on showing Move without a folder; only the conversion back turns it into
  // ampNothing. Once a folder is set, the same form is stored as ampMove.
  EXPECT_EQ(f.After, TFolderTaskAfter::Move);
  EXPECT_EQ(FolderTaskOf(f).AfterMessageProcessing, ampNothing);
  f.MoveFolder = Folder("Archive//Old");
  EXPECT_EQ(FolderTaskOf(f).AfterMessageProcessing, ampMove);
  f.After = TFolderTaskAfter::Delete;
  EXPECT_EQ(FolderTaskOf(f).AfterMessageProcessing, ampDelete);
}

TEST(FolderTaskRules, TaskRoundTripsThroughTheFile) {
  qvt::test::TempDir dir;
  const QString file = QString::fromStdString(dir.file("RetrievalTasks.ddt"));
  TFolderTaskForm f = ValidForm();
  f.Active = true;
  f.ActionIndex = 6;
  f.ExportFileName = "/tmp/out.csv";
  f.WebFormFieldDelimiter = ":";
  f.After = TFolderTaskAfter::Move;
  f.MoveFolder = Folder("Archive//Old");
  {
    // Written and saved in a scope of its own, so the reading below starts from the file and not
    // from this object.
    TMemIniFile ini(file);
    WriteRetrievalTask(ini, "Task_1", FolderTaskOf(f));
    ini.UpdateFile();
  }
  TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Task_1", "DisplayImage", ""), "114");
  EXPECT_EQ(ini.ReadString("Task_1", "FolderName", ""), "Personal Folders\\Signups");
  const TRetrievalTask t = ReadRetrievalTask(ini, "Task_1");
  EXPECT_TRUE(t.Active);
  EXPECT_EQ(t.Action, 77);
  EXPECT_EQ(t.ExportFileName, "/tmp/out.csv");
  EXPECT_EQ(t.WebFormFieldDelimiter, ":");
  EXPECT_EQ(t.AfterMessageProcessing, ampMove);
  // The move folder comes back with "//" between its levels, unlike the FolderName value above.
  EXPECT_EQ(StrToOutlookFolder(t.MoveProcessed).Path, "Archive//Old");
  EXPECT_EQ(t.DisplayName, "Export messages found in folder, Personal Folders\\Signups");
}

TEST(FolderTaskRules, OkChecksRunInOrderAndStopAtTheFirstFailure) {
  // Every check that can fail is set to fail; clearing them one at a time
  // from the first shows the order.
  struct TState {
    // Each flag stands for one failing condition, except folder, which fails while it is false.
    bool folder = false, listSame = true, memberSame = true, moveSame = true, groupMissing = true,
         noExport = true, noMove = true;
  };
  // Builds the form and the callbacks anew from the flags, so nothing but the flags carries over
  // from one run to the next.
  const auto run = [](const TState& S, QStringList* Texts) {
    TFolderTaskForm f = NewFolderTaskForm("Main");
    if (S.folder) f.ProcessFolder = Folder("Personal Folders//Signups");
    f.After = TFolderTaskAfter::Move;
    // While moveSame is set, the target equals the folder to process. After that the target stays
    // empty until noMove is cleared as well.
    f.MoveFolder = S.moveSame ? f.ProcessFolder : TOutlookFolder();
    if (!S.noMove && !S.moveSame) f.MoveFolder = Folder("Archive//Old");
    // Chooses the action that the pending check needs: add while the group is missing, then export
    // while the file name is missing, and remove once both are settled.
    f.ActionIndex = S.groupMissing ? 0 : (S.noExport ? 6 : 1);
    if (!S.noExport) f.ExportFileName = "/tmp/x.csv";
    TFolderTaskChecks c;
    c.ListAccountReads = [&](const TOutlookFolder&) { return S.listSame; };
    c.MemberAccountReads = [&](const TOutlookFolder&) { return S.memberSame; };
    c.GroupsExist = [&](QString&) { return !S.groupMissing; };
    // No makes the two account questions stop the check; the next test shows that Yes goes past
    // them.
    MessageRecorder boxes(TMessageAnswer::No);
    const TFolderTaskCheck r = CheckFolderTaskForm(f, c, nullptr);
    // Replaced on each run, so value(0) is the first box of the latest run.
    if (Texts) *Texts = boxes.texts;
    return r;
  };
  // From here on each step clears one flag, and the result must move on to the next failure in
  // line.
  TState s;
  QStringList texts;
  EXPECT_EQ(run(s, &texts), TFolderTaskCheck::NoProcessFolder);
  s.folder = true;
  EXPECT_EQ(run(s, &texts), TFolderTaskCheck::ListAccountFolder);
  EXPECT_TRUE(texts.value(0).contains("checking of mailing list messages"));
  s.listSame = false;
  EXPECT_EQ(run(s, &texts), TFolderTaskCheck::MemberAccountFolder);
  EXPECT_TRUE(texts.value(0).contains("messages sent by members"));
  s.memberSame = false;
  EXPECT_EQ(run(s, &texts), TFolderTaskCheck::MoveToSameFolder);
  s.moveSame = false;
  EXPECT_EQ(run(s, &texts), TFolderTaskCheck::UnknownGroup);
  s.groupMissing = false;
  EXPECT_EQ(run(s, &texts), TFolderTaskCheck::NoExportFile);
  EXPECT_EQ(texts.value(0), "You have not specifed an export filename.");
  s.noExport = false;
  EXPECT_EQ(run(s, &texts), TFolderTaskCheck::NoMoveFolder);
  EXPECT_EQ(texts.value(0), "You have not specified a folder to move processed messages to");
  s.noMove = false;
  EXPECT_EQ(run(s, &texts), TFolderTaskCheck::Passed);
  EXPECT_TRUE(texts.isEmpty());
}

TEST(FolderTaskRules, AYesToTheFolderQuestionsGoesOn) {
  TFolderTaskForm f = ValidForm();
  TFolderTaskChecks c;
  c.ListAccountReads = [](const TOutlookFolder&) { return true; };
  c.MemberAccountReads = [](const TOutlookFolder&) { return true; };
  c.GroupsExist = [](QString&) { return true; };
  MessageRecorder boxes(TMessageAnswer::Yes);
  EXPECT_EQ(CheckFolderTaskForm(f, c, nullptr), TFolderTaskCheck::Passed);
  // One question for each of the two account callbacks that return true.
  EXPECT_EQ(boxes.texts.size(), 2);
}
