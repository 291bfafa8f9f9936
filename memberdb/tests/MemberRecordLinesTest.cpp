/*
 * Builds one fixed member record, passes it with different options to TMemberRecordLines::Build,
 * and compares the lines returned. The first test switches on one part at a time, the second
 * combines parts as plain text and as CSV, and the third tries the quoting on a record that has
 * custom fields alone. No database is needed.
 */
#include <gtest/gtest.h>

#include "memberdb/MemberPropertyNumbers.h"
#include "memberdb/MemberRecordLines.h"

namespace {

// A record with a multi-line street, a comma and a quote in values, and
// every other property named "P<n>" with the value "v<n>" (empty for some).
TMemberRecordData Record() {
  TMemberRecordData d;
  // Properties is indexed by property number, so every number needs its place before the values
  // are set by index.
  d.Properties.resize(kMemberPropertyCount);
  for (int n = 0; n < kMemberPropertyCount; ++n) {
    d.Properties[size_t(n)].Name = QStringLiteral("P%1").arg(n);
    d.Properties[size_t(n)].Text = QStringLiteral("t%1").arg(n);
    // Values 3, 10, 17, 24, 31, 38 and so on are empty. That is why P24 and P31 are missing from
    // the expected "other" lines.
    d.Properties[size_t(n)].Value = n % 7 == 3 ? QString() : QStringLiteral("v%1").arg(n);
  }
  // Changes Text and leaves Value at "v<n>", so the expected lines show which of the two was read:
  // Gender gives "t15", but P18 gives "v18".
  auto set = [&](int N, const QString& Text) { d.Properties[size_t(N)].Text = Text; };
  set(mpEmail, "ann@example.com");
  set(mpFullName, "Smith, Ann");
  set(mpTitle, "Dr");
  set(mpFirstName, "Ann");
  set(mpLastName, "Smith");
  set(mpUserID, "12");
  set(mpBirthday, "");
  set(mpFax, "");
  set(mpCompany, "");
  set(mpAddress, "1 High St\nFlat \"B\"\n");
  set(mpCity, "Leeds");
  set(mpState, "");
  d.LanguageName = "English";
  d.Groups = "Alpha,Beta";
  // "=1+2" looks like a spreadsheet formula. It stays as it is in plain text and gets an
  // apostrophe in front in CSV.
  d.CustomFields = {{"Town", "York"}, {"Note", "=1+2"}};
  d.History = {{"  01/02/2026", "Message sent to member"}};
  d.SubscriptionReport = "Alpha: since 2026";
  return d;
}

QStringList Lines(TMemberRecordOptions o) { return TMemberRecordLines::Build(Record(), o); }

TEST(MemberRecordLines, EachPartGivesItsLines) {
  // Each set of options switches on a single part, so a line from any other part would make the
  // comparison fail. Headings are left at their default.
  TMemberRecordOptions identity;
  identity.IncludeMain = true;
  identity.Separator = "///";
  TMemberRecordOptions address;
  address.IncludeAddress = true;
  address.Separator = "///";
  TMemberRecordOptions other;
  other.IncludeOther = true;
  other.Separator = "///";
  TMemberRecordOptions custom;
  custom.IncludeCustomFields = true;
  custom.Separator = "///";
  TMemberRecordOptions history;
  history.IncludeHistory = true;
  history.Separator = ": ";
  TMemberRecordOptions subscription;
  subscription.IncludeSubscriptionDetails = true;
  // Empty identity and address fields such as Birthday keep their line, while empty properties in
  // the "other" part are dropped. The second street line gets a blank caption, and the line break
  // at the end of the street adds no line. Custom fields, history and subscription details begin
  // with an empty line.
  const struct {
    const char* Name;
    TMemberRecordOptions Options;
    QStringList Expected;
  } cases[] = {
      {"identity", identity,
       {"Title///Dr", "First Name///Ann", "Last Name///Smith", "User ID///12", "Birthday///", "Gender///t15",
        "Language///English", "Email///ann@example.com", "Phone///t11", "Mobile///t12"}},
      {"address", address,
       {"Address///1 High St", " ///Flat \"B\"", "City///Leeds", "State/Province///", "ZIP/Postcode///t9",
        "Country///t10"}},
      {"other", other,
       {"Groups///Alpha,Beta", "P18///v18", "P19///v19", "P21///v21", "P22///v22", "P23///v23", "P25///v25",
        "P26///v26", "P27///v27", "P28///v28", "P29///v29", "P30///v30", "P32///v32", "P33///v33", "P34///v34",
        "P35///v35", "P36///v36", "P40///v40", "P41///v41", "P42///v42", "P43///v43", "P44///v44"}},
      {"custom fields", custom, {"", "Town///York", "Note///=1+2"}},
      {"history", history, {"", "History:", "  01/02/2026: Message sent to member"}},
      {"subscription", subscription, {"", "Subscription Details:", "Alpha: since 2026"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.Options), c.Expected) << c.Name;
}

TEST(MemberRecordLines, TheWholeRecordAsTextAndAsCsv) {
  TMemberRecordOptions text;
  text.IncludeMain = text.IncludeAddress = text.IncludeOther = text.IncludeCustomFields = text.IncludeHistory = true;
  const QStringList t = Lines(text);
  // With several parts together, a short block of email, full name and groups comes first, closed
  // by an empty line.
  EXPECT_EQ(t.mid(0, 4), (QStringList{"Email: ann@example.com", "Full Name: Smith, Ann", "Groups: Alpha,Beta", ""}));
  // With the address the street is one value; the identity lines come from the properties.
  EXPECT_TRUE(t.contains("P6: v6"));
  EXPECT_TRUE(t.contains("P2: v2"));
  EXPECT_FALSE(t.contains("P0: v0"));
  EXPECT_FALSE(t.contains("P20: v20"));
  EXPECT_EQ(t.mid(t.size() - 3), (QStringList{"", "History:", "  01/02/2026: Message sent to member"}));

  TMemberRecordOptions csv = text;
  // History is left out, and headings are off, so the result holds nothing but pairs of name and
  // value.
  csv.IncludeHistory = false;
  csv.WithHeadings = false;
  csv.CsvQuoting = true;
  csv.Separator = ",";
  const QStringList c = Lines(csv);
  // Quotes are added just where a value needs them: the address stays bare, while the commas in
  // "Smith, Ann" and "Alpha,Beta" would otherwise split the columns.
  EXPECT_EQ(c.mid(0, 3), (QStringList{"Email,ann@example.com", "Full Name,\"Smith, Ann\"", "Groups,\"Alpha,Beta\""}));
  // Every named line is kept in CSV, empty or not; formulas are guarded.
  EXPECT_TRUE(c.contains("P3,"));
  EXPECT_TRUE(c.contains("Note,'=1+2"));
  // The empty lines that separate the parts in plain text would be blank rows in CSV.
  EXPECT_FALSE(c.contains(""));
}

TEST(MemberRecordLines, CsvQuotesCommasQuotesAndLineBreaks) {
  TMemberRecordData d;
  // Names are quoted like values, and a quote inside is doubled: x"y becomes "x""y". A leading "@"
  // gets the apostrophe that guards formulas, but "-3" is left alone because it is a plain number.
  // Properties stays empty here, which Build must accept when custom fields are the one part asked
  // for.
  d.CustomFields = {{"a,b", "x\"y"}, {"plain", "line1\nline2"}, {"minus", "-3"}, {"at", "@home"}};
  TMemberRecordOptions o;
  o.IncludeCustomFields = true;
  o.CsvQuoting = true;
  o.WithHeadings = false;
  o.Separator = ",";
  EXPECT_EQ(TMemberRecordLines::Build(d, o),
            (QStringList{"\"a,b\",\"x\"\"y\"", "plain,\"line1\nline2\"", "minus,-3", "at,'@home"}));
}

}  // namespace
