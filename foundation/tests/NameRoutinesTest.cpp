#include <gtest/gtest.h>

#include "foundation/NameRoutines.h"

namespace {

struct SplitCase {
  QString full;
  bool keepInitials;
  QString first;
  QString last;
};

}  // namespace

TEST(NameRoutines, SplitFullName) {
  const std::vector<SplitCase> cases = {
      {"Anna Berg", false, "Anna", "Berg"},
      {"Dr. ANNA BERG", false, "Anna", "Berg"},
      {"Professor anna berg", false, "Anna", "Berg"},
      {"Mrs Berg", false, "", "Berg"},
      {"Mr. Berg", false, "", "Berg"},
      {"A. Berg", false, "", "Berg"},
      {"A. Berg", true, "A.", "Berg"},
      {"A.Berg", false, "", "Berg"},             // initial joined by a dot
      {"A.B. Berg", false, "", "Berg"},
      {"A.B. Berg", true, "A.B.", "Berg"},
      {"Berg, Anna", false, "Anna", "Berg"},
      {"\"Berg, Anna\"", false, "Anna", "Berg"},
      {"Jan van der Berg", false, "Jan", "van der Berg"},
      {"Jan van de Berg", false, "Jan", "van de Berg"},
      {"Ludwig von Berg", false, "Ludwig", "von Berg"},
      {"Anna Maria Berg", false, "Anna", "Berg"},
      {"mary-ann o'neil", false, "Mary-Ann", "O'Neil"},
      {"Anna", false, "Anna", ""},
      {"Al", false, "", ""},                      // a single word of two characters
      {"The Group", false, "", ""},
      {"user_12", false, "", ""},
      {"sales-team", false, "", ""},
      {"Anna B", false, "Anna", ""},             // a one-character last name is dropped
      {"", false, "", ""},
      {"   ", false, "", ""},
  };
  for (const SplitCase& c : cases) {
    QString first = "x", last = "y";
    SplitFullName(c.full, first, last, c.keepInitials);
    EXPECT_EQ(first, c.first) << c.full.toStdString();
    EXPECT_EQ(last, c.last) << c.full.toStdString();
  }
  EXPECT_EQ(ExtractFirstName("Dr. ANNA BERG", false), "Anna");
  EXPECT_EQ(ExtractFirstName("A. Berg", true), "A.");
  EXPECT_EQ(ExtractLastName("Jan VAN DER BERG"), "Van Der Berg");
}

TEST(NameRoutines, CaseFixing) {
  const std::vector<std::pair<QString, QString>> full = {
      {"ABC", "ABC"},             // short upper case stays
      {"ANNA BERG", "Anna Berg"},
      {"anna berg", "Anna Berg"},
      {"aNNA berg", "ANNA Berg"},
      {"", ""},
  };
  for (const auto& [in, out] : full) EXPECT_EQ(FormatFullName(in), out) << in.toStdString();

  EXPECT_EQ(FixNameCase("  mary-ann o'neil "), "Mary-Ann O'Neil");
  EXPECT_EQ(FixNameCase("McDonald"), "McDonald");
  EXPECT_EQ(FixNameCase("ANNE-MARIE"), "Anne-Marie");
  EXPECT_EQ(FormatLastName("VAN DER BERG"), "Van Der Berg");
  EXPECT_EQ(FormatLastName("van der Berg"), "van der Berg");
  EXPECT_EQ(FormatLastName("de la cruz"), "De La Cruz");
  EXPECT_EQ(CapitalizeLastWord(" anna berg "), "anna Berg");
  EXPECT_EQ(CapitalizeLastWord("anna"), "anna");

  // Non-ASCII letters are left alone by the case tests and changes.
  EXPECT_TRUE(IsLowerCaseText(QString::fromUtf8("j\xc3\xb6rg")));
  EXPECT_EQ(FixNameCase(QString::fromUtf8("\xc3\xa9mile zola")), QString::fromUtf8("\xc3\xa9mile Zola"));
  EXPECT_FALSE(IsSingleCaseText("123"));
  EXPECT_TRUE(IsUpperCaseText("A1"));
}

TEST(NameRoutines, ReorderCommaName) {
  EXPECT_EQ(ReorderCommaName("Berg, Anna", true, false), "Anna Berg");
  EXPECT_EQ(ReorderCommaName("BERG, ANNA", true, false), "Anna Berg");  // a reordered name is re-cased
  EXPECT_EQ(ReorderCommaName("Berg Jr., Anna", true, true), "Berg Jr., Anna");
  EXPECT_EQ(ReorderCommaName("Berg Jr., Anna", false, true), "Anna Berg Jr.");
  EXPECT_EQ(ReorderCommaName("van der Berg, Jan", true, true), "Jan van der Berg");
  EXPECT_EQ(ReorderCommaName(",Anna", true, false), ",Anna");           // a leading comma separates nothing
  EXPECT_EQ(ReorderCommaName("anna berg", true, false), "anna berg");
  EXPECT_EQ(ReorderCommaName("anna berg", true, true), "Anna Berg");
  EXPECT_EQ(JoinFirstAndLastName(" anna ", ""), "Anna");
  EXPECT_EQ(JoinFirstAndLastName("", "berg"), "Berg");
  EXPECT_TRUE(HasNamePrefixWord("VAN der Berg"));
  EXPECT_FALSE(HasNamePrefixWord("Vandenberg"));
}
