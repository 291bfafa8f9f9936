#include "outlook/export/tests/ExportFixture.h"

#include <QDirIterator>
#include <QProcess>

#include "outlook/export/ContactsExport.h"
#include "outlook/export/DistListExport.h"

using namespace qvt::test;

namespace {

// The vCard files of the store read by another program's vCard parser
// (python3-vobject): one line a card, "kind|FN|EMAIL|CATEGORIES|MEMBER,...".
const char* const kReader = R"(
import sys, vobject
rows = []
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        for card in vobject.readComponents(f.read()):
            def values(name):
                return [c.value for c in card.contents.get(name, [])]
            cats = values("categories")
            cats = ",".join(sorted(v for c in cats for v in (c if isinstance(c, list) else [c])))
            rows.append("|".join([",".join(values("kind")) or "individual", ",".join(values("fn")),
                                  ",".join(values("email")), cats, ",".join(sorted(values("member")))]))
print("\n".join(sorted(rows)))
)";

using CardReadBack = ExportTest;

TEST_F(CardReadBack, AnotherVCardParserReadsTheContactsAndTheList) {
  QProcess probe;
  probe.start("/usr/bin/python3", {"-c", "import vobject"});
  if (!probe.waitForFinished(30000) || probe.exitCode() != 0) GTEST_SKIP() << "python3-vobject is not installed";
  const int club = Group("Chess_Club");
  const int ann = NamedMember("ann@example.org", "Ann; Lee", {club, sports});
  const int bob = NamedMember("bob@example.org", "Bob Stone", {sports});
  TContactsExport(*dm).AddMembers(TOutlookFolder(), {ann, bob}, {true, true});
  TDistListExport(*dm, Folder() + "/Settings.ini").CreateDistributionList(TOutlookFolder(), "Sports", true);
  ASSERT_TRUE(Boxes().isEmpty()) << Boxes().join("\n").toStdString();

  QProcess reader;
  reader.start("/usr/bin/python3", QStringList{"-c", kReader} + CardFiles());
  ASSERT_TRUE(reader.waitForFinished(30000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  const QStringList rows = QString::fromUtf8(reader.readAllStandardOutput()).trimmed().split('\n');
  EXPECT_EQ(rows, (QStringList{"group|Sports|||mailto:ann@example.org,mailto:bob@example.org",
                               "individual|Ann; Lee|ann@example.org|Chess Club,Sports|",
                               "individual|Bob Stone|bob@example.org|Sports|",
                               "individual|Jane Doe|jane@example.org||"}))
      << rows.join("\n").toStdString();
}

}  // namespace
