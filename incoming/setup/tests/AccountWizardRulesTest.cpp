/*
 * Checks the decisions of TRetrievalAccountWizard: the page order and captions, the opening page,
 * the actions a page can show, the final checks and the resulting account. A wizard is built from
 * a purpose, an edit flag and the mail software, and the tests query it as a const object, so the
 * order of the queries does not matter. Several tests walk a table of cases. The finish checks use
 * a MessageRecorder, which answers the message boxes and keeps their texts.
 */
#include <gtest/gtest.h>

#include "incoming/setup/RetrievalAccountWizard.h"
#include "foundation/tests/MessageRecorder.h"

using P = TAccountWizardPage;

TEST(AccountWizardRules, PagesAndStepCaptionsFollowTheSourceAndMode) {
  const TRetrievalAccountWizard create(TAccountPurpose::Ordinary, false, TMailSoftware::Outlook);
  const TRetrievalAccountWizard edit(TAccountPurpose::AutoResponder, true, TMailSoftware::Other);
  // The step number counts the position on a path and not the page, so OLFolder and POP are both
  // step 2 of 3. The pointer lets each row choose the creating or the editing wizard.
  const struct { const TRetrievalAccountWizard* w; P page; const char* caption; const char* heading; } cases[] = {
      {&create, P::Retrieval, "Create Retrieval Account (Step 1 of 3)", "Create Retrieval Account"},
      {&create, P::OLFolder, "Create Retrieval Account (Step 2 of 3)", "Outlook Retrieval Folder"},
      {&create, P::POP, "Create Retrieval Account (Step 2 of 3)", "POP Server Settings"},
      {&create, P::OutlookDisposal, "Create Retrieval Account (Step 3 of 3)", "Message Processing Options"},
      {&edit, P::Retrieval, "Edit Retrieval Account (Step 1 of 3)", "Edit Retrieval Account"},
      {&edit, P::OLFolder, "Edit Retrieval Account (Step 2 of 3)", "Email Software Retrieval Folder"},
      {&edit, P::SendingOptions, "Edit Retrieval Account (Step 3 of 3)", "Message Processing Options"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.w->Caption(c.page), c.caption);
    EXPECT_EQ(c.w->Heading(c.page), c.heading);
  }
  // The flag selects the path: true leads through POP to SendingOptions, false through OLFolder to
  // OutlookDisposal. Previous needs the same flag to retrace the path.
  EXPECT_EQ(create.Next(P::Retrieval, true), P::POP);
  EXPECT_EQ(create.Next(P::POP, true), P::SendingOptions);
  EXPECT_EQ(create.Next(P::Retrieval, false), P::OLFolder);
  EXPECT_EQ(create.Next(P::OLFolder, false), P::OutlookDisposal);
  EXPECT_EQ(create.Previous(P::SendingOptions, true), P::POP);
  EXPECT_EQ(create.Previous(P::OutlookDisposal, false), P::OLFolder);
  EXPECT_TRUE(TRetrievalAccountWizard::IsLastPage(P::SendingOptions));
  EXPECT_FALSE(TRetrievalAccountWizard::IsLastPage(P::POP));
  // Each purpose words the question differently. Only a telling part is compared, so the rest of
  // the sentence can change without failing the test.
  EXPECT_TRUE(TRetrievalAccountWizard(TAccountPurpose::Ordinary, false, TMailSoftware::Other).SourceQuestion().contains("mailing list messages such as Subscribe"));
  EXPECT_TRUE(TRetrievalAccountWizard(TAccountPurpose::MemberSending, false, TMailSoftware::Other).SourceQuestion().contains("members' messages"));
  EXPECT_TRUE(edit.SourceQuestion().contains("auto-responding rules"));
  EXPECT_EQ(create.MailClientChoiceCaption(), "From Microsoft Outlook");
  EXPECT_EQ(edit.MailClientChoiceCaption(), "From my E-mail Software");
}

