#pragma once

#include "incoming/classify/ListMailServices.h"
#include "incoming/listreplies/tests/ListRepliesFixture.h"
#include "incoming/retrieval/MessageState.h"
#include "messages/automated/AckTemplateFiles.h"

namespace qvt::test {

// The list-reply services over a new database (ListRepliesTest), the
// request templates written, the group "Club", and the list-mail settings
// with the built-in word lists.
class ListMailTest : public ListRepliesTest {
protected:
  void SetUp() override {
    ListRepliesTest::SetUp();
    WriteMessage(GetDefaultSubDoubleOptMessageFile(), "Please confirm", "Reply to join.", false);
    WriteMessage(GetDefaultUnsubDoubleOptMessageFile(), "Please confirm your removal", "Reply to leave.", false);
    club = Group("Club");
    TMailingListCommandOptions& c = settings.Commands;
    c.SubscribeWords.Assign({"ADD", "JOIN", "SUBSCRIBE", "SUSCRIBE"});
    c.UnsubscribeWords.Assign({"REMOVE", "UNSCRIBE", "UNSUBSCRIBE", "UNSUSCRIBE"});
    c.ModifyWords.Assign({"CHANGE", "MODIFY", "UPDATE"});
    c.IgnoredWords.Assign({"me", "from", "to", "re:", "please"});
    settings.Lists = program.commands;
  }

  // The email of each member, in row order.
  QStringList Members() {
    QStringList emails;
    TLORNEXTable& m = *dm->tblMain;
    m.SetFiltered(false);
    for (m.First(); !m.Eof(); m.Next()) emails << m.FieldByName("Email")->AsString();
    return emails;
  }
  bool InClub(const QString& email) { return InGroup(club, email); }
  bool InGroup(int group, const QString& email) {
    for (int id : MembersOf(group))
      if (MemberExists(id) && dm->tblMain->FieldByName("Email")->AsString().compare(email, Qt::CaseInsensitive) == 0)
        return true;
    return false;
  }
  // Queued tasks as "recipient: subject".
  QStringList Queued() {
    QStringList rows;
    for (const auto& t : Tasks()) rows << t.To.trimmed() + ": " + t.Subject.section("  (QVT-ID:", 0, 0);
    return rows;
  }
  // A message to the list from Sender.
  static TMessageState Mail(const QString& sender, const QString& subject, const QStringList& body = {}) {
    TMessageState m;
    m.ProcessListMail = true;
    m.Sender = TSmtpAddress{"", sender};
    m.ProcessAddress = m.Sender;
    m.Subject = subject;
    m.BodyLines = body;
    m.FirstRecipient = "list@list.example";
    m.MessageDate = At(2026, 12, 16);
    return m;
  }

  TListMailProgramSettings settings;
  int club = 0;
};

}  // namespace qvt::test
