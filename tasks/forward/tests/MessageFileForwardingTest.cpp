/*
 * Writes files of several kinds into a send folder and forwards each by its path. The table of
 * cases says whether a file must be queued and, if so, with which subject, groups, sender and
 * attachments. A refused file must leave the number of tasks unchanged; for a queued one the
 * newest task is compared field by field. A last call checks that a given name replaces the file's
 * own.
 */
#include <gtest/gtest.h>

#include "messages/MessageFile.h"
#include "tasks/forward/MessageFileForwarding.h"
#include "tasks/forward/tests/ForwardingFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {
namespace {

// Files of the send folder: the groups and subject from the name, the
// message from the file, sent as the administrator's.
TEST_F(ForwardingTest, AMessageFileGoesToTheGroupsInItsName) {
  const QString folder = Folder() + "/Send/";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QStringList attachment = {Folder() + "/minutes.pdf"};
  WriteText(attachment[0], "%PDF-1.4\n");
  ASSERT_TRUE(SaveMessageToFileSimple(folder + "Spring news [Sales].qvt", "Stored subject", "Dear %FirstName%",
                                      "Dear %FirstName%", false, &attachment));
  // The stored subject is empty, so "Spring news" must come from the name.
  ASSERT_TRUE(SaveMessageToFileSimple(folder + "Spring news [Sales,Open Days].xmsg", "", "Hello", "Hello", false,
                                      nullptr));
  WriteText(folder + "Price list [Open Days].html",
            "<HTML><HEAD><TITLE>Prices</TITLE></HEAD><BODY><P>New prices</P></BODY></HTML>");
  WriteText(folder + "Untitled [Sales].htm", "<HTML><BODY><P>No title</P></BODY></HTML>");
  // Text on both sides of the brackets is joined, and only ".txt" is dropped: the subject is
  // "Agenda draft.v2".
  WriteText(folder + "Agenda [Sales] draft.v2.txt", "Item one");
  WriteText(folder + "No groups.txt", "Body");
  // Nothing surrounds the brackets, so this file has groups and a body but no subject.
  WriteText(folder + "[Sales].txt", "A body without a subject");
  // The name gives the subject "Empty", but a body of blanks and a line break counts as none.
  WriteText(folder + "Empty [Sales].txt", "  \r\n");
  WriteText(folder + "Unclosed [Sales.txt", "Body");

  struct Case {
    QString file;
    bool queued;
    QString subject, groups, sender, attachments;
    bool html, personalized;
  };
  const std::vector<Case> cases = {
      {"Spring news [Sales].qvt", true, "Stored subject", "Sales", "sales@list.example", "minutes.pdf", false, true},
      {"Spring news [Sales,Open Days].xmsg", true, "Spring news", "Sales,Open Days", "owner@list.example", "", false,
       false},
      {"Price list [Open Days].html", true, "Prices", "Open Days", "owner@list.example", "", true, false},
      {"Untitled [Sales].htm", true, "Untitled", "Sales", "sales@list.example", "", true, false},
      {"Agenda [Sales] draft.v2.txt", true, "Agenda draft.v2", "Sales", "sales@list.example", "", false, false},
      {"No groups.txt", false, "", "", "", "", false, false},
      {"[Sales].txt", false, "", "", "", "", false, false},
      {"Empty [Sales].txt", false, "", "", "", "", false, false},
      {"Unclosed [Sales.txt", false, "", "", "", "", false, false},
      {"Missing [Sales].qvt", false, "", "", "", "", false, false},
      {"Missing [Sales].txt", false, "", "", "", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    const size_t before = Tasks().size();
    // A Windows-style separator before the name counts as one too.
    const QString path = c.file.startsWith("Untitled") ? QString(folder).replace("/Send/", "/Send\\") + c.file
                                                       : folder + c.file;
    // The file is moved to the very path that is passed, so that it can be opened there.
    if (c.file.startsWith("Untitled")) QFile::rename(folder + c.file, path);
    EXPECT_EQ(ForwardMessageFileToGroup(*dm, settings, path, false), c.queued);
    // The size must match exactly, as Tasks().back() below would otherwise show an earlier case's
    // task.
    ASSERT_EQ(Tasks().size(), before + (c.queued ? 1 : 0));
    if (!c.queued) continue;
    const auto t = Tasks().back();
    EXPECT_EQ(t.TaskName, "Admin message to " + c.groups);
    EXPECT_EQ(t.MessageType, 1);
    EXPECT_EQ(t.Subject, c.subject);
    EXPECT_EQ(t.IsPersonalized, c.personalized);
    TLORNEXTable& row = *dm->tblSendTasks;
    row.Last();
    EXPECT_EQ(row.FieldByName("SendTableFile")->AsString(), "CREATE-FROM:" + c.groups);
    EXPECT_EQ(row.FieldByName("HTMLFormat")->AsBoolean(), c.html);
    EXPECT_TRUE(row.FieldByName("MessageSender")->AsString().contains(c.sender))
        << row.FieldByName("MessageSender")->AsString().toStdString();
    const QString attachments = row.FieldByName("Attachments")->AsString().trimmed();
    if (c.attachments.isEmpty()) EXPECT_TRUE(attachments.isEmpty()) << attachments.toStdString();
    else EXPECT_TRUE(attachments.contains(c.attachments)) << attachments.toStdString();
  }

  // A file renamed on its way is read under the name it was given.
  WriteText(folder + "Weekly [Sales] (2).txt", "This week");
  // Read by its own name this file would go to "Sales" with the subject "Weekly (2)"; the given
  // name changes both.
  ASSERT_TRUE(ForwardMessageFileToGroup(*dm, settings, folder + "Weekly [Sales] (2).txt", false, "Weekly [Open Days].txt"));
  EXPECT_EQ(Tasks().back().Subject, "Weekly");
  EXPECT_EQ(Tasks().back().TaskName, "Admin message to Open Days");
}

}  // namespace
}  // namespace qvt::test