// An account being edited opens on its own settings page, but a POP account without a host starts
// at Retrieval. When creating, even a complete POP account starts there.
TEST(AccountWizardRules, OpeningPageAndTypeFollowTheAccount) {
  TRetrievalAccount pop;
  pop.AccountType = kPopAccount;
  pop.Pop.Host = "pop.example.org";
  // Copied before the host is cleared, so the host is the only difference between the two
  // accounts.
  TRetrievalAccount popNoHost = pop;
  popNoHost.Pop.Host.clear();
  TRetrievalAccount folder;
  folder.AccountType = kOutlookAccount;
  folder.OutlookFolder.Init("Inbox//Lists");
  const TRetrievalAccountWizard outlookEdit(TAccountPurpose::Ordinary, true, TMailSoftware::Outlook);
  const TRetrievalAccountWizard noSoftware(TAccountPurpose::Ordinary, true, TMailSoftware::None);
  EXPECT_EQ(outlookEdit.OpeningPage(pop), P::POP);
  EXPECT_EQ(outlookEdit.OpeningPage(popNoHost), P::Retrieval);
  EXPECT_EQ(outlookEdit.OpeningPage(folder), P::OLFolder);
  EXPECT_EQ(TRetrievalAccountWizard(TAccountPurpose::Ordinary, false, TMailSoftware::Outlook).OpeningPage(pop), P::Retrieval);
  // With no mail software the folder account opens as POP although its stored type is
  // kOutlookAccount; with Outlook it does not.
  EXPECT_TRUE(noSoftware.OpensAsPop(folder));
  EXPECT_FALSE(outlookEdit.OpensAsPop(folder));
  // True gives the POP type. False gives the Outlook type only when Outlook is the mail software,
  // and kEmailSoftwareAccount for the wizard without any.
  EXPECT_EQ(outlookEdit.ChosenAccountType(true), kPopAccount);
  EXPECT_EQ(outlookEdit.ChosenAccountType(false), kOutlookAccount);
  EXPECT_EQ(noSoftware.ChosenAccountType(false), kEmailSoftwareAccount);
}

TEST(AccountWizardRules, StoredActionsWithoutARadioButtonFallBack) {
  const TRetrievalAccountWizard outlook(TAccountPurpose::Ordinary, true, TMailSoftware::Outlook);
  const TRetrievalAccountWizard other(TAccountPurpose::Ordinary, true, TMailSoftware::Other);
  // stored and unknown are the saved action numbers, after and unknownShown the ones the page
  // selects for them. In the second row the POP page has no button for 4, so it shows 1, and the
  // other-messages action 2 becomes 0. The same action 2 stays 2 on the Outlook page unless the
  // folder is the Inbox.
  const struct { const TRetrievalAccountWizard* w; bool pop; int stored; int after; int unknown; bool inbox; int unknownShown; } cases[] = {
      // POP page: after 1 or 3, other messages 0, 1 or 3.
      {&outlook, true, 3, 3, 3, false, 3},
      {&outlook, true, 4, 1, 2, false, 0},
      {&outlook, true, 2, 1, 1, false, 1},
      // Mail-client page with Outlook: moves allowed, except for other messages from the Inbox.
      {&outlook, false, 2, 2, 2, false, 2},
      {&outlook, false, 4, 4, 1, false, 1},
      {&outlook, false, 3, 1, 2, true, 0},
      {&outlook, false, 3, 1, 1, true, 0},
      // Other e-mail software: no moves.
      {&other, false, 2, 1, 2, false, 0},
      {&other, false, 4, 4, 1, false, 1},
  };
  for (const auto& c : cases) {
    // The rows have no names, so the saved number and the page or Inbox identify a failing one.
    EXPECT_EQ(c.w->ShownAfterAction(c.stored, c.pop), c.after) << c.stored << (c.pop ? " pop" : " client");
    EXPECT_EQ(c.w->ShownUnknownAction(c.unknown, c.pop, c.inbox), c.unknownShown) << c.unknown << (c.inbox ? " inbox" : "");
  }
}

