#include <gtest/gtest.h>

#include <QFile>

#include <deque>

#include "dialogs/AddressUpdate.h"
#include "dialogs/tests/MemberDialogsFixture.h"
#include "memberdb/MainWindowServices.h"

namespace qvt::test {
namespace {

class AddressUpdateTest : public MemberDialogsTest {
protected:
  void SetUp() override {
    MemberDialogsTest::SetUp();
    ann = Member("ann@old.org", "Ann Lee");
    bob = Member("bob@old.org", "Bob Stone");
    carol = Member("carol@keep.net", "Carol King");
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      questions << text;
      if (answers.empty()) return TMessageAnswer::No;
      const TMessageAnswer a = answers.front();
      answers.pop_front();
      return a;
    });
    MainWindowServices().HideProgress = [this](bool beep) { beeps << beep; };
    settings.Change.Validation.CheckAddressesValid = true;
  }
  TAddressUpdateForm Batch(const QStringList& Lines) {
    TAddressUpdateForm form;
    form.Batch = Lines.join("\n");
    return form;
  }
  int ann = 0, bob = 0, carol = 0;
  QStringList questions;
  std::deque<TMessageAnswer> answers;
  QList<bool> beeps;
  TAddressUpdateSettings settings;
};

TEST_F(AddressUpdateTest, OneAddressAndOneDomain) {
  TAddressUpdate update(*dm, settings);
  TAddressUpdateForm form = PrefillAddressUpdate({"", " ann@old.org "}, {"", "ann@new.org"});
  EXPECT_EQ(form.OldAddress, "ann@old.org");
  EXPECT_EQ(form.OldDomain, "old.org");
  EXPECT_EQ(form.NewDomain, "New.org");
  EXPECT_TRUE(update.Run(TAddressUpdatePage::Single, form, false));
  EXPECT_EQ(EmailOf(ann), "ann@new.org");
  EXPECT_TRUE(update.Failures.isEmpty());

  form.OldDomain = "old.org";
  form.NewDomain = "fresh.org";
  answers = {TMessageAnswer::Yes};
  EXPECT_TRUE(update.Run(TAddressUpdatePage::Domain, form, false));
  EXPECT_EQ(EmailOf(bob), "bob@fresh.org") << questions.join("/").toStdString() << update.Failures.join("/").toStdString();
  EXPECT_EQ(EmailOf(ann), "ann@new.org");
  EXPECT_EQ(EmailOf(carol), "carol@keep.net");
}

TEST_F(AddressUpdateTest, OKEnablingAndRefusals) {
  struct TCase {
    TAddressUpdatePage Page;
    TAddressUpdateForm Form;
    bool Enabled;
    const char* Refusal;
  };
  const TCase cases[] = {
      {TAddressUpdatePage::Single, {"a@x.org", "b@x.org", "", "", ""}, true, ""},
      {TAddressUpdatePage::Single, {"a@x.org", "b", "", "", ""}, false, ""},
      {TAddressUpdatePage::Single, {"a@x.org", "a@x.org", "", "", ""}, true,
       "You have specified the same old and new addresses."},
      {TAddressUpdatePage::Single, {"a@x.org", "A@x.org", "", "", ""}, true, ""},  // case counts
      {TAddressUpdatePage::Domain, {"", "", "x.org", "y.org", ""}, true, ""},
      {TAddressUpdatePage::Domain, {"", "", "x.org", "y", ""}, false, ""},
      {TAddressUpdatePage::Domain, {"", "", "x.org", "x.org", ""}, true,
       "You have specified the same old and new domains."},
      {TAddressUpdatePage::Batch, {"", "", "", "", "a@x.org,b@x.org"}, true, ""},
      {TAddressUpdatePage::Batch, {"", "", "", "", "a@x.org b@x.org"}, false, ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(AddressUpdateOKEnabled(c.Page, c.Form), c.Enabled) << c.Form.NewAddress.toStdString();
    EXPECT_EQ(AddressUpdateRefusal(c.Page, c.Form), c.Refusal) << c.Form.NewAddress.toStdString();
  }
}

TEST_F(AddressUpdateTest, ABatchFileWithYesToAll) {
  const QString file = Folder() + "/pairs.csv";
  const QByteArray bytes =
      "\"carol@keep.net\",\"carol@new.net\"\r\nno comma here\r\n\r\nbob@old.org,not an address\r\nx,y@z.org\r\n"
      "ann@old.org,ann2@new.org\r\n";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  TAddressUpdateForm form;
  ASSERT_TRUE(LoadAddressUpdateFile(file, form.Batch));
  EXPECT_FALSE(form.Batch.contains('"'));
  answers = {TMessageAnswer::All};
  settings.AlwaysShowProcessingFailures = true;
  TAddressUpdate update(*dm, settings);
  EXPECT_TRUE(update.Run(TAddressUpdatePage::Batch, form, false));
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(questions[0], "Line 2 could not be processed: \r\n\r\nComma not specified\r\n\r\nContinue processing?");
  EXPECT_EQ(EmailOf(carol), "carol@new.net");
  EXPECT_EQ(EmailOf(ann), "ann2@new.org");
  EXPECT_EQ(EmailOf(bob), "bob@old.org");  // a failed line changes nobody
  ASSERT_EQ(update.Failures.size(), 3);    // the empty line adds none
  EXPECT_EQ(update.Failures[0], "Comma not specified|no comma here");
  EXPECT_TRUE(update.Failures[1].startsWith("New address invalid: ")) << update.Failures[1].toStdString();
  EXPECT_TRUE(update.Failures[1].endsWith("|bob@old.org,not an address"));
  EXPECT_EQ(update.Failures[2], "Old address not specified|x,y@z.org");
  EXPECT_TRUE(update.ShowSummary(TAddressUpdatePage::Batch));
  EXPECT_EQ(TAddressUpdate::SummaryHeading(), "Quorvant was unable to update all of your email addresses");
  // The file is only read.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(AddressUpdateTest, NoEndsTheBatchAndAnEmptyLineGivesNoReason) {
  TAddressUpdate update(*dm, settings);
  answers = {TMessageAnswer::Yes, TMessageAnswer::No};
  EXPECT_FALSE(update.Run(TAddressUpdatePage::Batch,
                          Batch({"carol@keep.net,carol@new.net", "", "bad", "ann@old.org,ann@new.org"}), false));
  ASSERT_EQ(questions.size(), 2);
  EXPECT_EQ(questions[0], "Line 2 could not be processed: \r\n\r\n\r\n\r\nContinue processing?");
  EXPECT_EQ(EmailOf(carol), "carol@new.net");
  EXPECT_EQ(EmailOf(ann), "ann@old.org");
  EXPECT_TRUE(update.Failures.isEmpty());  // No ends the batch before the line is listed
  EXPECT_FALSE(TAddressUpdate(*dm, settings).ShowSummary(TAddressUpdatePage::Batch));
}

TEST_F(AddressUpdateTest, TheBeepAboveOneHundredLines) {
  for (const int lines : {100, 101}) {
    beeps.clear();
    QStringList pairs;
    for (int i = 0; i < lines; ++i) pairs << QStringLiteral("p%1@x.org,q%1@x.org").arg(i);
    TAddressUpdate update(*dm, settings);
    EXPECT_TRUE(update.Run(TAddressUpdatePage::Batch, Batch(pairs), false));
    EXPECT_EQ(beeps, QList<bool>{lines > 100}) << lines;
  }
}

}  // namespace
}  // namespace qvt::test
