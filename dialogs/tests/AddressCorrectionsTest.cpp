#include <gtest/gtest.h>

#include <QStringList>

#include "dialogs/AddressCorrections.h"

namespace {

struct TCorrectionCase {
  const char* what;
  QString address;
  bool conservative;
  QStringList candidates;
  bool result;
};

TEST(SuggestEmailAddressCorrections, EachKindOfFaultGivesItsCandidatesInOrder) {
  const QList<TCorrectionCase> cases = {
      {"digit for the @", "john.doe2example.com", false, {"john.doe@example.com"}, true},
      {"digit for the @, conservative", "john.doe2example.com", true, {"john.doe@example.com"}, true},
      {"last 2 replaced, 2 before it kept", "jo2hn2example.com", true, {"jo2hn@example.com"}, true},
      {"no 2 and no @", "john.example.com", false, {}, false},
      // The deleted blank repeats the blank-free text, which is not added again.
      {"blank for the dot", "john@example com", false, {"john@examplecom", "john@example.com"}, true},
      {"blank for the dot, conservative", "john@example com", true, {"john@examplecom"}, false},
      {"missing dot before a generic name", "john@examplenet", true, {"john@example.net"}, true},
      {"missing dot before another ending, conservative", "john@exampleuk", true, {}, false},
      {"missing dot before another ending", "john@exampleuk", false, {"john@exampl.euk", "john@exampleuk.com"},
       true},
      {"accents in both parts", "jöhn@exämple.com", true, {"jöhn@example.com", "john@example.com"}, true},
      {"comma for a dot", "john@example,com", true, {"john@example.com"}, true},
      {"capital accents", "JÖHN@ÉXAMPLE.COM", true, {"JÖHN@EXAMPLE.COM", "JOHN@EXAMPLE.COM"}, true},
      {"Š and š", "Šeš@example.com", true, {"Seš@example.com", "Ses@example.com"}, true},
      {"stray character deleted", "jo#hn@example.com", false, {"john@example.com"}, true},
      {"stray character kept when conservative", "jo#hn@example.com", true, {}, false},
      {"nothing to correct", "john@example.com", false, {}, true},
      {"a fault without a correction", "@example.com", false, {}, false},
  };
  for (const TCorrectionCase& c : cases) {
    QStringList candidates{"left over"};
    EXPECT_EQ(SuggestEmailAddressCorrections(c.address, candidates, c.conservative), c.result) << c.what;
    EXPECT_EQ(candidates, c.candidates) << c.what;
  }
}

TEST(FixEmailAddress, ChangesTheAddressOnlyToAValidCandidate) {
  struct TFixCase {
    QString address;
    bool conservative;
    bool result;
    QString after;
  };
  const QList<TFixCase> cases = {
      {"john@example.com", true, true, "john@example.com"},
      {"john.doe2example.com", true, true, "john.doe@example.com"},
      {"jöhn@exämple.com", true, true, "john@example.com"},
      {"john@example com", true, false, "john@example com"},
      {"john@example com", false, true, "john@example.com"},
      {"john@exampleuk", false, true, "john@exampl.euk"},
      {"no-at-sign.example", false, false, "no-at-sign.example"},
  };
  for (const TFixCase& c : cases) {
    QString address = c.address;
    EXPECT_EQ(FixEmailAddress(address, c.conservative), c.result) << c.address.toStdString();
    EXPECT_EQ(address, c.after) << c.address.toStdString();
  }
}

}  // namespace