TEST(AccountWizardRules, FinishChecksForwardAddressesAndMoveFolders) {
  const TRetrievalAccountWizard outlook(TAccountPurpose::Ordinary, false, TMailSoftware::Outlook);
  TAccountWizardChoices popForward;
  // Action 3 forwards and needs an address; action 2, used further down, moves and needs a folder.
  // Pop is set only for the move cases, the forward cases keep its default.
  popForward.AfterAction = 3;
  // Each variant is copied from its base and then changed in one field, so a different result can
  // only come from that field.
  TAccountWizardChoices popOdd = popForward;
  popOdd.AfterForward = "nobody";
  TAccountWizardChoices popFine = popForward;
  popFine.AfterForward = "list@example.org";
  TAccountWizardChoices move;
  move.Pop = false;
  move.Folder.Init("Inbox//Lists");
  move.AfterAction = 2;
  TAccountWizardChoices sameFolder = move;
  sameFolder.AfterFolder.Init("Inbox//Lists");
  TAccountWizardChoices goodMove = move;
  goodMove.AfterFolder.Init("Inbox//Done");
  // answer is what the recorder replies to a question, and shown is part of the last text
  // expected; an empty shown demands that no box came up. An odd address is only questioned: the
  // same choices fail after No and pass after Yes, with a box in both cases.
  const struct { const char* name; TAccountWizardChoices c; TMessageAnswer answer; bool ok; const char* shown; } cases[] = {
      {"forward without address", popForward, TMessageAnswer::OK, false, "forwarding of your messages after processing"},
      {"odd address declined", popOdd, TMessageAnswer::No, false, "nobody, does not appear to be valid"},
      {"odd address accepted", popOdd, TMessageAnswer::Yes, true, "nobody"},
      {"good address", popFine, TMessageAnswer::OK, true, ""},
      {"move without folder", move, TMessageAnswer::OK, false, "destination folder"},
      {"move into the folder checked", sameFolder, TMessageAnswer::OK, false, "same source and destination"},
      {"move elsewhere", goodMove, TMessageAnswer::OK, true, ""},
  };
  for (const auto& c : cases) {
    // A recorder for each case, so the texts of an earlier row cannot satisfy or spoil this one.
    MessageRecorder box(c.answer);
    EXPECT_EQ(outlook.CheckFinish(c.c), c.ok) << c.name;
    if (*c.shown)
      EXPECT_TRUE(!box.texts.isEmpty() && box.texts.last().contains(c.shown)) << c.name;
    else
      EXPECT_TRUE(box.texts.isEmpty()) << c.name;
  }
}

TEST(AccountWizardRules, ResultKeepsTheOriginalIDAndTheTrimmedName) {
  const TRetrievalAccountWizard wizard(TAccountPurpose::Ordinary, true, TMailSoftware::Other);
  TRetrievalAccount original;
  // The choices below set neither of these two, so Result has to take them from the original
  // account.
  original.ID = 4711;
  original.Enabled = false;
  TAccountWizardChoices c;
  // The host, the forward address and the name are padded with blanks to show that each is trimmed
  // on its way into the account.
  c.PopSettings = MakePopSettings(" pop.example.org ", "u", "p", 3, 995);
  c.AfterAction = 3;
  c.AfterForward = " fw@example.org ";
  c.UnknownAction = 1;
  c.Name = "  Lists  ";
  const TRetrievalAccount r = wizard.Result(c, original);
  EXPECT_EQ(r.ID, 4711);
  EXPECT_FALSE(r.Enabled);
  EXPECT_EQ(r.AccountType, kPopAccount);
  EXPECT_EQ(r.Pop.Host, "pop.example.org");
  EXPECT_EQ(r.AfterProcessingForwardEmail, "fw@example.org");
  EXPECT_EQ(r.UnknownMessageAction, 1);
  EXPECT_EQ(r.Name, "Lists");
  // This is the default name for the host above, so an empty name is expected in the result
  // instead of a stored copy.
  c.Name = "Pop Account on pop.example.org";
  EXPECT_TRUE(wizard.Result(c, original).Name.isEmpty()) << "the default name is not stored";
}
