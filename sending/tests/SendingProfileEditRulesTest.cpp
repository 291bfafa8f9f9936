#include <gtest/gtest.h>

#include "foundation/tests/MessageRecorder.h"
#include "sending/AmazonSesEndpoint.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfileEditRules.h"
#include "sending/SendingProfileListRules.h"

namespace {

using P = TProfilePage;

// Walks the wizard from the method page: the pages reached going forward
// until Finish, then back from Details to the method page.
struct WizardPath {
  QList<P> forward, back;
};
WizardPath Walk(int Method) {
  WizardPath path;
  bool finished = false;
  P page = P::Method;
  for (int guard = 0; guard < kProfilePageCount && !finished; ++guard) {
    path.forward << page;
    page = StepTarget(page, Method, TProfileStep::Forward, finished);
  }
  page = P::Details;
  for (int guard = 0; guard < kProfilePageCount; ++guard) {
    path.back << page;
    if (page == P::Method) break;
    page = StepTarget(page, Method, TProfileStep::Back, finished);
  }
  return path;
}

}  // namespace

TEST(ProfileEditorNavigation, WizardPathsPerMethod) {
  const struct {
    int method;
    QList<P> forward;
  } cases[] = {
      {pmDefaultSoftware, {P::Method, P::Details}},
      {pmOutlook, {P::Method, P::Details}},
      {pmTestSender, {P::Method, P::Details}},
      {pmSmtp, {P::Method, P::Smtp, P::Details}},
      {pmInternalServer, {P::Method, P::InternalServer, P::Details}},
      {pmAmazonApi, {P::Method, P::AmazonApi, P::Details}},
      {pmAmazonSmtp, {P::Method, P::AmazonSmtp, P::Details}},
  };
  for (const auto& c : cases) {
    const WizardPath path = Walk(c.method);
    EXPECT_EQ(path.forward, c.forward) << c.method;
    QList<P> back = c.forward;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(path.back, back) << c.method;
  }
  bool finished = true;
  EXPECT_EQ(StepTarget(P::Method, pmSmtp, TProfileStep::Back, finished), P::Method);
  EXPECT_FALSE(finished);
}

TEST(ProfileEditorLoad, AmazonSmtpHostShowsOnTheAmazonPageAndTheDefaultNameStaysEmpty) {
  ResetAmazonSesEndpoint();
  EXPECT_EQ(MethodShownForProfile(pmSmtp, "email-smtp.eu-west-1.amazonaws.com"), pmAmazonSmtp);
  EXPECT_EQ(MethodShownForProfile(pmSmtp, "smtp.example.org"), pmSmtp);
  EXPECT_EQ(MethodShownForProfile(pmInternalServer, "email-smtp.eu-west-1.amazonaws.com"), pmInternalServer);
  EXPECT_EQ(StoredProfileName(true, "SMTP: smtp.example.org"), "");
  EXPECT_EQ(StoredProfileName(false, " Office "), "Office");
}

TEST(ProfileEditorNavigation, TabsAndHeadingsFollowTheMethod) {
  for (int method : {pmNone, pmDefaultSoftware, pmSmtp, pmInternalServer, pmAmazonApi, pmAmazonSmtp}) {
    EXPECT_TRUE(PageTabShown(P::Details, method));
    EXPECT_TRUE(PageTabShown(P::Method, method));
    EXPECT_EQ(PageTabShown(P::Smtp, method), method == pmSmtp);
    EXPECT_EQ(PageTabShown(P::InternalServer, method), method == pmInternalServer);
    EXPECT_EQ(PageTabShown(P::AmazonApi, method), method == pmAmazonApi);
    EXPECT_EQ(PageTabShown(P::AmazonSmtp, method), method == pmAmazonSmtp);
  }
  EXPECT_EQ(PageHeading(P::Details, true), "Profile Settings");
  EXPECT_EQ(PageHeading(P::Details, false), "Edit Sending Profile");
  EXPECT_EQ(PageHeading(P::Method, true), "Create Sending Profile");
  EXPECT_EQ(PageHeading(P::Method, false), "Select Sending Method");
}

TEST(ProfileEditorMethod, SelectedMethodFromTheButtons) {
  const auto with = [](auto set) {
    TMethodButtons b;
    set(b);
    return b;
  };
  const struct {
    TMethodButtons buttons;
    bool amazonApi;
    int method;
  } cases[] = {
      {TMethodButtons{}, false, pmNone},
      {with([](TMethodButtons& b) { b.MapiChecked = true; }), false, pmDefaultSoftware},
      // The MAPI button does not count while the Outlook panel stands in its place.
      {with([](TMethodButtons& b) { b.MapiChecked = true, b.OutlookPanelShown = true; }), false, pmNone},
      {with([](TMethodButtons& b) { b.OutlookChecked = true, b.OutlookPanelShown = true; }), false, pmOutlook},
      {with([](TMethodButtons& b) { b.OutlookChecked = true; }), false, pmNone},
      {with([](TMethodButtons& b) { b.SmtpChecked = true; }), false, pmSmtp},
      {with([](TMethodButtons& b) { b.SmtpChecked = true, b.SmtpEnabled = false; }), false, pmNone},
      {with([](TMethodButtons& b) { b.AmazonChecked = true; }), false, pmAmazonSmtp},
      {with([](TMethodButtons& b) { b.AmazonChecked = true; }), true, pmAmazonApi},
      {with([](TMethodButtons& b) { b.InternalChecked = true; }), false, pmInternalServer},
      {with([](TMethodButtons& b) { b.TestChecked = true; }), false, pmNone},
      {with([](TMethodButtons& b) { b.TestChecked = true, b.TestPanelVisible = true; }), false, pmTestSender},
  };
  int row = 0;
  for (const auto& c : cases) EXPECT_EQ(GetSelectedMethod(c.buttons, c.amazonApi), c.method) << "row " << row++;
}

