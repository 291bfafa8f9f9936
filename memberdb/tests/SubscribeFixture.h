#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "foundation/AddressDataHooks.h"
#include "foundation/UserMessages.h"
#include "memberdb/BlockedAddressImport.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/tests/HistoryTestSupport.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {

// A database for the address rules and the subscribe command, with the
// blocking options, the known top-level domains and the repair candidates
// under the test's control, and the senders of later subsystems recorded.
class SubscribeTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    dm->DatabaseOpen = true;
    SetKnownTLDHook([this](const QString& address) { return knownTLDs.contains(address.section('.', -1).toLower()); });
    // The repair candidates: a "2" typed for the "@".
    SetFixEmailAddressHook([](QString& address, bool) {
      if (address.contains('@') || !address.contains('2')) return false;
      address.replace(address.lastIndexOf('2'), 1, "@");
      return true;
    });
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      messages << text;
      return answer;
    });
    SetSubscribeAcknowledgementHook([this](const TSubscribeAcknowledgement& ack) {
      acks << QStringLiteral("%1:%2:%3").arg(ack.Text).arg(int(ack.Success)).arg(ack.Address.Email);
      return true;
    });
    SetWelcomeMessageHook([this](const TWelcomeMessage& m) {
      welcomes << m.Group + ":" + m.Address.Email;
      return true;
    });
    // The acknowledgement text of a key is the key itself.
    SetAcknowledgementTextHooks([](const QString& key, const QString&) { return key; },
                                [](const QString& key) { return key; });
    SetDoubleOptConfirmationHook([this](const TDoubleOptRequest& r) {
      optIns << r.Group + ":" + r.Address.Email + ":" + r.InsertionInfo;
      return optInSent;
    });
    SetGroupChooserHook([this](const QString& question, QString& group, const TSmtpAddress*) {
      questions << question;
      if (chosenGroup.isEmpty()) return false;
      group = chosenGroup;
      return true;
    });
  }
  void TearDown() override {
    SetKnownTLDHook({});
    SetFixEmailAddressHook({});
    SetSubscribeAcknowledgementHook({});
    SetWelcomeMessageHook({});
    SetAcknowledgementTextHooks({}, {});
    SetDoubleOptConfirmationHook({});
    SetGroupChooserHook({});
    MemberListTest::TearDown();
  }

  int Group(const QString& name) {
    const int id = AddGroup(name);
    services.Groups[id] = name;
    return id;
  }
  void Block(const QString& entry) { ASSERT_EQ(ImportBlockedAddresses(*dm, {entry}), 1); }
  int HitCount(const QString& entry) {
    TLORNEXTable& t = *dm->tblBlockedAddresses;
    t.SetFiltered(false);
    return t.Locate("Email", entry, loCaseInsensitive) ? t.FieldByName("HitCount")->AsInteger() : -1;
  }
  void Removed(const QString& email, int kind, int groupID, const QString& notes = QString()) {
    TRemovedDataTable table(*dm->tblRemoved);
    ASSERT_TRUE(AddToRemovedList(table, TSmtpAddress{"Old Name", email}, QString(), "de", kind, 0, QString(),
                                 groupID, notes, nullptr));
  }
  // The member IDs with the address, in row order.
  QList<int> MembersWith(const QString& email) {
    QList<int> ids;
    TLORNEXTable& m = *dm->tblMain;
    m.SetFiltered(false);
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("Email")->AsString().compare(email, Qt::CaseInsensitive) == 0)
        ids << m.FieldByName("Index")->AsInteger();
    return ids;
  }
  QString MemberText(int id, const char* field) {
    EXPECT_TRUE(MemberExists(id));
    return dm->tblMain->FieldByName(field)->AsString();
  }
  // "code/detailID" of the history rows carrying the address.
  QStringList HistoryOf(const QString& email) {
    return HistoryWhere([&](TLORNEXTable& h) {
      return h.FieldByName("Email")->AsString().compare(email, Qt::CaseInsensitive) == 0;
    });
  }
  QString HistoryDetail(const QString& email, int code) {
    TLORNEXTable& h = *dm->tblHistory;
    h.SetFiltered(false);
    for (h.First(); !h.Eof(); h.Next())
      if (h.FieldByName("Email")->AsString() == email && h.FieldByName("HistoryCode")->AsInteger() == code)
        return h.FieldByName("Detail")->AsString();
    return "<none>";
  }
  // The failure codes of the processing-error rows of the address.
  QList<int> ErrorsOf(const QString& email) {
    QList<int> codes;
    TLORNEXTable& e = *dm->tblErrors;
    e.SetFiltered(false);
    for (e.First(); !e.Eof(); e.Next())
      if (e.FieldByName("Email")->AsString().compare(email, Qt::CaseInsensitive) == 0)
        codes << e.FieldByName("FailureCode")->AsInteger();
    return codes;
  }
  int SubscribeCount(int member, int group) {
    EXPECT_TRUE(LocateMemberGroupLink(*dm, member, group));
    return dm->tblLinks->FieldByName("SubscribeCount")->AsInteger();
  }

public:  // the cases of a test table set them
  ScopedHistoryServices services;
  QStringList knownTLDs{"com", "org", "de"};
  TMessageAnswer answer = TMessageAnswer::No;
  QStringList acks, welcomes, optIns, questions;
  bool optInSent = true;
  QString chosenGroup;
};

}  // namespace qvt::test
