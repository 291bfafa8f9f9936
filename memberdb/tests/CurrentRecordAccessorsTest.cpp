/*
 * Exercises the functions that read and write the record a table of the data module currently
 * stands on: members, pending and removed entries, groups, custom field cursors, and the SQL date,
 * folder and checksum texts beside them. A typical test adds a row with a fixture helper, calls an
 * accessor with *dm and reads the stored columns back. Many accessors take no key, so the right
 * record has to be current first; AddMember leaves its new member current and the following calls
 * build on that. Some setters need a table that is already in edit state, while others edit and
 * post by themselves when a flag says so. The clock stands still at kNow, which lets dates and
 * ages be compared exactly.
 */
#include <QDate>
#include <QDateTime>

#include "foundation/Exceptions.h"
#include "memberdb/CustomFieldCursors.h"
#include "memberdb/DatabaseFolderTexts.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/DatabaseStateChecksum.h"
#include "memberdb/GroupRecordAccessors.h"
#include "memberdb/RemovedEntryAccessors.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/tests/MemberRecordsFixture.h"
#include "testsupport/FixedClock.h"

namespace {

using qvt::test::MemberRecordsTest;
using qvt::test::ScopedFixedClock;

// Expected ages depend on this moment: a member recorded on 16 June 2024 is still one day short of
// 24 months. Moving it means working out the date cases again.
const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0));

// A TDateTime counts in days, so subtracting an int goes back whole days and keeps the time at
// noon.
TDateTime DaysBeforeNow(int Days) { return QDateTimeToDateTime(kNow) - Days; }

class CurrentRecordAccessorsTest : public MemberRecordsTest {
protected:
  // Being a member, the clock is set while the fixture object is constructed, before SetUp runs,
  // so records made during setup already get the fixed time.
  ScopedFixedClock clock{kNow};
  TLORNEXTable& Main() { return *dm->tblMain; }
  // Edits the current member, lets Write change it and posts.
  void EditMember(const std::function<void()>& Write) {
    // If Write throws, Post is not reached and the table stays in edit state, so a write that is
    // expected to fail should not go through this helper.
    Main().Edit();
    Write();
    Main().Post();
  }
};

// Domain is what follows the @, in upper case. TLD is neither simply the text after the last dot
// nor after the first: shop.co.uk gives CO.UK, while mail.example.com gives COM. Email itself
// loses its outer spaces but keeps its case, as Example.Org shows.
TEST_F(CurrentRecordAccessorsTest, TheEmailSetsDomainAndTopLevelDomainInUpperCase) {
  struct Case {
    const char* Email;
    const char* Stored;
    const char* Domain;
    const char* TLD;
  } cases[] = {
      {"ann@mail.example.com", "ann@mail.example.com", "MAIL.EXAMPLE.COM", "COM"},
      {"bob@shop.co.uk", "bob@shop.co.uk", "SHOP.CO.UK", "CO.UK"},
      {"  carl@Example.Org ", "carl@Example.Org", "EXAMPLE.ORG", "ORG"},
  };
  // AddMember leaves the new member current, so each round reads the row it has just added.
  for (const Case& c : cases) {
    AddMember(c.Email);
    EXPECT_EQ(Text(Main(), "Email"), c.Stored);
    EXPECT_EQ(Text(Main(), "Domain"), c.Domain) << c.Email;
    EXPECT_EQ(Text(Main(), "TLD"), c.TLD) << c.Email;
  }
}

TEST_F(CurrentRecordAccessorsTest, TheSameAddressInOtherCaseChangesNothing) {
  const int ann = AddMember("ann@example.com");
  // A ModifyDate of 0 serves as a marker: if the next call wrote the record, the date would become
  // kNow.
  EditMember([this] { SetDateTimeField(Main(), "ModifyDate", 0); });
  // The addresses differ in case alone, which counts as no change: the old spelling stays and the
  // date is not touched.
  SetCurrentMemberEmail(*dm, "ANN@EXAMPLE.COM", true);
  EXPECT_EQ(Text(Main(), "Email"), "ann@example.com");
  EXPECT_EQ(DateTimeField(Main(), "ModifyDate"), 0);

  SetCurrentMemberEmail(*dm, "ann@example.org", true);
  // The last argument, true, lets the setter edit and post on its own, so the table is back in
  // browse state without a Post here.
  EXPECT_EQ(Main().State(), dsBrowse);
  // The record is found again by its key, so the checks don't depend on where the cursor stands
  // after the address has changed.
  ASSERT_TRUE(Main().Locate("Index", ann, 0));
  EXPECT_EQ(Text(Main(), "Email"), "ann@example.org");
  EXPECT_EQ(Text(Main(), "TLD"), "ORG");
  EXPECT_DOUBLE_EQ(DateTimeField(Main(), "ModifyDate"), QDateTimeToDateTime(kNow));
}