TEST(ProfileEditorSmtpPage, EncryptionSwitchesThePort) {
  const struct {
    int port, sslMethod, expected;
  } cases[] = {{25, 3, 465}, {25, 4, 465}, {587, 3, 587}, {587, 0, 587}, {465, 0, 25}, {465, 3, 465}, {25, 0, 25}};
  for (const auto& c : cases)
    EXPECT_EQ(PortAfterEncryptionChange(c.port, c.sslMethod), c.expected) << c.port << " " << c.sslMethod;
  const int stored[] = {0, 3, 4, 2, 1, 9};
  const int index[] = {0, 1, 2, 3, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(EncryptionIndexOfSslMethod(stored[i]), index[i]) << stored[i];
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SslMethodOfEncryptionIndex(i), stored[i]);
}

TEST(ProfileEditorSmtpPage, AuthenticationAndConnectionsStored) {
  TSmtpPageValues page;
  page.Host = " smtp.example.org ";
  page.Authentication = 2;  // POP account without POP settings
  EXPECT_EQ(SmtpSettingsFromPage(page).Authentication, 0);
  page.AuthPOP.Host = "pop.example.org";
  EXPECT_EQ(SmtpSettingsFromPage(page).Authentication, 2);
  EXPECT_EQ(SmtpSettingsFromPage(page).Host, "smtp.example.org");
  page.Authentication = 1;
  EXPECT_EQ(SmtpSettingsFromPage(page).Authentication, 1);

  // Several connections keep the encryption.
  page.SSLMethod = 4;
  page.MultipleConnections = true;
  page.ConnectionCount = 7;
  const TSmtpSettings s = SmtpSettingsFromPage(page);
  EXPECT_EQ(s.ThreadCount, 7);
  EXPECT_EQ(s.SSLMethod, 4);
  page.MultipleConnections = false;
  EXPECT_EQ(SmtpSettingsFromPage(page).ThreadCount, 1);

  const TSmtpPageValues back = SmtpPageFromSettings(s);
  EXPECT_TRUE(back.MultipleConnections);
  EXPECT_EQ(back.ConnectionCount, 7);
  EXPECT_EQ(back.SSLMethod, 4);
}

TEST(ProfileEditorAmazonSmtpPage, DefaultsAndRecord) {
  ResetAmazonSesEndpoint();
  TAmazonSmtpPageValues page;
  page.Username = "AKIA";
  page.Password = "secret";
  page.Port = 25;
  ResetAmazonSmtpPage(page);
  EXPECT_EQ(page.Host, "email-smtp.us-east-1.amazonaws.com");
  EXPECT_EQ(page.Port, 587);
  EXPECT_EQ(page.SSLMethod, 4);
  EXPECT_EQ(page.Username, "AKIA");
  const TSmtpSettings s = AmazonSmtpSettingsFromPage(page);
  EXPECT_EQ(s.Authentication, 1);
  EXPECT_EQ(s.ThreadCount, 1);
  EXPECT_EQ(s.Password, "secret");
  EXPECT_TRUE(s.AuthPOP.Host.isEmpty());
  AmazonSesEndpoint().SmtpHost = "127.0.0.5";
  ResetAmazonSmtpPage(page);
  EXPECT_EQ(page.Host, "127.0.0.5");
  ResetAmazonSesEndpoint();
}

TEST(ProfileEditorServerPage, HeloNames) {
  EXPECT_EQ(HeloNameFromPage(false, "mail.example.org"), "");
  EXPECT_EQ(HeloNameFromPage(true, " mail.example.org "), "mail.example.org");
  EXPECT_EQ(SuggestedHeloName(MakeSmtpAddressFromEmail("Ann@Example.ORG", false)), "mail.example.org");
  EXPECT_EQ(SuggestedHeloName(MakeSmtpAddressFromEmail("nobody", false)), "");
  for (const char* good : {"mail.example.org", "localhost", "a-b.c1"}) EXPECT_TRUE(IsValidHostName(good)) << good;
  for (const char* bad : {"", "-a.org", "a-.org", "a..org", "bad name", "x_y.org", "mail.example.org."})
    EXPECT_FALSE(IsValidHostName(bad)) << bad;
  EXPECT_FALSE(IsValidHostName(QString(64, 'a') + ".org"));
}

