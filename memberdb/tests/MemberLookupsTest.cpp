/*
 * Checks lookups that find members, groups and membership rows by address, ID, UID text, mobile
 * number or name. A test adds rows through the fixture's helpers, calls a lookup, and then reads
 * the cursor the lookup moved, mostly with CurrentID. Filters and cursor positions live in the
 * shared tables and carry over from one call to the next, so the order of calls within a test
 * matters. A miss shows up as false, -1 or an empty string, and several tests also compare the
 * debug log.
 */
#include "memberdb/MemberLookups.h"

#include "memberdb/tests/MemberRecordsFixture.h"

namespace {

using qvt::test::MemberRecordsTest;

// An address searched by LocateMemberByEmail and the member ID expected (-1: none).
struct EmailCase {
  const char* Name;
  const char* Email;
  // How the name counts once duplicate addresses are allowed: 0 ignores it, 1 wants a matching
  // name or else a member without a name, 2 accepts the address even if the name differs.
  int Mode;
  int Expected;
};

class MemberLookupsTest : public MemberRecordsTest {
protected:
  // The ID LocateMemberByEmail stands on, -1 when it finds nothing.
  int Located(const QString& Name, const QString& Email, int Mode, bool ClearFilter = true) {
    // After a miss tblMain still stands on some record, so its Index must not be read as a result.
    if (!LocateMemberByEmail(*dm, TSmtpAddress{Name, Email}, Mode, ClearFilter)) return -1;
    return CurrentID(*dm->tblMain);
  }
};

// With duplicates off, "Zed" finds ann by address in modes 1 and 2 alike. The address is trimmed
// and compared without regard to case, and mode 2 does not help an address that no member has.
TEST_F(MemberLookupsTest, WithoutDuplicatesTheNameIsNeverCompared) {
  const int ann = AddMember("ann@example.com", "Ann");
  const int bob = AddMember("bob@example.com", "Bob");
  const EmailCase cases[] = {
      {"Ann", "ann@example.com", 1, ann},      {"Zed", "ann@example.com", 1, ann},
      {"Zed", "ann@example.com", 2, ann},      {"", "  ANN@Example.COM ", 0, ann},
      {"Bob", "bob@example.com", 0, bob},      {"Ann", "nobody@example.com", 2, -1},
  };
  for (const EmailCase& c : cases) EXPECT_EQ(Located(c.Name, c.Email, c.Mode), c.Expected) << c.Name << " " << c.Email;
  // QStringList::contains compares whole entries, so name, address and result must all match,
  // while filter() below finds the text anywhere in an entry.
  EXPECT_TRUE(log.contains("LocateEmailAddress: Ann <ann@example.com>: True"));
  EXPECT_TRUE(log.contains("LocateEmailAddress: Ann <nobody@example.com>: False"));
  EXPECT_TRUE(log.filter("WARNING").isEmpty());
}

TEST_F(MemberLookupsTest, WithDuplicatesTheModeDecidesHowTheNameCounts) {
  // Set before the members are added, because three of them share one address. The fixture resets
  // the services after the test, so the setting does not reach other tests.
  MemberRecordServices().AllowDuplicateEmailAddresses = true;
  const int ann = AddMember("shared@example.com", "Ann");
  const int unnamed = AddMember("shared@example.com");
  const int bob = AddMember("shared@example.com", "Bob");
  const int carl = AddMember("carl@example.com", "Carl");
  // In mode 1 "Zed" gets the unnamed member at the shared address, but nothing at carl's, where
  // the one member has another name. An empty name in mode 1 takes the first member, ann, as mode
  // 0 does even for "Bob".
  const EmailCase cases[] = {
      {"Ann", "shared@example.com", 1, ann},     {"bob", "SHARED@example.com", 1, bob},
      {"Zed", "shared@example.com", 1, unnamed}, {"Zed", "carl@example.com", 1, -1},
      {"Zed", "carl@example.com", 2, carl},      {"Zed", "shared@example.com", 0, ann},
      {"Bob", "shared@example.com", 0, ann},     {"", "shared@example.com", 1, ann},
  };
  for (const EmailCase& c : cases)
    EXPECT_EQ(Located(c.Name, c.Email, c.Mode), c.Expected) << c.Name << " " << c.Email << " " << c.Mode;
  // Eight lookups give eight warnings, although carl's address occurs once and one lookup finds
  // nothing. With duplicates allowed, the warning is no proof that there is a second member.
  EXPECT_EQ(log.filter("WARNING: May be duplicates.  This is first instance!").size(), std::size(cases));
}

TEST_F(MemberLookupsTest, AnEmptyAddressFindsNothingWithoutLogging) {
  AddMember("ann@example.com", "Ann");
  // Drops whatever opening the tables and adding the member logged, so that the check below is
  // about the lookup alone.
  log.clear();
  // Mode 2 would accept any name, so it is the blank address that stops the search. Spaces count
  // as empty.
  EXPECT_FALSE(LocateMemberByEmail(*dm, TSmtpAddress{"Ann", "   "}, 2, true));
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(MemberLookupsTest, AMemberHiddenByTheFilterIsFoundOnlyWithClearFilter) {
  AddMember("oslo@example.com", "", [](TLORNEXTable& t) { SetTextField(t, "City", "Oslo"); });
  const int bergen = AddMember("bergen@example.com", "", [](TLORNEXTable& t) { SetTextField(t, "City", "Bergen"); });
  TLORNEXTable& Main = *dm->tblMain;
  const QString filter = "\"City\"='Oslo'";
  Main.SetFilter(filter);
  // SetFilter stores the text and SetFiltered switches it on, which is why the two can be checked
  // apart below.
  Main.SetFiltered(true);

  // The filtered miss has to come first, because the call with ClearFilter leaves the filter off
  // for everything after it.
  EXPECT_EQ(Located("", "bergen@example.com", 0, false), -1);
  EXPECT_TRUE(Main.Filtered());
  EXPECT_EQ(Located("", "bergen@example.com", 0, true), bergen);
  EXPECT_FALSE(Main.Filtered());
  EXPECT_EQ(Main.Filter(), filter);  // the filter text stays for the view to switch on again
}

// tblMain and tblMain_LookUp are separate cursors on the members. An address lookup through the
// second one must not disturb the record the first one stands on.
TEST_F(MemberLookupsTest, TheLookupCursorMovesWithoutTheGrid) {
  const int ann = AddMember("ann@example.com", "Ann");
  const int bob = AddMember("bob@example.com", "Bob");
  // AddMember leaves tblMain on the last member added. Unless that differs from ann, the check
  // that tblMain stays put would prove nothing.
  ASSERT_EQ(CurrentID(*dm->tblMain), bob);
  EXPECT_EQ(GetMemberIDOfAddress(*dm, TSmtpAddress{"", "ANN@example.com"}), ann);
  EXPECT_EQ(CurrentID(*dm->tblMain_LookUp), ann);
  EXPECT_EQ(CurrentID(*dm->tblMain), bob);
  // The UID is the text "UID" followed by the Index of the record the lookup cursor stands on, so
  // it depends on the search just made.
  EXPECT_EQ(GetLookupMemberUID(*dm), QString("UID%1").arg(ann));
  EXPECT_TRUE(LocateLookupMemberID(*dm, bob, true));
  EXPECT_EQ(CurrentID(*dm->tblMain_LookUp), bob);
  EXPECT_EQ(GetMemberIDOfAddress(*dm, TSmtpAddress{"", "nobody@example.com"}), -1);
}

TEST_F(MemberLookupsTest, TheUIDOfAnAddressFallsBackToAStableToken) {
  const int ann = AddMember("ann@example.com", "Ann");
  EXPECT_EQ(GetMemberUIDOfAddress(*dm, TSmtpAddress{"Ann", "ann@example.com"}, true), QString("UID%1").arg(ann));
  // An unknown address is trimmed, "@" becomes "%" and "." becomes "+", so the same address gives
  // the same token each time. The last argument asks for this token; with false, an unknown
  // address gives an empty string.
  const QString token = GetMemberUIDOfAddress(*dm, TSmtpAddress{"", " x.y@mail.example.org "}, true);
  EXPECT_EQ(token, "x+y%mail+example+org");
  EXPECT_FALSE(token.contains('@') || token.contains('.'));
  EXPECT_EQ(GetMemberUIDOfAddress(*dm, TSmtpAddress{"", "x.y@mail.example.org"}, false), "");
}

TEST_F(MemberLookupsTest, UIDTextsLocateTheMemberTheyName) {
  // Ann lies between two other members, so neither the first nor the last record can pass for her
  // by accident.
  AddMember("first@example.com");
  const int ann = AddMember("ann@example.com", "Ann");
  AddMember("last@example.com");
  // The prefix may be in any case and have blanks around it, but it is required, and a positive
  // number must follow. The last number is far above 2147483647, the largest 32-bit int, and must
  // fail instead of wrapping round to some other ID.
  struct Case {
    QString UID;
    bool Found;
  } cases[] = {
      {QString("UID%1").arg(ann), true}, {QString("uid%1").arg(ann), true}, {QString(" Uid%1 ").arg(ann), true},
      {QString::number(ann), false},     {"UIDabc", false},                 {"UID", false},
      {"UID-5", false},                  {"UID99999", false},               {"UID99999999999999", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Moves off ann before each case, or a hit from the case before could hide a lookup that did
    // not move the cursor.
    dm->tblMain->First();
    EXPECT_EQ(LocateMemberByUID(*dm, c.UID), c.Found) << c.UID.toStdString();
    if (c.Found) {
      EXPECT_EQ(CurrentID(*dm->tblMain), ann);
    }
  }
  // Checks the conversion of the text by itself: the number after the prefix, or -1 when the rest
  // is not a number.
  EXPECT_EQ(MemberIDOfUID("UID15001"), 15001);
  EXPECT_EQ(MemberIDOfUID("UIDX1"), -1);
}

TEST_F(MemberLookupsTest, MemberIDOutsideTheFilterNeedsClearFilter) {
  const int oslo = AddMember("oslo@example.com", "", [](TLORNEXTable& t) { SetTextField(t, "City", "Oslo"); });
  const int bergen = AddMember("bergen@example.com", "", [](TLORNEXTable& t) { SetTextField(t, "City", "Bergen"); });
  TLORNEXTable& Main = *dm->tblMain;
  Main.SetFilter("\"City\"='Oslo'");
  Main.SetFiltered(true);
  // With ClearFilter false a lookup sees just the filtered rows and leaves the filter on, so oslo
  // is found and bergen is not.
  EXPECT_TRUE(LocateMemberID(*dm, oslo, false));
  EXPECT_FALSE(LocateMemberID(*dm, bergen, false));
  EXPECT_TRUE(Main.Filtered());
  EXPECT_TRUE(LocateMemberID(*dm, bergen, true));
  EXPECT_FALSE(Main.Filtered());
  EXPECT_FALSE(LocateMemberID(*dm, 99999, true));
  EXPECT_EQ(CurrentID(Main), bergen);  // a miss does not move the cursor
}

TEST_F(MemberLookupsTest, MobileNumbersAreFoundByTheirDigits) {
  const int ann = AddMember("ann@example.com", "Ann", [](TLORNEXTable& t) { SetTextField(t, "Mobile", "x"); });
  // AddMember left the cursor on ann, so this edits her record. The accessor writes into the open
  // edit, and Post saves it.
  dm->tblMain->Edit();
  SetCurrentMemberMobile(*dm, "+47 (912) 34-567");
  dm->tblMain->Post();
  // Adding bob moves the cursor away from ann, so finding her below needs a real move.
  AddMember("bob@example.com");
  // The number was entered as "+47 (912) 34-567" and is found by its digits, 4791234567.
  EXPECT_TRUE(LocateMobilePhone(*dm, "4791234567", true));
  EXPECT_EQ(CurrentID(*dm->tblMain), ann);
  // The text searched for is not reduced to digits, so a caller has to pass digits alone. An empty
  // number finds nothing, even though bob has no mobile number.
  EXPECT_FALSE(LocateMobilePhone(*dm, "+47 (912) 34-567", true));
  EXPECT_FALSE(LocateMobilePhone(*dm, "", true));
  EXPECT_TRUE(log.contains("LocateMobilePhone: 4791234567: True"));
}

TEST_F(MemberLookupsTest, NameAndDetailsChooseTheFieldsToMatch) {
  const auto member = [this](const QString& Email, const QString& Company, const QString& City,
                             const QString& Address) {
    // The lambda may hold references to the parameters because AddMember runs it before returning.
    return AddMember(Email, "Ann Lee", [&](TLORNEXTable& t) {
      SetTextField(t, "Company", Company);
      SetTextField(t, "City", City);
      SetTextField(t, "Address", Address);
    });
  };
  // All four members share one name, so the details have to tell them apart. Acme has a company
  // and no city; the other three have the same city and differ in address.
  const int acme = member("a@example.com", "Acme", "", "");
  const int main = member("b@example.com", "", "Oslo", "1 Main St");
  const int high = member("c@example.com", "", "Oslo", "2 High St");
  const int flat = member("d@example.com", "", "Oslo", "3 Low St\r\nFlat 2");
  // Details that are given must match, without regard to case, and empty ones are ignored. Oslo
  // alone gives main, the first there, and the name alone gives acme. Company "Other" fails
  // although Oslo would match, so there is no fallback to fewer details. An empty name finds
  // nothing.
  struct Case {
    const char* Name;
    const char* Company;
    const char* City;
    const char* Address;
    int Expected;
  } cases[] = {
      {"ann lee", "ACME", "", "", acme},          {"Ann Lee", "", "Oslo", "1 MAIN ST", main},
      {"Ann Lee", "", "oslo", "2 high st", high}, {"Ann Lee", "", "Oslo", "3 low st\r\nflat 2", flat},
      {"Ann Lee", "", "Oslo", "", main},          {"Ann Lee", "", "Oslo", "9 Nowhere", -1},
      {"Ann Lee", "", "Bergen", "", -1},          {"Ann Lee", "", "", "", acme},
      {"Ann Lee", "Other", "Oslo", "", -1},       {"", "", "", "", -1},
  };
  for (const Case& c : cases) {
    // New for each case, so no detail carries over from the case before.
    TQVTAddress details;
    details.Company = c.Company;
    details.City = c.City;
    details.Address = c.Address;
    const bool found = LocateByFullNameAndDetails(*dm, c.Name, details);
    EXPECT_EQ(found ? CurrentID(*dm->tblMain) : -1, c.Expected) << c.Company << "|" << c.City << "|" << c.Address;
  }
  EXPECT_TRUE(log.contains("LocateByFullNameAndDetails: Ann Lee: True"));
}

TEST_F(MemberLookupsTest, NameAndDetailsSearchAgainUnfiltered) {
  const int oslo = AddMember("a@example.com", "Ann Lee", [](TLORNEXTable& t) {
    SetTextField(t, "City", "Oslo");
    SetTextField(t, "Address", "2 High St");
  });
  AddMember("b@example.com", "Bob", [](TLORNEXTable& t) { SetTextField(t, "City", "Bergen"); });
  // This filter hides Ann Lee, so the first search must miss. The function takes no ClearFilter
  // argument: it switches the filter off by itself and searches again, and the filter stays off.
  dm->tblMain->SetFilter("\"City\"='Bergen'");
  dm->tblMain->SetFiltered(true);
  TQVTAddress details;
  details.City = "Oslo";
  details.Address = "2 High St";
  EXPECT_TRUE(LocateByFullNameAndDetails(*dm, "Ann Lee", details));
  EXPECT_EQ(CurrentID(*dm->tblMain), oslo);
  EXPECT_FALSE(dm->tblMain->Filtered());
}

TEST_F(MemberLookupsTest, GroupsByNameAndIDWithAndWithoutDeletedOnes) {
  const int news = AddGroup("News");
  // A deleted group keeps its row, with the flag set and " (Deleted)" in its name.
  const int old = AddGroup("Old (Deleted)", [](TLORNEXTable& t) { t.FieldByName("GroupDeleted")->SetAsBoolean(true); });
  EXPECT_TRUE(GroupExists(*dm, "news", false));
  EXPECT_EQ(CurrentID(*dm->tblGroups), news);
  EXPECT_FALSE(GroupExists(*dm, "Old", false));
  // With the last argument true, deleted groups are searched too, and "Old" finds "Old (Deleted)"
  // without the suffix. A hit also moves tblGroups to the group, which later code may rely on.
  EXPECT_TRUE(GroupExists(*dm, "Old", true));
  EXPECT_EQ(CurrentID(*dm->tblGroups), old);
  EXPECT_FALSE(GroupExists(*dm, "Missing", true));

  EXPECT_TRUE(LocateGroupByID(*dm, news, false));
  EXPECT_FALSE(LocateGroupByID(*dm, old, false));
  EXPECT_TRUE(LocateGroupByID(*dm, old, true));
  EXPECT_FALSE(LocateGroupByID(*dm, 9999, true));
}

TEST_F(MemberLookupsTest, TheSelectedDisplayGroupOrAnErrorMessage) {
  QStringList errors;
  // Collects the messages, so the test can tell a silent success from a reported failure.
  MemberRecordServices().ShowError = [&](const QString& Msg) { errors << Msg; };
  const int news = AddGroup("News");
  // The group was added through tblGroups. The display table is a cursor of its own and has to be
  // read again before it can stand on News.
  dm->tblGroups_Display->Refresh();
  dm->tblGroups_Display->First();
  dm->tblGroups->First();
  // Adding Other leaves tblGroups on the new group, so the lookup has to bring it back to News.
  AddGroup("Other");
  EXPECT_TRUE(LocateSelectedDisplayGroup(*dm));
  EXPECT_EQ(CurrentID(*dm->tblGroups), news);
  EXPECT_TRUE(errors.isEmpty());
  // With the display table closed there is no selected group. The lookup reports this through
  // ShowError and returns false instead of throwing.
  dm->tblGroups_Display->Close();
  EXPECT_FALSE(LocateSelectedDisplayGroup(*dm));
  EXPECT_EQ(errors, QStringList{"Unable to locate the selected group"});
}

TEST_F(MemberLookupsTest, MembershipRowsInsideAndOutsideTheLinksFilter) {
  const int ann = AddMember("ann@example.com"), bob = AddMember("bob@example.com");
  const int news = AddGroup("News"), sport = AddGroup("Sport");
  AddLink(ann, news);
  AddLink(bob, news);
  AddLink(bob, sport);
  TLORNEXTable& Links = *dm->tblLinks;

  ASSERT_TRUE(FilterLinksToMember(*dm, ann, true));
  EXPECT_EQ(Links.Filter(), QString("\"UserID\"=%1").arg(ann));
  EXPECT_TRUE(IsLinksFilteredToMember(*dm, ann));
  EXPECT_FALSE(IsLinksFilteredToMember(*dm, bob));
  // Ann has one link and bob two, so a count of 1 shows that the filter is in force.
  EXPECT_EQ(Links.RecordCount(), 1);
  // A miss inside the member's own filter is final.
  EXPECT_FALSE(LocateMemberGroupLink(*dm, ann, sport));
  EXPECT_TRUE(Links.Filtered());
  EXPECT_TRUE(LocateMemberGroupLink(*dm, ann, news));

  // Another filter is switched off to find the row.
  ASSERT_TRUE(FilterLinksToGroup(*dm, news));
  EXPECT_EQ(Links.Filter(), QString("\"GroupID\"=%1").arg(news));
  EXPECT_EQ(Links.RecordCount(), 2);
  // Bob's Sport row lies outside the News filter. The lookup finds it by switching the filter off,
  // so a caller that needs the filter must set it again.
  EXPECT_TRUE(LocateMemberGroupLink(*dm, bob, sport));
  EXPECT_FALSE(Links.Filtered());
  EXPECT_EQ(Links.FieldByName("GroupID")->AsInteger(), sport);

  EXPECT_TRUE(LocateFirstLinkOfMember(*dm, bob));
  EXPECT_EQ(Links.FieldByName("UserID")->AsInteger(), bob);
  EXPECT_FALSE(LocateFirstLinkOfMember(*dm, 99999));

  // Works in two steps, both logged: the group name becomes an ID, then the row is searched by
  // user and group. An unknown name becomes -1 and the lookup fails.
  EXPECT_TRUE(LocateTblLinksUserIDGroup(*dm, bob, "sport"));
  EXPECT_FALSE(LocateTblLinksUserIDGroup(*dm, bob, "Missing"));
  EXPECT_TRUE(log.contains(QString("LocateTblLinksUserIDGroup: sport = %1").arg(sport)));
  EXPECT_TRUE(log.contains(QString("LocateTblLinksUserIDGroup: %1: True").arg(bob)));
  EXPECT_TRUE(log.contains("LocateTblLinksUserIDGroup: Missing = -1"));
}

TEST_F(MemberLookupsTest, TheFilterCheckWalksLargeFilteredSets) {
  const int news = AddGroup("News");
  // AddLink writes the numbers as given, so these rows need no members behind them. The extra row
  // for user 7 in another group must stay out of the group's count of 205, and it makes two rows
  // for that user.
  for (int user = 1; user <= 205; ++user) AddLink(user, news);
  AddLink(7, news + 1);
  EXPECT_TRUE(FilterLinksToGroup(*dm, news));
  EXPECT_EQ(dm->tblLinks->RecordCount(), 205);
  EXPECT_TRUE(FilterLinksToMember(*dm, 7, true));
  EXPECT_EQ(dm->tblLinks->RecordCount(), 2);
  dm->tblLinks->Close();
  EXPECT_FALSE(FilterLinksToGroup(*dm, news));  // failures become False
}

}  // namespace
