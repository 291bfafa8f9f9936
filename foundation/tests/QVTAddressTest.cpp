/*
 * Checks how an address record turns into text and back: the one-line form with quoted,
 * tab-separated fields, the bars that stand for line breaks, and the card meant for reading. Most
 * round trips start from a completely filled sample, so a field that is lost or shifted breaks the
 * comparison with the original. The parsing tests reuse one record on purpose, to show that a
 * parse replaces all earlier content.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/QVTAddress.h"

namespace {

// The tab in the company and the CR LF in the street are there to strain the line form. The
// numbers go in as phone, fax and mobile, while the card prints mobile before fax.
TQVTAddress Full() {
  return MakeQVTAddress("Ann", "O'Neil", "Acme\tWorks", "1 Main St\r\nSuite 2", "Springfield", "IL", "62701", "USA",
                        "555-1", "555-2", "555-3", "Dr", EncodeDateTime(QDate(1975, 6, 7)), "female");
}

}  // namespace

TEST(QVTAddress, LineFormRoundTripKeepsTabsQuotesAndLineBreaks) {
  TQVTAddress a = Full();
  const QString line = QVTAddressToLine(a);
  EXPECT_FALSE(line.contains('\n') || line.contains('\r'));
  // The tab stays raw inside its quotes, so a reader has to honour quotes before it splits at
  // tabs.
  EXPECT_TRUE(line.startsWith("\"Ann\"\t\"O'Neil\"\t\"Acme\tWorks\"\t\"1 Main St|Suite 2\"\t"));
  EXPECT_TRUE(line.endsWith("\t\"F\""));
  EXPECT_EQ(StrToQVTAddress(line), a);

  // Quotes inside values are doubled, so no later field shifts.
  for (const char* tricky : {"say \"hi\"", "\"", "\"\"", "end\"", "\"start", "\"\t\"", "a\"\tb"}) {
    a = Full();
    a.FirstName = tricky;
    a.Company = tricky;
    a.Title = tricky;
    // The hardest value is quote, tab, quote, which looks just like a field boundary; only the
    // doubling of its quotes keeps it in one field.
    const TQVTAddress back = StrToQVTAddress(QVTAddressToLine(a));
    EXPECT_EQ(back, a) << tricky << " -> " << QVTAddressToLine(a).toStdString();
  }
  EXPECT_TRUE(QVTAddressToLine(Full()).contains("\"Acme\tWorks\""));
  a = Full();
  a.FirstName = "q\"x";
  EXPECT_TRUE(QVTAddressToLine(a).startsWith("\"q\"\"x\"\t"));

  // A bare LF in the street address also becomes a bar and reads back as CR LF.
  a = Full();
  a.Address = "line1\nline2";
  EXPECT_EQ(StrToQVTAddress(QVTAddressToLine(a)).Address, "line1\r\nline2");
}

TEST(QVTAddress, FieldCountsAndEmptyRecords) {
  TQVTAddress a;
  EXPECT_TRUE(IsQVTAddressEmpty(a));
  EXPECT_EQ(QVTAddressToLine(a), "");
  a.Address = " \r\n ";
  EXPECT_TRUE(IsQVTAddressEmpty(a));
  a.Gender = "M";
  EXPECT_FALSE(IsQVTAddressEmpty(a));

  QStringList fields;
  for (int i = 1; i <= 14; ++i) fields << QStringLiteral("\"f%1\"").arg(i);
  fields[12] = "\"\"";
  fields[13] = "\"m\"";
  // Nine fields are too few, and the record is cleared: the gender "M" set above does not survive.
  ParseQVTAddressLine(fields.mid(0, 9).join('\t'), a);
  EXPECT_EQ(a, TQVTAddress());
  // Ten fields, up to the fax, are enough, and the four missing ones come out empty.
  ParseQVTAddressLine(fields.mid(0, 10).join('\t'), a);
  EXPECT_EQ(a.FirstName, "f1");
  EXPECT_EQ(a.Fax, "f10");
  EXPECT_EQ(a.Mobile, "");
  EXPECT_EQ(a.Title, "");
  EXPECT_EQ(a.Gender, "");
  ParseQVTAddressLine(fields.join('\t'), a);
  EXPECT_EQ(a.Mobile, "f11");
  EXPECT_EQ(a.Title, "f12");
  EXPECT_EQ(a.Birthday, 0);
  EXPECT_EQ(a.Gender, "M");
  // Unquoted fields and empty ones are read too.
  ParseQVTAddressLine("a\tb\t\t\t\t\t\t\t\tz", a);
  // Two names, seven empty fields and "z" make ten, so "z" lands in the fax.
  EXPECT_EQ(a.FirstName, "a");
  EXPECT_EQ(a.Fax, "z");
  ParseQVTAddressLine("", a);
  EXPECT_EQ(a, TQVTAddress());
}

TEST(QVTAddress, BirthdayAndGender) {
  TQVTAddress a;
  // The text comes from the getter itself, so the test does not depend on a date format.
  SetQVTAddressBirthday(a, GetQVTAddressBirthdayText(Full()));
  EXPECT_EQ(a.Birthday, EncodeDateTime(QDate(1975, 6, 7)));
  SetQVTAddressBirthday(a, "31.31.31");
  EXPECT_EQ(a.Birthday, 0);
  SetQVTAddressBirthday(a, "");
  EXPECT_EQ(GetQVTAddressBirthdayText(a), "");

  EXPECT_EQ(GenderToText("m"), "Male");
  EXPECT_EQ(GenderToText("F"), "Female");
  EXPECT_EQ(GenderToText("X"), "");
  EXPECT_EQ(TextToGender("Female"), "F");
  EXPECT_EQ(TextToGender("male"), "M");
  EXPECT_EQ(TextToGender("other"), "");
  // "Mister" gives M and "fx" gives F, so the leading letter decides here, not the whole word.
  SetQVTAddressGender(a, "Mister");
  EXPECT_EQ(GetQVTAddressGenderText(a), "Male");
  SetQVTAddressGenderShort(a, "fx");
  EXPECT_EQ(a.Gender, "F");
  EXPECT_EQ(MakeQVTAddress("", "", "", "", "", "", "", "", "", "", "", "", 0, "Q").Gender, "");
}

TEST(QVTAddress, Bars) {
  // A CR LF pair counts as one break, so three breaks give three bars and not four.
  EXPECT_EQ(LineBreaksToBars("a\r\nb\nc\rd"), "a|b|c|d");
  EXPECT_EQ(BarsToLineBreaks("a|b", false), "a\r\nb");
  EXPECT_EQ(BarsToLineBreaks("a|b", true), "a<BR>b");
}

TEST(QVTAddress, Card) {
  TQVTAddress a;
  a.Company = "Acme";
  a.Phone = "555";
  // Without a personal name the company gets a label of its own and is not indented.
  EXPECT_EQ(FormatQVTAddressCard(a, true, true), "Company: Acme\r\n\r\nPhone: 555");

  EXPECT_EQ(FormatQVTAddressCard(Full(), true, true),
            "Title: Dr\r\nFirstName: Ann\r\nLastName: O'Neil\r\n\r\n"
            "     Acme\tWorks\r\n     1 Main St\r\n     Suite 2\r\n     Springfield\r\n     IL\r\n     62701\r\n     USA\r\n\r\n"
            "Phone: 555-1\r\nMobile: 555-3\r\nFax: 555-2");
  a = Full();
  a.Title = "";
  a.State = "";
  a.Phone = a.Mobile = a.Fax = "";
  EXPECT_EQ(FormatQVTAddressCard(a, false, false),
            "Acme\tWorks\r\n1 Main St\r\nSuite 2\r\nSpringfield\r\n62701\r\nUSA");
  a.LastName = "";
  // The empty title is dropped, yet an empty last name keeps its line next to a first name.
  EXPECT_TRUE(FormatQVTAddressCard(a, false, true).startsWith("FirstName: Ann\r\nLastName: \r\n\r\n"));
  EXPECT_EQ(FormatQVTAddressCard(TQVTAddress(), true, true), "");
}