TEST(ProfileEditorChecks, EachOKCheckWithItsPage) {
  SetCheckSenderAddressHook({});
  const auto valid = [] {
    TProfileCheckInput in;
    in.Address = MakeSmtpAddressFromEmail("ann@example.org", false);
    in.Method = pmSmtp;
    in.SmtpHost = "smtp.example.org";
    return in;
  };
  const struct {
    const char* name;
    std::function<void(TProfileCheckInput&)> change;
    TMessageAnswer answer;
    bool passes;
    P page;
    const char* text;
  } cases[] = {
      {"no address", [](TProfileCheckInput& i) { i.Address = TSmtpAddress(); }, TMessageAnswer::OK, false,
       P::Details, "You have not specified an e-mail address."},
      {"address field off", [](TProfileCheckInput& i) { i.Address = TSmtpAddress(), i.AddressFieldEnabled = false; },
       TMessageAnswer::OK, true, P::Details, ""},
      {"bad address refused", [](TProfileCheckInput& i) { i.Address = MakeSmtpAddressFromEmail("ann", false); },
       TMessageAnswer::No, false, P::Details, "does not appear to be valid"},
      {"bad address accepted", [](TProfileCheckInput& i) { i.Address = MakeSmtpAddressFromEmail("ann", false); },
       TMessageAnswer::Yes, true, P::Details, "does not appear to be valid"},
      {"no method", [](TProfileCheckInput& i) { i.Method = pmNone; }, TMessageAnswer::OK, false, P::Method,
       "Select one of the available sending options."},
      {"no host", [](TProfileCheckInput& i) { i.SmtpHost = " "; }, TMessageAnswer::OK, false, P::Smtp,
       "Specify your SMTP server."},
      {"pop host", [](TProfileCheckInput& i) { i.SmtpHost = "Pop.example.org"; }, TMessageAnswer::No, false, P::Smtp,
       "POP (receiving) server"},
      {"api keys", [](TProfileCheckInput& i) { i.Method = pmAmazonApi, i.CheckAmazonApi = [] { return false; }; },
       TMessageAnswer::OK, false, P::AmazonApi, ""},
      {"amazon host", [](TProfileCheckInput& i) { i.Method = pmAmazonSmtp; }, TMessageAnswer::OK, false,
       P::AmazonSmtp, "Specify the Amazon SMTP server."},
      {"amazon login",
       [](TProfileCheckInput& i) { i.Method = pmAmazonSmtp, i.AmazonSmtpHost = "h", i.AmazonSmtpUsername = "u"; },
       TMessageAnswer::OK, false, P::AmazonSmtp, "Amazon SMTP Username or Password."},
      {"fallback internal",
       [](TProfileCheckInput& i) { i.Method = pmInternalServer, i.FallbackChosen = true, i.FallbackMethod = 5; },
       TMessageAnswer::OK, false, P::InternalServer, "Internal SMTP Server for your last"},
      {"fallback off", [](TProfileCheckInput& i) { i.Method = pmInternalServer, i.FallbackMethod = 5; },
       TMessageAnswer::OK, true, P::InternalServer, ""},
      {"custom helo",
       [](TProfileCheckInput& i) { i.Method = pmInternalServer, i.CustomHeloChosen = true, i.HeloName = "a b"; },
       TMessageAnswer::OK, false, P::InternalServer, "valid host name"},
  };
  for (const auto& c : cases) {
    TProfileCheckInput in = valid();
    c.change(in);
    MessageRecorder messages(c.answer);
    P failed = P::Method;
    EXPECT_EQ(CheckProfileForOK(in, failed), c.passes) << c.name;
    if (!c.passes) {
      EXPECT_EQ(failed, c.page) << c.name;
    }
    if (*c.text) {
      ASSERT_EQ(messages.texts.size(), 1) << c.name;
      EXPECT_TRUE(messages.texts[0].contains(c.text)) << c.name << ": " << messages.texts[0].toStdString();
    } else {
      EXPECT_TRUE(messages.texts.isEmpty()) << c.name;
    }
  }
}

TEST(ProfileListRules, ButtonStates) {
  const struct {
    int count, selected, expected;
    bool edit, up, down;
  } cases[] = {
      {0, -1, -1, false, false, false}, {3, -1, 0, true, false, true}, {3, 1, 1, true, true, true},
      {3, 2, 2, true, true, false},     {1, 0, 0, true, false, false}, {2, 5, 0, true, false, true},
  };
  for (const auto& c : cases) {
    const TProfileListButtons b = ProfileListButtonStates(c.count, c.selected);
    EXPECT_EQ(b.Selected, c.expected) << c.count << " " << c.selected;
    EXPECT_EQ(b.EditEnabled, c.edit);
    EXPECT_EQ(b.RemoveEnabled, c.edit);
    EXPECT_EQ(b.UpEnabled, c.up);
    EXPECT_EQ(b.DownEnabled, c.down);
  }
  EXPECT_EQ(ClampedProfileSelection(3, 7), 2);
  EXPECT_EQ(ClampedProfileSelection(3, -1), 0);
  EXPECT_EQ(ClampedProfileSelection(0, 2), -1);
}