// The search text keeps digits only, and of those at most the last 15. "(555) 123-4567 ext. 89"
// has 10 + 2 = 12 digits, which all stay, the extension included. Text without digits gives an
// empty result.
TEST_F(CurrentRecordAccessorsTest, MobileSearchTextKeepsTheLastDigits) {
  struct Case {
    const char* Mobile;
    const char* Raw;
  } cases[] = {
      {"+47 (912) 34-567", "4791234567"},
      {"(555) 123-4567 ext. 89", "555123456789"},
      {"0049 1234 5678 9012 345", "123456789012345"},  // 19 digits: the first four go
      {"no digits", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MobileSearchText(c.Mobile), c.Raw) << c.Mobile;

  AddMember("ann@example.com");
  // One call fills two columns: Mobile keeps the number as typed apart from the outer spaces,
  // MobileRaw gets the digits to search by. The setter relies on the edit state that EditMember
  // provides.
  EditMember([&] { SetCurrentMemberMobile(*dm, " 0049 1234 5678 9012 345 "); });
  EXPECT_EQ(Text(Main(), "MobileRaw"), "123456789012345");
  EXPECT_EQ(GetCurrentMemberMobile(*dm), "0049 1234 5678 9012 345");
}

// BirthMonthDay is month * 100 + day, so 4 July gives 7 * 100 + 4 = 704, whatever the year.
TEST_F(CurrentRecordAccessorsTest, TheBirthdayFillsItsMonthAndDay) {
  AddMember("ann@example.com");
  const TDateTime birthday = EncodeDateTime(QDate(1990, 7, 4));
  EditMember([&] { SetCurrentMemberBirthday(*dm, birthday); });
  EXPECT_EQ(GetCurrentMemberBirthday(*dm), birthday);
  EXPECT_EQ(Main().FieldByName("BirthMonthDay")->AsInteger(), 704);
  // A birthday of 0 means none: the date column becomes null, and the derived number must go back
  // to 0 with it or the member would still be found under 704.
  EditMember([&] { SetCurrentMemberBirthday(*dm, 0); });
  EXPECT_TRUE(Main().FieldByName("Birthday")->IsNull());
  EXPECT_EQ(Main().FieldByName("BirthMonthDay")->AsInteger(), 0);
}

TEST_F(CurrentRecordAccessorsTest, TheMemberReadsBackAsAddressCaptionAndRecord) {
  // The callback fills further columns of the new row before it is posted. The spaces around the
  // mobile number are there on purpose: the address record must give it back without them.
  const int ann = AddMember("ann@example.com", "Ann Lee", [](TLORNEXTable& t) {
    SetTextField(t, "Company", "Acme");
    SetTextField(t, "Address", "1 Main St\r\nFlat 2");
    SetTextField(t, "City", "Oslo");
    SetTextField(t, "Mobile", " 912 ");
    SetTextField(t, "Sex", "F");
  });
  EXPECT_EQ(GetCurrentMemberID(*dm), ann);
  EXPECT_EQ(GetCurrentMemberUID(*dm), QString("UID%1").arg(ann));
  const TSmtpAddress address = GetCurrentMemberAddress(*dm);
  EXPECT_EQ(address.Name, "Ann Lee");
  EXPECT_EQ(address.Email, "ann@example.com");
  // The caption is the email address when there is one, even though this member also has a name.
  EXPECT_EQ(GetCurrentMemberCaption(*dm), "ann@example.com");
  const TQVTAddress record = GetCurrentMemberAddressRecord(*dm);
  EXPECT_EQ(record.Company, "Acme");
  EXPECT_EQ(record.Address, "1 Main St\r\nFlat 2");
  EXPECT_EQ(record.Mobile, "912");
  EXPECT_EQ(record.Gender, "F");
  // Without an address the caption falls back to the full name.
  AddMember("", "No Address");
  EXPECT_EQ(GetCurrentMemberCaption(*dm), "No Address");
}

// Street, city, state and ZIP are replaced together as soon as one of them is given. A lone ZIP of
// 0468 therefore blanks the old street, city and state, because keeping them would mix two places
// into one address. If none is given the old block stays, unless OverwriteEmpty asks for it to be
// cleared.
TEST_F(CurrentRecordAccessorsTest, TheAddressBlockIsWrittenAsOneUnit) {
  // The lambda reads the current record at the moment it is called, so it shows the result of the
  // latest write.
  const auto stored = [this] {
    return QStringList{Text(Main(), "Address"), Text(Main(), "City"), Text(Main(), "State"), Text(Main(), "ZIP")};
  };
  const QStringList original{"1 Main St", "Oslo", "Viken", "0150"};
  struct Case {
    const char* What;
    const char* Address;
    const char* City;
    const char* State;
    const char* ZIP;
    bool OverwriteEmpty;
    QStringList Expected;
  } cases[] = {
      {"nothing given", "", "", "", "", false, original},
      {"only a ZIP", "", "", "", "0468", false, {"", "", "", "0468"}},
      {"only a street", "2 High St", "", "", "", false, {"2 High St", "", "", ""}},
      {"everything", "3 Low St", "Bergen", "Vestland", "5003", false, {"3 Low St", "Bergen", "Vestland", "5003"}},
      {"nothing, overwriting", "", "", "", "", true, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    // Every case starts with a fresh member holding the original block; otherwise the blanks of
    // one case would be the starting point of the next.
    AddMember("ann@example.com", "Ann Lee", [&](TLORNEXTable& t) {
      SetTextField(t, "Address", original[0]);
      SetTextField(t, "City", original[1]);
      SetTextField(t, "State", original[2]);
      SetTextField(t, "ZIP", original[3]);
    });
    TQVTAddress details;
    details.Address = c.Address;
    details.City = c.City;
    details.State = c.State;
    details.ZIP = c.ZIP;
    // The member is in browse state here; the first true makes the call do its own edit and post,
    // the flag after it is OverwriteEmpty.
    SetCurrentMemberFields(*dm, "Ann Lee", details, true, c.OverwriteEmpty, QString(), nullptr, QString());
    EXPECT_EQ(stored(), c.Expected) << c.What;
  }
}

// The first call runs without overwriting, so empty inputs leave the stored Company, Phone,
// Comments and Country alone. The second runs with overwriting and turns the same kind of empty
// input into cleared columns.
TEST_F(CurrentRecordAccessorsTest, MemberFieldsKeepWhatIsNotGiven) {
  AddMember("ann@example.com", "Old Name", [](TLORNEXTable& t) {
    SetTextField(t, "Company", "Acme");
    SetTextField(t, "Phone", "111");
    SetTextField(t, "Comments", "old notes");
    SetTextField(t, "Country", "Sweden");
  });
  // This guess fills in only what is still empty, so a country or language that is passed in
  // survives it.
  MemberRecordServices().GuessMemberCountry = [](const TSmtpAddress&, QString& Country, QString& Language) {
    if (Country.isEmpty()) Country = "Norway";
    if (Language.isEmpty()) Language = "Norwegian";
  };
  MemberRecordServices().LanguageNameToCode = [](const QString& Name) { return Name == "Norwegian" ? "no" : ""; };
  TQVTAddress details;
  details.Mobile = "+47 912 34 567";
  details.Birthday = EncodeDateTime(QDate(1980, 12, 24));
  details.Gender = "F";
  SetCurrentMemberFields(*dm, "Ann Lee", details, true, false, QString(), nullptr, QString());
  EXPECT_EQ(Text(Main(), "FullName"), "Ann Lee");
  // The full name is also split: "Ann Lee" gives the first name Ann and the last name Lee.
  EXPECT_EQ(Text(Main(), "FirstName"), "Ann");
  EXPECT_EQ(Text(Main(), "LastName"), "Lee");
  EXPECT_EQ(Text(Main(), "Company"), "Acme");
  EXPECT_EQ(Text(Main(), "Phone"), "111");
  EXPECT_EQ(Text(Main(), "Comments"), "old notes");
  EXPECT_EQ(Text(Main(), "Country"), "Sweden");  // a guess reaches the record only when overwriting
  EXPECT_EQ(Text(Main(), "Language"), "");
  EXPECT_EQ(Text(Main(), "MobileRaw"), "4791234567");
  // 24 December gives 12 * 100 + 24 = 1224.
  EXPECT_EQ(Main().FieldByName("BirthMonthDay")->AsInteger(), 1224);
  EXPECT_EQ(Text(Main(), "Sex"), "F");
  EXPECT_DOUBLE_EQ(DateTimeField(Main(), "ModifyDate"), QDateTimeToDateTime(kNow));

  // Now the empty name and company clear their columns, and the guessed Norway replaces Sweden
  // because no country was given. The language arrives as a name and is stored as the code that
  // LanguageNameToCode returns, here "no".
  SetCurrentMemberFields(*dm, "", TQVTAddress{}, true, true, "new notes", nullptr, "Norwegian");
  EXPECT_EQ(Text(Main(), "FullName"), "");
  EXPECT_EQ(Text(Main(), "Company"), "");
  EXPECT_EQ(Text(Main(), "Country"), "Norway");
  EXPECT_EQ(Text(Main(), "Language"), "no");
  EXPECT_EQ(Text(Main(), "Comments"), "new notes");
  EXPECT_TRUE(Main().FieldByName("Birthday")->IsNull());
}

TEST_F(CurrentRecordAccessorsTest, CustomFieldsNeedTheEditCall) {
  QStringList stored;
  // The service is replaced by a recorder, so the test sees the list that is handed over and no
  // custom field rows are written.
  MemberRecordServices().SetCustomFieldsOfCurrentUser = [&](TdmML&, const QStringList& Fields, bool) {
    stored = Fields;
  };
  AddMember("ann@example.com");
  const QStringList fields{"Colour=Blue"};
  SetCurrentMemberFields(*dm, "Ann", TQVTAddress{}, true, false, QString(), &fields, QString());
  EXPECT_EQ(stored, fields);
  // The record is put in edit state as a caller passing false for the edit flag would have it.
  // Custom fields are refused in that combination with EError.
  Main().Edit();
  EXPECT_THROW(SetCurrentMemberFields(*dm, "Ann", TQVTAddress{}, false, false, QString(), &fields, QString()), EError);
  // The edit opened above is still pending after the exception and is dropped here.
  Main().Cancel();
}

// StarStatusCriteria chooses the measure: 3 goes by ActivityCount, 2 by the months since
// RecordDate. For activity the limits are 10, 25 and 50, each included in its level: 9 is still
// None and 10 is already Star.
TEST_F(CurrentRecordAccessorsTest, StarLevelsFollowTheChosenMeasure) {
  MemberRecordServices().StarStatusCriteria = 3;
  struct Case {
    int Activity;
    const char* Text;
  } cases[] = {
      {9, "Star Status: None (Member has been active 9 times)"},
      {10, "Star Status: Star (Member has been active 10 times)"},
      {25, "Star Status: Double Star (Member has been active 25 times)"},
      {50, "Star Status: Super Star (Member has been active 50 times)"},
  };
  // The expected level is simply the position of the case, 0 to 3, so the cases have to stay in
  // rising order.
  int level = 0;
  for (const Case& c : cases) {
    AddMember("ann@example.com", "", [&](TLORNEXTable& t) { t.FieldByName("ActivityCount")->SetAsInteger(c.Activity); });
    EXPECT_EQ(GetCurrentMemberStarLevel(*dm), level++);
    EXPECT_EQ(GetCurrentMemberStarStatusText(*dm), c.Text);
  }
  MemberRecordServices().StarStatusCriteria = 2;
  AddMember("bob@example.com", "", [](TLORNEXTable& t) {
    SetDateTimeField(t, "RecordDate", EncodeDateTime(QDate(2024, 6, 16)));  // one day short of 24 months
  });
  // The unfinished 24th month is not counted, and 23 months are enough for level 1.
  EXPECT_EQ(GetCurrentMemberStarLevel(*dm), 1);
  EXPECT_EQ(GetCurrentMemberStarStatusText(*dm), "Star Status: Star (Member for 23 months)");
}

// Kinds 4 and 12 select an order; 0 and 13 are not known kinds and leave the one in force,
// MobileRaw, as it is.
TEST_F(CurrentRecordAccessorsTest, TheSortOrderChangesByKind) {
  SetMainIndexByKind(*dm, 4);
  EXPECT_EQ(Main().IndexFieldNames(), "FullName");
  SetMainIndexByKind(*dm, 12);
  EXPECT_EQ(Main().IndexFieldNames(), "MobileRaw");
  SetMainIndexByKind(*dm, 0);
  SetMainIndexByKind(*dm, 13);
  EXPECT_EQ(Main().IndexFieldNames(), "MobileRaw");
  // The same field name in other letters doesn't replace the spelling already in the index
  // property.
  SetMainIndexFieldNames(*dm, "mobileraw");
  EXPECT_EQ(Main().IndexFieldNames(), "MobileRaw");
}

TEST_F(CurrentRecordAccessorsTest, AFieldIsUpdatedForEveryMemberOfTheAddress) {
  const int first = AddMember("ann@example.com", "", [](TLORNEXTable& t) { SetTextField(t, "City", "Oslo"); });
  const int second = AddMember("ANN@example.com");
  const int other = AddMember("bob@example.com");
  // The filter hides the second and third member from this cursor. The update has to reach the
  // second one anyway, since it works by address and not by what the table shows.
  Main().SetFilter("\"City\"='Oslo'");
  Main().SetFiltered(true);
  EXPECT_TRUE(UpdateFieldOfEmailAddress(*dm, TSmtpAddress{"", " Ann@Example.com "}, "BounceCount", "3"));
  // An empty address is refused; otherwise every member without an address could be taken as a
  // match.
  EXPECT_FALSE(UpdateFieldOfEmailAddress(*dm, TSmtpAddress{"", ""}, "BounceCount", "5"));
  EXPECT_FALSE(UpdateFieldOfEmailAddress(*dm, TSmtpAddress{"", "ann@example.com"}, "NoSuchField", "5"));
  // A name from outside is a member field or nothing, whatever quotes it holds.
  EXPECT_FALSE(UpdateFieldOfEmailAddress(*dm, TSmtpAddress{"", "ann@example.com"}, "BounceCount\"=3, \"City", "5"));
  EXPECT_FALSE(UpdateFieldOfEmailAddress(*dm, TSmtpAddress{"", "ann@example.com"}, "Group", "5"));
  // The filter must go before the hidden members can be located, and Refresh makes the cursor read
  // the counts as they are now stored.
  Main().SetFiltered(false);
  Main().Refresh();
  // The values 5 from the refused calls must appear nowhere: both members of the address hold 3,
  // the other member still 0.
  for (const auto& [id, count] : {std::pair{first, 3}, {second, 3}, {other, 0}}) {
    ASSERT_TRUE(Main().Locate("Index", id, 0));
    EXPECT_EQ(Main().FieldByName("BounceCount")->AsInteger(), count) << id;
  }
}

TEST_F(CurrentRecordAccessorsTest, PendingAndLookupAddresses) {
  TLORNEXTable& Pending = *dm->tblPending;
  Pending.Append();
  // The setter only fills the fields of the row being appended, so it has to stand between Append
  // and Post.
  SetCurrentPendingAddress(*dm, TSmtpAddress{"Ann", "  ann@example.com "});
  Pending.Post();
  EXPECT_EQ(Text(Pending, "Email"), "ann@example.com");
  EXPECT_EQ(GetCurrentPendingAddress(*dm).Name, "Ann");
  const int bob = AddMember("bob@example.com", "Bob");
  // The lookup table is a cursor of its own; it is refreshed so that the member just added through
  // tblMain can be located.
  dm->tblMain_LookUp->Refresh();
  ASSERT_TRUE(dm->tblMain_LookUp->Locate("Index", bob, 0));
  EXPECT_EQ(GetLookupMemberAddress(*dm).Email, "bob@example.com");
}

TEST_F(CurrentRecordAccessorsTest, RemovedEntriesKeepAddressCustomFieldsGroupsAndNotes) {
  TLORNEXTable& Removed = *dm->tblRemoved;
  TQVTAddress postal;
  postal.FirstName = "Ann";
  postal.Address = "1 Main St\r\nFlat 2";
  postal.City = "Oslo";
  postal.Phone = "555";
  // The setters write into the row being inserted, and AppendAndPost posts it once the lambda
  // returns.
  AppendAndPost(Removed, [&] {
    SetDateTimeField(Removed, "Date", QDateTimeToDateTime(kNow));
    SetRemovedEntryAddress(*dm, TSmtpAddress{"Ann", "ann@example.com"});
    SetRemovedAddressFields(*dm, QVTAddressToStr(postal), {"Colour=Blue", "Size=M"});
    SetRemovedGroupsAndNotes(*dm, "11,12", "first line\r\nsecond line");
  });
  QStringList custom;
  // Address and custom fields come back from one call: the record as the result, the custom field
  // lines through the second argument.
  EXPECT_EQ(GetRemovedAddressRecord(*dm, custom), postal);
  EXPECT_EQ(custom, (QStringList{"Colour=Blue", "Size=M"}));
  // The readable text is the formatted address card followed by one line for each custom field.
  EXPECT_EQ(GetRemovedAddressText(*dm), FormatQVTAddressCard(postal, false, false) + "\r\nColour=Blue\r\nSize=M");
  QString groups, notes;
  GetRemovedEntryGroupsAndNotes(*dm, groups, notes);
  EXPECT_EQ(groups, "11,12");
  EXPECT_EQ(notes, "first line\r\nsecond line");
  EXPECT_EQ(GetRemovedEntryAddress(*dm).Email, "ann@example.com");

  // This entry has no address. The list still holds Colour and Size from the first entry, so the
  // getter has to empty it and not merely leave it alone.
  AppendAndPost(Removed, [&] {
    SetDateTimeField(Removed, "Date", QDateTimeToDateTime(kNow));
    SetRemovedGroupsAndNotes(*dm, "11", "");
  });
  // Groups and notes share the Notes column. With empty notes it holds the bare group list,
  // without a separator at its end.
  EXPECT_EQ(Text(Removed, "Notes"), "11");
  EXPECT_EQ(GetRemovedAddressRecord(*dm, custom), TQVTAddress{});
  EXPECT_TRUE(custom.isEmpty());
}

// Not every value that is set reads back unchanged: 9 and -9 both give 9, -1 and 0 both give -1. A
// reading of -9 is left to entries whose kind was never set, and setting -9 doesn't bring that
// state back.
TEST_F(CurrentRecordAccessorsTest, TheRemovalKindLivesInWasBounce) {
  TLORNEXTable& Removed = *dm->tblRemoved;
  AppendAndPost(Removed, [&] { SetDateTimeField(Removed, "Date", QDateTimeToDateTime(kNow)); });
  EXPECT_EQ(GetRemovedEntryKind(*dm), -9);  // never set
  struct Case {
    int Set;
    int Read;
  } cases[] = {{9, 9}, {-9, 9}, {-1, -1}, {0, -1}, {9, 9}};
  // The rounds reuse one record, so the final 9 also shows that an entry can change from -1 back
  // to 9.
  for (const Case& c : cases) {
    Removed.Edit();
    SetRemovedEntryKind(*dm, c.Set);
    Removed.Post();
    EXPECT_EQ(GetRemovedEntryKind(*dm), c.Read) << c.Set;
  }
}

TEST_F(CurrentRecordAccessorsTest, GroupReplyAddressImageAndMessageModes) {
  AddGroup("News", [this](TLORNEXTable&) { SetCurrentGroupReplyAddress(*dm, TSmtpAddress{"News Desk", " news@example.com "}); });
  EXPECT_EQ(Text(*dm->tblGroups, "ReplyEmail"), "news@example.com");
  EXPECT_EQ(GetCurrentGroupReplyAddress(*dm).Name, "News Desk");
  // Text that is not an email address is stored as empty, and the name "Desk" is not kept without
  // an address either.
  AddGroup("Other", [this](TLORNEXTable&) { SetCurrentGroupReplyAddress(*dm, TSmtpAddress{"Desk", "not an address"}); });
  EXPECT_EQ(Text(*dm->tblGroups, "ReplyEmail"), "");
  EXPECT_TRUE(IsSmtpAddressEmpty(GetCurrentGroupReplyAddress(*dm)));
  EXPECT_TRUE(GetCurrentGroupReplyAddress(*dm).Name.isEmpty());

  // The order of the checks matters. A locked group gets 99 although it is also empty, and an
  // empty group gets 161 although someone joined 10 days ago. Only after that does the age of the
  // last join decide: 1100 days give 162, 400 give 97, and 10 days or no date at all give 95.
  struct Case {
    bool Locked;
    int Members;
    int DaysSinceJoin;  // -1: no last join date
    int Image;
  } cases[] = {
      {true, 0, -1, 99}, {false, 0, 10, 161}, {false, 3, 1100, 162},
      {false, 3, 400, 97}, {false, 3, 10, 95}, {false, 3, -1, 95},
  };
  for (const Case& c : cases) {
    AddGroup("G", [&](TLORNEXTable& t) {
      t.FieldByName("Locked")->SetAsBoolean(c.Locked);
      t.FieldByName("MemberCount")->SetAsInteger(c.Members);
      // For -1 the date is not written at all, which tests a missing date and not a date of zero.
      if (c.DaysSinceJoin >= 0) SetDateTimeField(t, "LastJoinDate", DaysBeforeNow(c.DaysSinceJoin));
    });
    EXPECT_EQ(GetCurrentGroupImageIndex(*dm), c.Image) << c.Members << " " << c.DaysSinceJoin;
  }

  EXPECT_EQ(GetCurrentGroupReminderMode(*dm), gmmDefault);  // never set
  dm->tblGroups->Edit();
  SetCurrentGroupReminderMode(*dm, gmmNone);
  SetCurrentGroupWelcomeMessageMode(*dm, gmmCustom);
  dm->tblGroups->Post();
  // The mode is stored as a number, and 2 for gmmNone agrees with GroupMessageModeText(2), "None".
  EXPECT_EQ(dm->tblGroups->FieldByName("SendReminder")->AsInteger(), 2);
  EXPECT_EQ(GetCurrentGroupWelcomeMessageMode(*dm), gmmCustom);
  // The subscribe mode was not set and still reads as the default, so the three modes don't share
  // a column.
  EXPECT_EQ(GetCurrentGroupSubscribeAckMode(*dm), gmmDefault);
  EXPECT_EQ(GroupMessageModeText(0), "Default");
  EXPECT_EQ(GroupMessageModeText(1), "Custom");
  EXPECT_EQ(GroupMessageModeText(2), "None");
  EXPECT_EQ(GroupMessageModeText(3), "");
}

// The result is a comma-separated list of IDs, the smallest groups first when the last argument is
// true. When there is nothing to list, because no group qualifies or the limit is 0, it is "-1"
// and not an empty text.
TEST_F(CurrentRecordAccessorsTest, TopGroupsBySize) {
  EXPECT_EQ(GetTopGroupIDs(*dm, 3, true), "-1");
  const auto group = [this](int Members, bool Deleted) {
    return AddGroup("G", [&](TLORNEXTable& t) {
      t.FieldByName("MemberCount")->SetAsInteger(Members);
      t.FieldByName("GroupDeleted")->SetAsBoolean(Deleted);
    });
  };
  const int five = group(5, false), one = group(1, false), nine = group(9, false);
  // An empty group would come first among the smallest, and the deleted one with 7 members would
  // come second among the largest. Neither may appear in the lists below.
  group(0, false);
  group(7, true);
  EXPECT_EQ(GetTopGroupIDs(*dm, 2, true), QString("%1,%2").arg(one).arg(five));
  EXPECT_EQ(GetTopGroupIDs(*dm, 2, false), QString("%1,%2").arg(nine).arg(five));
  EXPECT_EQ(GetTopGroupIDs(*dm, 10, false), QString("%1,%2,%3").arg(nine).arg(five).arg(one));
  EXPECT_EQ(GetTopGroupIDs(*dm, 0, false), "-1");
}

TEST_F(CurrentRecordAccessorsTest, CustomFieldCursorsSearchUnfiltered) {
  TLORNEXTable& List = *dm->tblCustomFieldList;
  AppendAndPost(List, [&] { SetTextField(List, "Name", "Colour"); });
  const int colour = CurrentID(List);
  AppendAndPost(List, [&] { SetTextField(List, "Name", "Size"); });
  // The filter shows only Size, so Colour can be found only if the search lifts the filter first.
  // It stays off afterwards, which callers have to expect.
  List.SetFilter("\"Name\"='Size'");
  List.SetFiltered(true);
  EXPECT_TRUE(LocateCustomFieldByID(*dm, colour));
  EXPECT_FALSE(List.Filtered());
  ResetCustomFieldListIndex(*dm);
  EXPECT_EQ(List.IndexName(), "ByName");

  TLORNEXTable& Values = *dm->tblAssignedCustomFields;
  for (int user : {15001, 15002})
    AppendAndPost(Values, [&] {
      Values.FieldByName("UserID")->SetAsInteger(user);
      Values.FieldByName("FieldID")->SetAsInteger(colour);
    });
  Values.SetFilter("\"UserID\"=15002");
  Values.SetFiltered(true);
  // The same holds for the assigned values: the filter on user 15002 would hide the row of 15001.
  EXPECT_TRUE(LocateAssignedCustomField(*dm, 15001, colour));
  EXPECT_EQ(Values.FieldByName("UserID")->AsInteger(), 15001);
  EXPECT_FALSE(Values.Filtered());
  // Both the user and the field must match; a row of the same user for another field is not
  // enough.
  EXPECT_FALSE(LocateAssignedCustomField(*dm, 15001, colour + 1));
}

// The first argument decides on the quotes. Times use a 12-hour clock with a suffix, so 14:05:09
// becomes 02:05:09 pm.
TEST_F(CurrentRecordAccessorsTest, SqlDatesAndTheDatabaseStateChecksum) {
  const TDateTime value = QDateTimeToDateTime(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)));
  EXPECT_EQ(DateToSQLStr(false, value), "2026-03-07");
  EXPECT_EQ(DateToSQLStr(true, value), "'2026-03-07'");
  EXPECT_EQ(DateTimeToSQLStr(true, value), "'2026-03-07 02:05:09 pm'");

  const QString empty = GetDatabaseStateChecksum(*dm);
  // Each table adds its auto-increment value and then its record count: members 15000 and 0,
  // memberships 0 and 0, groups 10 and 0. The adjacent literals join into one string and are split
  // by table only for reading.
  EXPECT_EQ(empty, "150000" "00" "100");  // auto-increment starts of members, memberships, groups and no records
  AddMember("ann@example.com");
  const QString one = GetDatabaseStateChecksum(*dm);
  // One new member changes both of its numbers, to 15001 and 1; the parts of the other two tables
  // stay the same.
  EXPECT_EQ(one, "150011" "00" "100");
  dm->CloseAllTables();
  // With the tables closed there is no state to describe, and the result is empty, not an error.
  EXPECT_EQ(GetDatabaseStateChecksum(*dm), "");
}

// An empty path, "DB" and "%DB%" all mean the default folder and are written as "%DB%". Another
// path stays as given, with a slash added at its end if it is missing.
TEST(DatabaseFolderTexts, TheDefaultFolderIsWrittenPortably) {
  TDatabaseProperties properties;
  for (const char* path : {"", "DB", "%DB%"}) {
    properties.DatabasePath = path;
    EXPECT_EQ(GetDatabaseFolderText(properties), "%DB%") << path;
  }
  // The path is still "%DB%" from the last round of the loop, so this shows the placeholder being
  // resolved to the real default folder.
  EXPECT_EQ(GetPhotosFolder(properties), DefaultDatabasePath() + "Photos/");
  properties.DatabasePath = "/srv/lists/club";
  EXPECT_EQ(GetDatabaseFolderText(properties), "/srv/lists/club/");
  EXPECT_EQ(GetPhotosFolder(properties), "/srv/lists/club/Photos/");
}

}  // namespace
