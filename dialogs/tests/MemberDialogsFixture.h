/*
 * Builds a small member list one record at a time, through the main table's cursor and the
 * database helper functions, for the dialog tests that derive from it. The helpers share dm and
 * hand members around by the ID that Member returns. Several of them move the cursor of
 * dm->tblMain: Member leaves it on the new record, EmailOf on the member it looks up.
 * CurrentMember reads wherever the cursor stands, so a test positions the table before relying on
 * it.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/tests/MemberListFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {

// A created member database with named members, groups, custom values and
// removed members, for the member dialogs' logic.
class MemberDialogsTest : public MemberListTest {
protected:
  // A member with its full name and, in pairs, further field values.
  int Member(const QString& Email, const QString& Name = QString(), const QStringList& Fields = {}) {
    TLORNEXTable& m = *dm->tblMain;
    m.SetFiltered(false);
    m.Append();
    // With an empty Email the field stays unset, which gives a member that an "Email" IS NOT NULL
    // filter leaves out.
    if (!Email.isEmpty()) SetCurrentMemberEmail(*dm, Email, false);
    m.FieldByName("FullName")->SetAsString(Name);
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    // The bound i + 1 drops a last name without a value: five strings give two pairs.
    for (qsizetype i = 0; i + 1 < Fields.size(); i += 2) m.FieldByName(Fields[i])->SetAsString(Fields[i + 1]);
    m.Post();
    return m.FieldByName("Index")->AsInteger();
  }
  // A failed ASSERT returns from this helper only; the calling test is marked failed but runs on.
  void Join(int MemberID, int GroupID) {
    ASSERT_EQ(AddUserToGroup(*dm, true, MemberID, GroupID, 0, "", false, false, false, "", true, true), mrDone);
  }
  void CustomValue(int MemberID, const QString& Field, const QString& Value) {
    int id = GetCustomFieldID(*dm, Field, false, false, false);
    // A negative ID means there is no such field yet, so the first value creates it and later ones
    // reuse it.
    if (id < 0) id = CreateCustomField(*dm, Field, 0, QString());
    ASSERT_GE(id, 0);
    // SetCustomFieldValue is given no member ID, so the member has to be made current first.
    ASSERT_TRUE(LocateMemberID(*dm, MemberID, true));
    SetCustomFieldValue(*dm, id, Value, 0, cfmSet, QString(), 0);
  }
  void Removed(const QString& Email, int Kind) {
    TRemovedDataTable table(*dm->tblRemoved);
    ASSERT_TRUE(AddToRemovedList(table, TSmtpAddress{QString(), Email}, QString(), "en", Kind, 46000, QString(), -1,
                                 QString(), nullptr));
  }
  int CurrentMember() { return dm->tblMain->FieldByName("Index")->AsInteger(); }
  QString EmailOf(int MemberID) {
    dm->tblMain->SetFiltered(false);
    // EXPECT, since an ASSERT returns without a value and would not compile in a function
    // returning QString.
    EXPECT_TRUE(dm->tblMain->Locate("Index", MemberID, 0));
    return dm->tblMain->FieldByName("Email")->AsString();
  }
  // The member IDs whose e-mail is Email, ignoring case.
  QList<int> MembersWithEmail(const QString& Email) {
    QList<int> ids;
    TLORNEXTable& m = *dm->tblMain;
    // A filter left on would hide records from the loop, and the list would miss matches.
    m.SetFiltered(false);
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("Email")->AsString().compare(Email, Qt::CaseInsensitive) == 0)
        ids << m.FieldByName("Index")->AsInteger();
    return ids;
  }
};

}  // namespace qvt::test
