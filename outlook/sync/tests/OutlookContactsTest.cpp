#include "outlook/tests/MailClientFixture.h"

#include "foundation/DateRoutines.h"
#include "outlook/ContactCard.h"
#include "outlook/sync/OutlookContacts.h"

using namespace qvt::test;

namespace {

// A contact of the store that records the names of the properties set on it.
class TRecordingItem : public IMailItem {
public:
  explicit TRecordingItem(PMailItem Item) : fItem(std::move(Item)) {}
  QStringList Assigned;

  int Class() const override { return fItem->Class(); }
  QString EntryID() const override { return fItem->EntryID(); }
  std::shared_ptr<IMailFolder> Parent() const override { return fItem->Parent(); }
  QString Property(const QString& Name) const override { return fItem->Property(Name); }
  void SetProperty(const QString& Name, const QString& Value) override {
    Assigned.append(Name);
    fItem->SetProperty(Name, Value);
  }
  void Save() override { fItem->Save(); }
  void Delete() override { fItem->Delete(); }
  QList<TMailListMember> Members() const override { return fItem->Members(); }
  void AddMember(const TMailListMember& M) override { fItem->AddMember(M); }
  QString TransportHeaders() const override { return fItem->TransportHeaders(); }
  QString SenderSmtpAddress() const override { return fItem->SenderSmtpAddress(); }
  QString ReportText() const override { return fItem->ReportText(); }
  QStringList AttachmentContentIDs() const override { return fItem->AttachmentContentIDs(); }
  QList<TMailRecipient> Recipients() const override { return fItem->Recipients(); }
  QList<TMailRecipient> ReplyRecipients() const override { return fItem->ReplyRecipients(); }
  QList<TMailAttachment> Attachments() const override { return fItem->Attachments(); }
  void AddRecipient(const TMailRecipient& R) override { fItem->AddRecipient(R); }
  void ClearReplyRecipients() override { fItem->ClearReplyRecipients(); }
  void AddReplyRecipient(const TMailRecipient& R) override { fItem->AddReplyRecipient(R); }
  void AddAttachment(const TMailAttachment& A) override { fItem->AddAttachment(A); }
  void Move(const std::shared_ptr<IMailFolder>& T) override { fItem->Move(T); }
  QByteArray RawMessage() const override { return fItem->RawMessage(); }

private:
  PMailItem fItem;
};

using OutlookContacts = TOutlookTest<TDiskMailEnv>;

QString Short(int Y, int M, int D) { return DateToShortText(EncodeDateTime(QDate(Y, M, D))); }

TEST_F(OutlookContacts, ReadsTheFirstAddressAndTheDetails) {
  PMailItem c = Env.Contacts->CreateItem(olContactItem);
  const QList<std::pair<QString, QString>> fields = {
      {"Email1Address", "a@x.example; b@x.example"}, {"Email2Address", "second@example.org;third@example.org"},
      {"Email2DisplayName", "Second Display"},      {"Email3Address", "three@example.org"},
      {"Email3DisplayName", "x@y.example"},         {"FirstName", "Ann"},
      {"LastName", "Lee"},                          {"CompanyName", "Vantrel"},
      {"MailingAddressStreet", "1 Main St"},        {"MailingAddressCity", "Springfield"},
      {"MailingAddressState", "IL"},                {"MailingAddressPostalCode", "62701"},
      {"MailingAddressCountry", "USA"},             {"BusinessTelephoneNumber", "555 0100"},
      {"BusinessFaxNumber", "555 0101"},            {"MobileTelephoneNumber", "555 0102"},
      {"Title", "Dr"},                              {"Birthday", Short(1980, 2, 15)},
      {"Gender", "1"},                              {"Language", "German"},
      {"Categories", "News; Club"},                 {"Body", "Notes here"},
  };
  for (const auto& [name, value] : fields) c->SetProperty(name, value);
  c->Save();
  TOutlookContactDetails r = ReadOutlookContact(c);
  EXPECT_EQ(r.Email1.Email, "a@x.example");
  EXPECT_EQ(r.Email2.Email, "second@example.org");
  EXPECT_EQ(r.Email2.Name, "Second Display");  // no full name: the display name
  EXPECT_EQ(r.Email3.Email, "three@example.org");
  EXPECT_EQ(r.Email3.Name, "");  // a display name that is an address is not taken
  EXPECT_EQ(r.EntryID, c->EntryID());
  EXPECT_EQ(r.Categories, "News, Club");
  EXPECT_EQ(r.Language, "German");
  EXPECT_EQ(r.Notes, "Notes here");
  EXPECT_EQ(r.Details, MakeQVTAddress("Ann", "Lee", "Vantrel", "1 Main St", "Springfield", "IL", "62701", "USA",
                                      "555 0100", "555 0101", "555 0102", "Dr",
                                      EncodeDateTime(QDate(1980, 2, 15)), "F"));
  // With a full name, every address carries it; no birthday reads as none.
  c->SetProperty("FullName", "Ann Lee");
  c->SetProperty("Birthday", NoBirthdayText());
  c->SetProperty("Gender", "2");
  r = ReadOutlookContact(c);
  EXPECT_EQ(r.Email1.Name, "Ann Lee");
  EXPECT_EQ(r.Email2.Name, "Ann Lee");
  EXPECT_EQ(r.Details.Birthday, 0);
  EXPECT_EQ(r.Details.Gender, "M");
}

TEST_F(OutlookContacts, WritesTheMemberAssigningChangedFieldsOnly) {
  TContactMember m;
  m.Address = {"Ann Lee", " ann@example.org "};
  m.Details = MakeQVTAddress("", "", "Vantrel", "1 Main St", "Springfield", "IL", "62701", "USA", "555 0100", "",
                             " 555 0102 ", "Dr", 0, "f");
  m.Groups = "Book_Club,News";
  m.LanguageCode = "de";
  for (bool extended : {true, false}) {
    ResetOutlookModule();
    Settings = TOutlookSettings();
    Settings.UseExtendedMAPI = extended;
    auto fresh = std::make_shared<TRecordingItem>(Env.Contacts->CreateItem(olContactItem));
    WriteMemberToOutlookContact(fresh, m, true);
    // A new contact already reads "no birthday" and no fax: neither is assigned.
    EXPECT_FALSE(fresh->Assigned.contains("Birthday")) << extended;
    EXPECT_FALSE(fresh->Assigned.contains("BusinessFaxNumber")) << extended;
    EXPECT_TRUE(fresh->Assigned.contains("BusinessTelephoneNumber")) << extended;
    const PMailItem saved = Env.Session()->GetItemFromID(fresh->EntryID());
    const QList<std::pair<QString, QString>> expected = {
        {"Email1Address", "ann@example.org"}, {"FullName", "Ann Lee"},        {"FirstName", "Ann"},
        {"LastName", "Lee"},                  {"CompanyName", "Vantrel"},     {"MailingAddressCity", "Springfield"},
        {"MobileTelephoneNumber", "555 0102"}, {"Title", "Dr"},               {"Gender", "1"},
        {"Categories", "Book Club, News"},    {"FileAs", "Ann Lee"},          {"Language", "German"},
        {"Birthday", NoBirthdayText()},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(saved->Property(name), value) << name.toStdString();

    // Again over the saved contact: the equal phone, mobile and title are left alone.
    auto again = std::make_shared<TRecordingItem>(saved);
    m.Details.Birthday = EncodeDateTime(QDate(1980, 2, 15));
    WriteMemberToOutlookContact(again, m, false);
    for (const char* name : {"BusinessTelephoneNumber", "MobileTelephoneNumber", "Title", "Categories"})
      EXPECT_FALSE(again->Assigned.contains(name)) << name;
    EXPECT_TRUE(again->Assigned.contains("Birthday"));
    EXPECT_EQ(Env.Session()->GetItemFromID(saved->EntryID())->Property("Birthday"), Short(1980, 2, 15));
    // A member without birthday clears the contact's.
    m.Details.Birthday = 0;
    auto cleared = std::make_shared<TRecordingItem>(Env.Session()->GetItemFromID(saved->EntryID()));
    WriteMemberToOutlookContact(cleared, m, false);
    EXPECT_TRUE(cleared->Assigned.contains("Birthday"));
    EXPECT_EQ(Env.Session()->GetItemFromID(saved->EntryID())->Property("Birthday"), NoBirthdayText());
  }
}

TEST_F(OutlookContacts, CategoriesAndGroupNames) {
  const struct {
    const char* Categories;
    const char* Groups;
  } cases[] = {{"Book Club, News", "Book_Club,News"}, {"  Single Name ", "Single_Name"}, {"", ""}, {"A,,B", "A,B"}};
  for (const auto& c : cases) EXPECT_EQ(CategoriesToGroupNames(c.Categories), c.Groups) << c.Categories;
  EXPECT_EQ(CategoryFromGroupName("Book_Club_2"), "Book Club 2");
}

TEST_F(OutlookContacts, ExchangeAddressesResolveOnlyWithTheSwitch) {
  EXPECT_EQ(ConvertExchangeAddress("Ann Lee <ann@example.org>"), "ann@example.org");
  EXPECT_EQ(ConvertExchangeAddress("/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN"), "");
  ResetOutlookModule();
  Settings.UseExtendedMAPI = false;
  EXPECT_EQ(ConvertExchangeAddress("Ann Lee <ann@example.org>"), "");
}

}  // namespace
