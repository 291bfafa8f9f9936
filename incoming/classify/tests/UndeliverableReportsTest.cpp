#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "foundation/IniFile.h"
#include "foundation/ListOptions.h"
#include "foundation/SettingsFolder.h"
#include "incoming/classify/ListMailServices.h"
#include "incoming/listreplies/tests/ListRepliesFixture.h"
#include "incoming/retrieval/tests/RetrievalTestSupport.h"

namespace qvt::test {
namespace {

// The reports of data/reports, each fetched from a Dovecot mailbox by the
// list account's retrieval and classified as list mail over a database in
// which every address a report names is a member. The options are those of
// a fresh install: no list files in the settings folder.
class UndeliverableReportsTest : public RetrievalTest {
protected:
  void SetUp() override {
    RetrievalTest::SetUp();
    TMemIniFile ini(GetSettingsIniFilename());
    LoadOptions(ini, program.bounce.Options);
    program.dm = dm.get();
    InstallListReplyServices(&program);
    settings.Classify.Bounce = program.bounce.Options;
    classify = [this](TMessageState& S) { return ProcessListMailMessage(S, *dm, settings); };
  }
  void TearDown() override {
    InstallListReplyServices(nullptr);
    RetrievalTest::TearDown();
  }
  // "hard" or "soft" for a member whose failure was counted, '' otherwise.
  QString Counted(const QString& Email) {
    QString kind;
    for (const THistory& h : History()) {
      if (h.Email.compare(Email, Qt::CaseInsensitive) != 0) continue;
      if (h.Code == bhHardCounted) kind += QStringLiteral("hard");
      if (h.Code == bhSoftCounted) kind += QStringLiteral("soft");
    }
    return kind;
  }

  TTestListReplyProgram program;
  TListMailProgramSettings settings;
};

struct TReportCase {
  const char* file;
  std::map<QString, QString> failed;  // address: "hard" or "soft"
  QStringList bystanders;             // members the report names that must not count
};

const TReportCase kReports[] = {
    {"postfix-user-unknown.eml", {{"pf.gone@example.com", "hard"}}, {}},
    // A pipe command as final recipient and a bare host are no addresses.
    {"postfix-pipe-command.eml", {{"pf.pipe@example.org", "hard"}}, {}},
    {"zimbra-over-quota.eml", {{"zb.full@zimbra.example", "soft"}}, {}},
    {"exim-report.eml", {{"ex.gone@exim.example", "hard"}}, {}},
    // Without delivery-status part: the failed-recipients header and the
    // answer lines below each address.
    {"exim-plain.eml", {{"ex.plain@exim.example", "hard"}, {"ex.full@exim.example", "soft"}}, {}},
    // The member's address is the original recipient; the final one is the
    // receiving side's alias.
    {"sendmail-two-recipients.eml", {{"sm.alias@sendmail.example", "hard"}, {"sm.big@sendmail.example", "soft"}}, {}},
    {"qmail.eml", {{"qm.gone@qmail.example", "hard"}, {"qm.quota@qmail.example", "soft"}}, {}},
    {"courier.eml", {{"co.gone@courier.example", "hard"}}, {}},
    {"opensmtpd.eml", {{"os.gone@opensmtpd.example", "hard"}}, {}},
    {"exchange-online.eml", {{"ms.gone@corp.example.com", "hard"}}, {}},
    {"exchange-legacy-german.eml", {{"ms.legacy@firma.example", "hard"}}, {}},
    {"gmail.eml", {{"gm.gone@gmail.example", "hard"}}, {}},
    {"yahoo.eml", {{"yh.gone@yahoo.example", "hard"}}, {}},
    {"amazon-ses.eml", {{"ses.gone@example.net", "hard"}}, {}},
    {"domino.eml", {{"dm.gone@domino.example", "hard"}}, {}},
    {"gateway-reputation.eml", {{"gw.rep@filtered.example", "soft"}}, {}},
    {"gateway-policy-5-1.eml", {{"gw.policy@secure.example", "soft"}}, {}},
    {"gateway-plain-empty-sender.eml", {{"gw.plain@plain.example", "hard"}}, {}},
    {"mailer-daemon-no-domain.eml", {{"nd.gone@nodomain.example", "hard"}}, {}},
    // Nothing of these counts.
    {"gmail-delay.eml", {}, {"gm.slow@slowmail.example"}},
    {"postfix-delayed.eml", {}, {"pf.slow@slow.example"}},
    {"exim-delay-warning.eml", {}, {"ex.slow@exim.example"}},
    {"success-notice.eml", {}, {"ok.member@corp.example.com"}},
    {"success-relayed.eml", {}, {"ok.relayed@relay.example"}},
    {"autoreply-vacation.eml", {}, {"vac.member@example.com", "rob.colleague@example.com"}},
    {"autoreply-exchange.eml", {}, {"ex.away@corp.example.com"}},
    {"feedback-report.eml", {}, {"fb.member@isp.example"}},
    {"ordinary-mail.eml", {}, {"bob.member@example.com", "carol.member@example.com"}},
};

TEST_F(UndeliverableReportsTest, EachServersReportCountsItsFailedMembersByKindAndNothingElseCounts) {
  int order = 0;
  for (const TReportCase& c : kReports) {
    const QByteArray raw = ReadFixtureBytes("reports/" + QString::fromLatin1(c.file));
    ASSERT_FALSE(raw.isEmpty()) << c.file;
    Add(++order, raw);
    for (const auto& [address, kind] : c.failed) AddMemberWith(address);
    for (const QString& address : c.bystanders) AddMemberWith(address);
  }
  ASSERT_TRUE(RunOnce()) << run->Pop().LastError().toStdString();

  int expected = 0, found = 0, agreeing = 0, falseCounts = 0;
  for (const TReportCase& c : kReports) {
    SCOPED_TRACE(c.file);
    for (const auto& [address, kind] : c.failed) {
      ++expected;
      const QString counted = Counted(address);
      if (!counted.isEmpty()) ++found;
      if (counted == kind) ++agreeing;
      EXPECT_EQ(counted, kind) << address.toStdString();
    }
    for (const QString& address : c.bystanders) {
      const QString counted = Counted(address);
      if (!counted.isEmpty()) ++falseCounts;
      EXPECT_EQ(counted, "") << address.toStdString();
    }
  }
  std::cout << "Reports: " << std::size(kReports) << "; failed addresses found " << found << " of " << expected
            << "; kind agreeing " << agreeing << " of " << expected << "; false counts " << falseCounts << "\n";
  EXPECT_EQ(seen.size(), int(std::size(kReports)));
}

}  // namespace
}  // namespace qvt::test
