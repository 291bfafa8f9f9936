/*
 * Runs whole merges, from template text and a recipient's "NAME=value" lines to finished HTML,
 * plain text or a subject. Many tests go through the fixture's Html, Plain or Run, which collect
 * the fields used in the text and hand them with the values to ReplacePersonalizationFields.
 * Others build one TPersonalizationTemplate and render it for several recipients, to show that
 * nothing kept between renders reaches the wrong person. Groups, field types, join dates, folders
 * and logs come in through process-wide hooks, and dates through a fixed clock, so a test's
 * settings have to be undone before the next one runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QLocale>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "messages/FieldDefaults.h"
#include "messages/FieldValueSource.h"
#include "messages/MergeServices.h"
#include "messages/MessageSettings.h"
#include "messages/PersonalizationFiles.h"
#include "messages/PersonalizationDates.h"
#include "messages/PersonalizationMerge.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/RandomField.h"
#include "messages/tests/MergeTestSupport.h"
#include "platform/SpecialFolders.h"
#include "foundation/SettingsFolder.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

namespace {

// Recipient, sender, date format and current-year text are members, so a test can change one of
// them and merge again without repeating the rest.
class Merge : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Redirecting this folder into the temporary one keeps the tests away from the user's own
    // files there.
    SetSpecialFolderOverride(TSpecialFolder::LocalAppData, QString::fromStdString(fDir.file("local")));
    SetDatabaseSettings(QString(), false);
  }
  // Some hooks capture a test's local variables by reference. Clearing them here, which also
  // happens when an ASSERT ends a test early, keeps later code from calling into variables that
  // are gone.
  void TearDown() override {
    SetSpecialFolderOverride(TSpecialFolder::LocalAppData, QString());
    SetDatabaseSettings(QString(), false);
    SetDefaultGroupHook({});
    SetCustomFieldTypeHook({});
    SetGroupJoinDateHook({});
    SetSendLogHook({});
    SetDebugLogListenerForTests({});
  }

  // The text merged for Recipient with the fields it uses.
  QString Run(const QString& Text, TMergeTarget Target, const QStringList& Values,
              const QStringList* Defaults = &kNoDefaults) const {
    QString out;
    // The field list is taken from the text itself, so no field is left out. Tests about fields
    // missing from the list call ReplacePersonalizationFields directly.
    ReplacePersonalizationFields(Text, Target, fRecipient, FieldsUsedIn(Text), Values, Defaults, fSender,
                                 "<b>Sig</b>", fDateFormat, fCurrentYear, out);
    return out;
  }
  QString Html(const QString& Text, const QStringList& Values = {}) const { return Run(Text, TMergeTarget::Html, Values); }
  QString Plain(const QString& Text, const QStringList& Values = {}) const {
    return Run(Text, TMergeTarget::PlainText, Values);
  }
  QString File(const std::string& Name, const QByteArray& Content) const {
    const QString path = QString::fromStdString(fDir.file(Name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(Content), Content.size());
    return path;
  }

  // An empty list is not the same as nullptr: given nullptr, the merge turns to the defaults file
  // in the settings folder, as the Defaults test shows.
  static inline const QStringList kNoDefaults{};
  qvt::test::TempDir fDir;
  TSmtpAddress fRecipient{"Anna Maria Berg", "anna.berg@example.org"};
  TSmtpAddress fSender{"List Owner", "owner@example.net"};
  QString fDateFormat;
  QString fCurrentYear;
};

TEST_F(Merge, FieldsInAnyCaseEverywhere) {
  EXPECT_EQ(Plain("Hi %FirstName%, %FIRSTNAME% and %firstname%.", {"FIRSTNAME=Ann"}), "Hi Ann, Ann and Ann.");
  EXPECT_EQ(Plain("%Field:Web_Site% / %Field:City%", {"WEB SITE=www.example.org", "city=Oslo"}),
            "www.example.org / Oslo");
  // %MemberID% is looked up under INDEX, and a column placeholder under its bare number.
  EXPECT_EQ(Plain("%Company%|%MemberID%|%Column:2%", {"COMPANY=Acme", "INDEX=17", "2=col"}), "Acme|17|col");
  // A field the list does not name stays as written.
  QString out;
  ReplacePersonalizationFields("%FirstName% %LastName%", false, fRecipient, {"%FirstName%"}, {"FIRSTNAME=Ann"},
                               &kNoDefaults, fSender, "", "", "", out);
  EXPECT_EQ(out, "Ann %LastName%");
}

TEST_F(Merge, ValueListSource) {
  // Of two lines with the same name the first wins, lines without a name or without "=" are passed
  // over, and the value is everything after the first "=", so Note gives "a=b".
  const TValueListSource source({"City=Oslo", "CITY=Bergen", "=x", "noequals", "EMPTY=", "Note=a=b"});
  const TFieldKey city("CITY");
  EXPECT_EQ(source.Value(city), "Oslo");
  EXPECT_EQ(source.Value(city), "Oslo");  // found again where it was found first
  EXPECT_EQ(source.Value(TFieldKey("NOTE")), "a=b");
  // A value that is present but empty differs from one that is absent: the first gives an empty
  // string, the second no value at all.
  ASSERT_TRUE(source.FieldValue(TFieldKey("EMPTY")).has_value());
  EXPECT_TRUE(source.FieldValue(TFieldKey("EMPTY"))->isEmpty());
  EXPECT_FALSE(source.FieldValue(TFieldKey("NOEQUALS")).has_value());
  EXPECT_FALSE(source.FieldValue(TFieldKey("")).has_value());
  EXPECT_TRUE(TValueListSource({"EMPTY="}).FieldValue(TFieldKey("EMPTY")).has_value());
  // A hint from another source's order finds the right value.
  const TValueListSource other({"A=1", "B=2", "City=Lima"});
  // City stands first in source but third in other, so a remembered position has to be checked
  // against the name found there before it is used.
  EXPECT_EQ(other.Value(city), "Lima");
  EXPECT_EQ(source.Value(city), "Oslo");
  EXPECT_FALSE(TValueListSource().FieldValue(city).has_value());
  // Recipients whose names come in the same order, in another order, or with
  // a name missing: a key found in one always gives the value of the one asked.
  const TFieldKey zip("ZIP"), phone("PHONE");
  const struct {
    QStringList Lines;
    const char* Zip;
    const char* Phone;  // nullptr: no such value
  } recipients[] = {
      {{"ZIP=1", "PHONE=11"}, "1", "11"},
      {{"ZIP=2", "PHONE=22"}, "2", "22"},
      {{"PHONE=33", "ZIP=3"}, "3", "33"},
      {{"ZIP=4"}, "4", nullptr},
      {{"ZIP=5", "PHONE=55"}, "5", "55"},
      {{"zip=6", "Phone=66"}, "6", "66"},
  };
  // The second pass starts with whatever the keys remember from the last recipient, while the
  // first starts with fresh keys.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& r : recipients) {
      const TValueListSource values(r.Lines);
      // The third recipient has ZIP in second place and the fourth has only one line, so a
      // remembered position can lie past the end of the list.
      EXPECT_EQ(values.Value(zip), r.Zip) << r.Lines.join(',').toStdString();
      if (r.Phone)
        EXPECT_EQ(values.Value(phone), r.Phone) << r.Lines.join(',').toStdString();
      else
        EXPECT_FALSE(values.FieldValue(phone).has_value()) << r.Lines.join(',').toStdString();
    }
}

TEST_F(Merge, TemplateRendersEachRecipientAfresh) {
  TMessageMergeSettings settings;
  settings.Sender = fSender;
  settings.HasDefaults = true;
  settings.Defaults = {"COMPANY=%Email_User_Name%", "CITY=Nowhere"};
  const QString text = "%FirstName%|%Company%|%Field:City.UPCASE%|%SenderName%|%CONDITION:A=1%a%CONDITION:END%";
  TPersonalizationTemplate merge(text, FieldsUsedIn(text), TMergeTarget::Html, settings);
  // Bob's stored FIRSTNAME beats the name in his address. He has no CITY, so the default Nowhere
  // is used and then upper-cased, and without an "A~1" value his condition is false and its text
  // is removed. Escaping comes before the modifier, which is why the last recipient's "<b>" ends
  // as "&LT;B&GT;".
  const struct {
    TSmtpAddress Recipient;
    QStringList Values;
    const char* Expected;
  } recipients[] = {
      {{"Ann Lee", "ann@x.org"}, {"CITY=Oslo", "A~1=True"}, "Ann|Ann|OSLO|List Owner|a"},
      {{"Bob Ray", "bob@x.org"}, {"FIRSTNAME=Robert", "COMPANY=R&R"}, "Robert|R&amp;R|NOWHERE|List Owner|"},
      {{"", "cy@x.org"}, {"CITY=Oslo", "A~1=True"}, "|Cy|OSLO|List Owner|a"},
      {{"", "di@x.org"}, {"CITY=<b>"}, "|Di|&LT;B&GT;|List Owner|"},
  };
  QString out;
  // In the second round the first recipient follows the last one, so anything left over from an
  // earlier render would show.
  for (int round = 0; round < 2; ++round)
    for (const auto& r : recipients) {
      merge.Render(r.Recipient, TValueListSource(r.Values), out);
      EXPECT_EQ(out, r.Expected);
    }
  EXPECT_TRUE(merge.ConditionsValid());
}

// What a template keeps from one recipient to the next never shows in
// another's text: a run of changing values long enough that a field stops
// keeping its last value, then values drawn from three, so values repeat,
// change and come back at every distance; each recipient's text is the one
// a template made afresh gives.
TEST_F(Merge, KeptTextsNeverCrossRecipients) {
  TMessageMergeSettings settings;
  settings.Sender = fSender;
  settings.HasDefaults = true;
  const QString text = "<p>%FirstName.UPCASE% %Company% %Email.LINK% %Field:Web.ENC% %LastName.TICASE%</p>"
                       "%CONDITION:A=1%one%CONDITION:ELSE%other%CONDITION:END%";
  const QStringList fields = FieldsUsedIn(text);
  TPersonalizationTemplate kept(text, fields, TMergeTarget::Html, settings);
  QString out, fresh;
  // The fixed seed makes each run draw the same values, so a failure comes back at the same
  // recipient number.
  QRandomGenerator random(20261217);
  for (int r = 0; r < 4000; ++r) {
    // Each field draws its own value.
    const auto n = [&] { return QString::number(r < 300 ? r : int(random.bounded(3))); };
    // first and mail are drawn once and reused, because the name is checked again below and the
    // address must be the same in the values and in the recipient.
    const QString first = n(), mail = "a" + n() + "@x.org";
    const QStringList values{"FIRSTNAME=ann" + first, "COMPANY=B&" + n(), "EMAIL=" + mail, "WEB=http://x.org/~" + n(),
                             "LASTNAME=van berg" + n(), QString("A~1=") + (r % 2 ? "True" : "False")};
    const TSmtpAddress recipient{"Ann", mail};
    kept.Render(recipient, TValueListSource(values), out);
    TPersonalizationTemplate(text, fields, TMergeTarget::Html, settings).Render(recipient, TValueListSource(values),
                                                                                 fresh);
    ASSERT_EQ(out, fresh) << r;
    // Comparing the two outputs would miss a mistake made by both, so the recipient's own name is
    // looked for as well. The space after it keeps "ANN2" from matching "ANN29".
    ASSERT_TRUE(out.contains("ANN" + first + " ")) << r;
  }
}

TEST_F(Merge, RecipientFallbacks) {
  // With no values the recipient's address supplies the fields: the first word is the first name
  // and the last word the last name, so "Maria" appears only in the full name.
  EXPECT_EQ(Plain("%FirstName%/%LastName%/%FullName%/%Email%"),
            "Anna/Berg/Anna Maria Berg/anna.berg@example.org");
  SetDefaultGroupHook([] { return QString("Members"); });
  EXPECT_EQ(Plain("%Group%"), "Members");
  // A stored group beats the hook's, and with neither the text is "General".
  EXPECT_EQ(Plain("%Group%", {"GROUP=News"}), "News");
  SetDefaultGroupHook({});
  EXPECT_EQ(Plain("%Group%"), "General");
  // Both halves of the address are capitalised for reading: "anna.berg" becomes "Anna.Berg", and
  // "example.org" loses its ending.
  EXPECT_EQ(Plain("%Email_User_Name% at %Email_Domain_Name%"), "Anna.Berg at Example");
  EXPECT_EQ(Plain("%SenderName% <%SenderEmail%>"), "List Owner <owner@example.net>");
  EXPECT_EQ(Html("%Signature%"), "<b>Sig</b>");
}

TEST_F(Merge, Defaults) {
  const QStringList defaults{"FIRSTNAME=Friend", "CITY=%Email_Domain_Name%"};
  // The order is stored value, recipient, default. FIRSTNAME is empty, so "Anna" from the
  // recipient is used and beats the default "Friend". City has no such fallback and takes its
  // default, which is merged in turn.
  EXPECT_EQ(Run("Dear %FirstName%, %Field:City%", TMergeTarget::PlainText, {"FIRSTNAME="}, &defaults),
            "Dear Anna, Example");
  // A field with neither value nor default leaves nothing behind, not its placeholder.
  EXPECT_EQ(Run("%Company%.", TMergeTarget::PlainText, {}, &defaults), ".");
  fRecipient = {"", "zed@example.org"};
  EXPECT_EQ(Run("Dear %FirstName%,", TMergeTarget::PlainText, {}, &defaults), "Dear Friend,");

  // Without a list: the user's file first, "NIL" falling back to the program's.
  const QString user = File("qvt_pers.ddt", "[Defaults]\nCompany=Your Company\nCity=NIL\n");
  const QString program = File("Defaults.ddt", "[Defaults]\nCompany=Shipped\nCity=Shipped City\n");
  const TFieldDefaultsFiles files(user, program);
  EXPECT_EQ(files.Default("%Company%"), "Your Company");
  EXPECT_EQ(files.Default("%Field:City%"), "Shipped City");
  EXPECT_EQ(files.Default("%Field:Zip%"), "");
  QStringList list;
  // The list is keyed by upper-case field name without modifiers, and the condition in the input
  // gets no entry.
  BuildFieldDefaultsList(list, {"%Company%", "CONDITION:A=1", "%Field:City.UPCASE%"}, files);
  EXPECT_EQ(list, (QStringList{"COMPANY=Your Company", "CITY=Shipped City"}));
  // Files that do not exist give empty defaults, not an error.
  const TFieldDefaultsFiles missing(fDir.file("none.ddt").c_str(), fDir.file("none2.ddt").c_str());
  EXPECT_EQ(missing.Default("%Company%"), "");

  // The settings folder's file is read when the merge has no list.
  const QString settingsFile = GetSettingsFolder() + "qvt_pers.ddt";
  QFile f(settingsFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Defaults]\nCompany=From Settings\n");
  // QFile buffers what is written, so the file is closed before the defaults are read from it.
  f.close();
  EXPECT_EQ(GetFieldDefault("%Company%"), "From Settings");
  EXPECT_EQ(Run("%Company%", TMergeTarget::PlainText, {}, nullptr), "From Settings");
}

TEST_F(Merge, DatesUnderAFixedClock) {
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
  fDateFormat = "mmmm d, yyyy";
  EXPECT_EQ(Plain("%Date+7d%|%DATE%|%date-1y%"), "December 22, 2026|December 15, 2026|December 15, 2025");
  EXPECT_EQ(Plain("%CurrentDay% %CurrentMonth% %CurrentYear%"), "15 December 2026");
  // The offset moves the whole date before the part is taken: 15 December plus 20 days is 4
  // January, so the day shown is 4.
  EXPECT_EQ(Plain("%CurrentMonth-1m% %CurrentMonth+1m% %CurrentYear+1y% %CurrentDay+20d%"),
            "November January 2027 4");
  fCurrentYear = "-";
  EXPECT_EQ(Plain("%Date%"), "December 15,");
  // The year is hidden only if the resulting date falls in the current year; a month later it is
  // 2027 and stays.
  EXPECT_EQ(Plain("%Date+1m%"), "January 15, 2027");
  fDateFormat.clear();
  EXPECT_EQ(Plain("%Date%"), DateTimeToText(CurrentDateTime()));
  EXPECT_EQ(Plain("%DateCode%"), MakeDateCode("", CurrentDateTime()));
  EXPECT_EQ(Plain("%DateCode+1d%"), MakeDateCode("+1d", CurrentDateTime()));
  // A stored date value is shown in the message's format, with its offset.
  fDateFormat = "d mmm yyyy";
  fCurrentYear.clear();
  const QString stored = DateToShortText(EncodeDateTime(QDate(2024, 2, 28)));
  // 2024 is a leap year, so two days after 28 February is 1 March, by way of the 29th.
  EXPECT_EQ(Plain("%Field:Renewal_Date% %Field:Renewal_Date+2d%", {"RENEWAL DATE=" + stored}),
            "28 Feb 2024 1 Mar 2024");
  // A stored value that cannot be read as a date is shown as it stands.
  EXPECT_EQ(Plain("%Field:Renewal_Date%", {"RENEWAL DATE=soon"}), "soon");
  // So is a custom field of the date type, with and without an offset or modifier.
  SetCustomFieldTypeHook([](const QString& Name) { return Name == "Renewal" ? 10 : -1; });
  EXPECT_EQ(Plain("%Field:Renewal%|%Field:Renewal+2d%|%Field:Renewal.UPCASE%", {"RENEWAL=" + stored}),
            "28 Feb 2024|1 Mar 2024|28 FEB 2024");
  SetCustomFieldTypeHook({});
  // Nothing in the name "Renewal" says date, so without the hook the stored text goes through
  // unformatted.
  EXPECT_EQ(Plain("%Field:Renewal%", {"RENEWAL=" + stored}), stored);
  // With modifiers too the whole placeholder is replaced.
  fDateFormat = "mmmm";
  EXPECT_EQ(Plain("%CurrentMonth-1m.UPCASE%"), "NOVEMBER");
  // The clock moves between recipients.
  TMessageMergeSettings settings;
  settings.DateFormat = "d";
  TPersonalizationTemplate merge("%Date%", {"%Date%"}, TMergeTarget::PlainText, settings);
  QString out;
  merge.Render(fRecipient, TValueListSource(), out);
  EXPECT_EQ(out, "15");
  clock.Set(QDateTime(QDate(2026, 12, 16), QTime(0, 0, 1)));
  // The date is worked out at each render and not fixed when the template is built, so a long send
  // that passes midnight shows the new day.
  merge.Render(fRecipient, TValueListSource(), out);
  EXPECT_EQ(out, "16");
}

// Stored dates are formatted once per value and day: recipients sharing a date
// get the same text, and a new year shows the year the current-year text hid.
TEST_F(Merge, StoredDatesForManyRecipients) {
  // The clock starts one minute before the year ends, so a small step changes both the day and the
  // current year.
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)));
  TMessageMergeSettings settings;
  settings.DateFormat = "d mmm yyyy";
  settings.DateCurrentYear = "-";
  const QString text = "%Field:Renewal_Date%|%Field:Renewal_Date+1d%";
  TPersonalizationTemplate merge(text, FieldsUsedIn(text), TMergeTarget::PlainText, settings);
  const QString first = DateToShortText(EncodeDateTime(QDate(2026, 3, 1)));
  const QString second = DateToShortText(EncodeDateTime(QDate(2025, 7, 4)));
  // The first date comes back after another date and after text that is no date, so a kept text
  // must belong to its value. The two placeholders share a value but differ by an offset, so they
  // cannot share a text either.
  const struct {
    QString Stored;
    const char* Expected;
  } recipients[] = {{first, "1 Mar|2 Mar"}, {second, "4 Jul 2025|5 Jul 2025"}, {first, "1 Mar|2 Mar"},
                    {"soon", "soon|soon"},   {first, "1 Mar|2 Mar"},           {second, "4 Jul 2025|5 Jul 2025"}};
  QString out;
  for (const auto& r : recipients) {
    merge.Render(fRecipient, TValueListSource({"RENEWAL DATE=" + r.Stored}), out);
    EXPECT_EQ(out, r.Expected) << r.Stored.toStdString();
  }
  clock.Set(QDateTime(QDate(2027, 1, 1), QTime(0, 1, 0)));
  // The same stored value that gave "1 Mar" now has to show 2026, as that is no longer the current
  // year. A text kept from the day before would be wrong here, while the 2025 date reads the same
  // on both days.
  merge.Render(fRecipient, TValueListSource({"RENEWAL DATE=" + first}), out);
  EXPECT_EQ(out, "1 Mar 2026|2 Mar 2026");
  merge.Render(fRecipient, TValueListSource({"RENEWAL DATE=" + second}), out);
  EXPECT_EQ(out, "4 Jul 2025|5 Jul 2025");
}

TEST_F(Merge, ComputedFields) {
  SeedRandomFields(3);
  ResetRandomFieldValue();
  // The limit of 6 keeps each number to one digit, so the merged text is three characters long and
  // the digits can be compared by position.
  const QString twice = Plain("%Random:6%-%Random:6%");
  ASSERT_EQ(twice.size(), 3);
  EXPECT_EQ(twice[0], twice[2]);
  EXPECT_EQ(Plain("[%Random:0%][%Random:x%]"), "[][]");

  // Only files of the message folders are read; plain lines are escaped for HTML.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(fDir.file("Messages/sub"))));
  SetMessageSettingsHook([this] {
    TMessageSettings settings;
    settings.MessageFolders = {QString::fromStdString(fDir.file("Messages"))};
    return settings;
  });
  QStringList lines;
  // The hook holds a reference to the local list above, so it has to be cleared before this test
  // returns.
  SetDebugLogEntryHook([&lines](const QString& Tag, const QString& Text, bool) { lines << Tag + ": " + Text; });
  const QString text = File("Messages/note.txt", "line one\r\nline <two> & more\n");
  const QString html = File("Messages/note.htm", "<p>para</p>\r\n");
  const QString outside = File("outside.txt", "secret\n");
  // The folder "sub" exists, so this path would lead back to note.txt inside the message folder;
  // it is still refused.
  const QString dotted = QString::fromStdString(fDir.file("Messages/sub/../note.txt"));
  // In an HTML merge a text file is escaped, its line breaks become <BR> and the last break is
  // dropped. An .htm file goes in unchanged, and a plain text merge keeps the text as it is.
  EXPECT_EQ(Html("%Read_From_File:" + text + "%"), "line one<BR>line &lt;two&gt; &amp; more");
  EXPECT_EQ(Html("%Read_From_File:" + html + "%"), "<p>para</p>\r\n");
  EXPECT_EQ(Plain("%Read_From_File:" + text + "%"), "line one\r\nline <two> & more\n");
  EXPECT_EQ(Plain("[%Read_From_File:" + QString::fromStdString(fDir.file("Messages/gone.txt")) + "%]"), "[]");
  EXPECT_EQ(Plain("[%Read_From_File:" + outside + "%]"), "[]");
  EXPECT_EQ(Html("[%Read_From_File:" + dotted + "%]"), "[]");
  // The three refusals are the missing file, the one outside the folder and the dotted path. Each
  // merges as empty text, and the rest of the message is still made.
  EXPECT_EQ(lines.filter("ReadFromFileField: Refused").size(), 3) << lines.join("\n").toStdString();
  // One byte over the limit is the smallest size that must be turned away.
  File("Messages/big.txt", QByteArray(kMaxPersonalizationFileBytes + 1, 'x'));
  EXPECT_EQ(Plain("[%Read_From_File:" + QString::fromStdString(fDir.file("Messages/big.txt")) + "%]"), "[]");
  SetMessageSettingsHook({});
  SetDebugLogEntryHook({});

  fDateFormat = "yyyy-mm-dd";
  // A join date of 0 means that there is none and gives empty text instead of a formatted date.
  SetGroupJoinDateHook([](const QString& Group) {
    return Group == "News" ? EncodeDateTime(QDate(2021, 5, 6), QTime(13, 0)) : TDateTime(0);
  });
  EXPECT_EQ(Plain("%Group_Join_Date:News%|%Group_Join_Date:Other%"), "2021-05-06|");
}

TEST_F(Merge, ModifiersAndSeparators) {
  const QStringList v{"EMAIL=ann@example.org", "FIRSTNAME=smith-jones o'neil", "FIELD=a b&c",
                      "ADDRESS=1 Main St|Springfield", "WEB SITE=http://example.org/a b"};
  // LINK builds an anchor in HTML only, with "mailto:" added for the e-mail field; in plain text
  // the value stays as it is.
  EXPECT_EQ(Html("%Email.LINK%", v), "<A HREF=\"mailto:ann@example.org\">ann@example.org</A>");
  EXPECT_EQ(Plain("%Email.LINK%", v), "ann@example.org");
  EXPECT_EQ(Html("%Field:Web_Site.LINK%", v), "<A HREF=\"http://example.org/a b\">http://example.org/a b</A>");
  // With ENC and LINK together only the target is encoded, and the text shown to the reader keeps
  // its space.
  EXPECT_EQ(Html("%Field:Web_Site.ENC.LINK%", v),
            "<A HREF=\"http://example.org/a%20b\">http://example.org/a b</A>");
  // ENC encodes the space but leaves "&" alone, so the ampersand is then escaped for HTML and
  // stays bare in plain text.
  EXPECT_EQ(Html("%Field:Field.ENC%", v), "a%20b&amp;c");
  EXPECT_EQ(Plain("%Field:Field.ENC%", v), "a%20b&c");
  EXPECT_EQ(Html("%Email.LINK.ENC%", v), "<A HREF=\"mailto:ann@example.org\">ann@example.org</A>");
  EXPECT_EQ(Plain("%FirstName.UPCASE%", v), "SMITH-JONES O'NEIL");
  // TICASE starts a new word after a hyphen or an apostrophe as well as after a space.
  EXPECT_EQ(Plain("%FirstName.TICASE%", v), "Smith-Jones O'Neil");
  // LOCASE leaves the first letter a capital and lowers the rest, and it handles letters outside
  // ASCII.
  EXPECT_EQ(Plain("%FirstName.LOCASE%", {"FIRSTNAME=ÅSA Berg"}), "Åsa berg");
  EXPECT_EQ(Html("%Field:Address%", v), "1 Main St<BR>Springfield");
  EXPECT_EQ(Plain("%Field:Address%", v), "1 Main St\r\nSpringfield");
  EXPECT_EQ(Html("%Field:Address.LINK%", v), "<A HREF=\"1 Main St<BR>Springfield\">1 Main St<BR>Springfield</A>");
}

TEST_F(Merge, ValuesAreEscapedInHtmlOnly) {
  const QStringList v{"FIRSTNAME=<script>alert(\"x\")</script>", "COMPANY=Smith & Sons"};
  EXPECT_EQ(Html("<p>Dear %FirstName% of %Company%</p>", v),
            "<p>Dear &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; of Smith &amp; Sons</p>");
  EXPECT_EQ(Plain("Dear %FirstName% of %Company%", v), "Dear <script>alert(\"x\")</script> of Smith & Sons");
  // Quotes are escaped along with the angle brackets; otherwise the value's first character would
  // end the HREF attribute.
  EXPECT_EQ(Html("%FirstName.LINK%", {"FIRSTNAME=\"><img src=x>"}),
            "<A HREF=\"&quot;&gt;&lt;img src=x&gt;\">&quot;&gt;&lt;img src=x&gt;</A>");
  EXPECT_EQ(Html("%Company.UPCASE%", v), "SMITH &AMP; SONS");
  // The sender's name is text too; the signature is HTML by design.
  fSender.Name = "Tom & Jerry";
  EXPECT_EQ(Html("%SenderName% %Signature%"), "Tom &amp; Jerry <b>Sig</b>");
}

TEST_F(Merge, SubjectLosesLineBreaksAndNul) {
  const QStringList v{QStringLiteral("FIRSTNAME=Ann\r\nBcc: all@example.org"), "COMPANY=A|B",
                      QString("LASTNAME=x") + QChar(0) + "y"};
  // A subject is a single header line, and a break inside a value would start a new header. Line
  // breaks, bars and NUL are removed with nothing in their place, so "Ann" and "Bcc:" run
  // together.
  EXPECT_EQ(Run("Hello %FirstName% %Company% %LastName%", TMergeTarget::Subject, v),
            "Hello AnnBcc: all@example.org AB xy");
  EXPECT_EQ(Plain("%FirstName%", v), "Ann\r\nBcc: all@example.org");
}

TEST_F(Merge, ValuesNeverBecomeTemplateText) {
  const QStringList v{"FIRSTNAME=%Email%", "LASTNAME=%CONDITION:END%", "COMPANY=%CONDITION:X=1%"};
  // Merged values are not scanned again: the first name's "%Email%" stays as text, while the
  // template's own %Email% is replaced.
  EXPECT_EQ(Plain("%FirstName% %Email% %LastName%", v), "%Email% anna.berg@example.org %CONDITION:END%");
  EXPECT_EQ(Plain("%CONDITION:A=1%%Company%%CONDITION:END%", QStringList(v) << "A~1=True"), "%CONDITION:X=1%");
  // An empty value does not join the text around it into a field.
  EXPECT_EQ(Plain("%Fir%Company%stName%", {"COMPANY="}), "%FirstName%");
}

TEST_F(Merge, ConditionalText) {
  // The merge does not work out the conditions; it looks up their results among the values. The
  // key is the upper-case field, "~" and the compared value, so Country=France is found under
  // COUNTRY~FRANCE. For "Age&gt;=18" the entity is decoded and the key is "AGE>~18".
  const QString text =
      "Hello%CONDITION:Country=France% ami%CONDITION:ELSEIF:Country=Germany% Freund%CONDITION:ELSE% friend"
      "%CONDITION:END%, %FirstName%%CONDITION:Age&gt;=18%!%CONDITION:END%";
  // Fields come before conditions, an ELSEIF comes before the condition that opens its block, and
  // entities stay as written.
  EXPECT_EQ(FieldsUsedIn(text), (QStringList{"%FirstName%", "CONDITION:Country=Germany", "CONDITION:Country=France",
                                              "CONDITION:Age&gt;=18"}));
  const QStringList base{"FIRSTNAME=Ann"};
  EXPECT_EQ(Html(text, QStringList(base) << "COUNTRY~FRANCE=True" << "AGE>~18=True"), "Hello ami, Ann!");
  EXPECT_EQ(Html(text, QStringList(base) << "COUNTRY~FRANCE=False" << "COUNTRY~GERMANY=True"), "Hello Freund, Ann");
  // "No" and "0" count as false, so the ELSE branch is taken; the age condition has no value here,
  // so the "!" goes too.
  EXPECT_EQ(Html(text, QStringList(base) << "COUNTRY~FRANCE=No" << "COUNTRY~GERMANY=0"), "Hello friend, Ann");
  // Conditions without a value are false.
  EXPECT_EQ(Html(text, base), "Hello friend, Ann");
  // A block whose condition is not listed is removed.
  QString out;
  ReplacePersonalizationFields("a%CONDITION:Z=1%b%CONDITION:END%c", true, fRecipient, {"CONDITION:Y=1"}, {},
                               &kNoDefaults, fSender, "", "", "", out);
  EXPECT_EQ(out, "ac");
  // Syntax errors leave the blocks in the text; fields are still merged.
  EXPECT_EQ(Html("%CONDITION:A=1%%FirstName% %CONDITION:END%%CONDITION:END%", QStringList(base) << "A~1=True"),
            "%CONDITION:A=1%Ann %CONDITION:END%%CONDITION:END%");
  // A block that is not closed is a syntax error just like the surplus END above.
  EXPECT_EQ(Html("%CONDITION:A=1%%FirstName% and more", base), "%CONDITION:A=1%Ann and more");
  // A field inside a condition's header: compared as merged.
  ReplacePersonalizationFields("%CONDITION:X%FirstName%=1%yes%CONDITION:END%", false, fRecipient,
                               {"%FirstName%", "CONDITION:XAnn=1"}, {"FIRSTNAME=Ann", "XANN~1=True"}, &kNoDefaults,
                               fSender, "", "", "", out);
  // The header is merged first and becomes "XAnn=1", which matches the listed condition and is
  // then looked up as XANN~1.
  EXPECT_EQ(out, "yes");
  // ... with its modifiers applied.
  ReplacePersonalizationFields("%CONDITION:X%FirstName.UPCASE%=1%yes%CONDITION:END%", false, fRecipient,
                               {"%FirstName.UPCASE%", "CONDITION:XANN=1"}, {"FIRSTNAME=Ann", "XANN~1=True"},
                               &kNoDefaults, fSender, "", "", "", out);
  EXPECT_EQ(out, "yes");
}

TEST_F(Merge, FailureKeepsWhatWasMade) {
  QStringList log;
  SetDebugLogListenerForTests([&log](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
  SetDefaultGroupHook([]() -> QString { throw EError("no database"); });
  QString out;
  // The hook throws at %Group%, after the first name has been merged. The exception does not leave
  // the call: it is logged, and the remaining fields and blocks stay in the text as written.
  ReplacePersonalizationFields("%FirstName% %Group% %LastName%%CONDITION:A=1%x%CONDITION:END%", false, fRecipient,
                               {"%FirstName%", "%Group%", "%LastName%", "CONDITION:A=1"},
                               {"FIRSTNAME=Ann", "LASTNAME=Berg", "A~1=True"}, &kNoDefaults, fSender, "", "", "", out);
  EXPECT_EQ(out, "Ann %Group% %LastName%%CONDITION:A=1%x%CONDITION:END%");
  EXPECT_EQ(log.filter("ReplacePersonalizationFields: "), QStringList{"ReplacePersonalizationFields: ERROR: no database"});
  // The fields made before the failure with their modifiers applied.
  ReplacePersonalizationFields("%FirstName.UPCASE% %Email.LINK% %Group%", true, fRecipient,
                               {"%FirstName.UPCASE%", "%Email.LINK%", "%Group%"}, {"FIRSTNAME=Ann", "EMAIL=a@b.c"},
                               &kNoDefaults, fSender, "", "", "", out);
  EXPECT_EQ(out, "ANN <A HREF=\"mailto:a@b.c\">a@b.c</A> %Group%");
}

TEST_F(Merge, AttachmentList) {
  const QString cert = File("cert-17.pdf", "%PDF");
  File("shared.txt", "x");
  QStringList logged;
  SetSendLogHook([&logged](const QString& Line) { logged << Line; });
  const QString folder = QString::fromStdString(fDir.file(""));
  // The entries cover a file that exists, an empty name, a value with folder steps in it, an
  // inline image with its "CID//" prefix, and a field standing directly after the folder.
  const QStringList attachments{folder + "cert-%MemberID%.pdf", "", folder + "cert-%Field:Code%.pdf",
                                "CID//logo///" + folder + "shared.txt", folder + "%FirstName%shared.txt"};
  // The old entry shows that the target list is replaced and not added to.
  QStringList target{"old"};
  PersonalizeAttachmentList(target, attachments, fRecipient, true, "", "", fSender, nullptr,
                            {"INDEX=17", "CODE=../../etc/passwd", "FIRSTNAME=../"}, FieldsUsedIn(attachments.join(" ")));
  // The empty entry and the files not found are left out, and the inline entry keeps its prefix.
  EXPECT_EQ(target, (QStringList{cert, "CID//logo///" + folder + "shared.txt"}));
  // Slashes in a value become underscores, so "../../etc/passwd" turns into one file name in the
  // attachment folder and cannot lead out of it.
  EXPECT_EQ(logged, (QStringList{"Personalized attachment not found: " + folder + "cert-.._.._etc_passwd.pdf",
                                 "Personalized attachment not found: " + folder + ".._shared.txt"}));
  logged.clear();
  // With the flag off, missing files are dropped without a log line. There is no cert-18.pdf, no
  // CODE value, and the first name falls back to "Anna", so only the inline entry is left.
  PersonalizeAttachmentList(target, attachments, fRecipient, false, "", "", fSender, nullptr, {"INDEX=18"},
                            FieldsUsedIn(attachments.join(" ")));
  EXPECT_EQ(target, QStringList{"CID//logo///" + folder + "shared.txt"});
  EXPECT_TRUE(logged.isEmpty());
  SetSendLogHook({});
  // A missing file is dropped even when its name holds no field, and the target ends up empty
  // instead of keeping the previous result.
  PersonalizeAttachmentList(target, {folder + "none.pdf"}, fRecipient, true, "", "", fSender, nullptr, {}, {});
  EXPECT_TRUE(target.isEmpty());
}

}  // namespace
