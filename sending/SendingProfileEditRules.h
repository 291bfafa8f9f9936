#pragma once

#include <QString>

#include <functional>

#include "foundation/ServerSettings.h"
#include "foundation/SmtpAddress.h"

// The rules of the sending profile editor, apart from its widgets: its
// pages and their order, the method the radio buttons stand for, the page
// checks, and the settings built from the page values.

// The editor's pages, in their tab order.
enum class TProfilePage { Details = 0, Method = 1, Smtp = 2, InternalServer = 3, AmazonApi = 4, AmazonSmtp = 5 };
constexpr int kProfilePageCount = 6;

// The stored sending method codes the editor offers.
enum TProfileMethod : int {
  pmNone = 0,
  pmDefaultSoftware = 1,
  pmOutlook = 3,
  pmSmtp = 4,
  pmInternalServer = 5,
  pmAmazonApi = 6,
  pmAmazonSmtp = 7,
  pmTestSender = 8,
};

enum class TProfileStep { Back, Forward };

// The method a stored profile is shown with: an SMTP profile whose host is
// the cloud service's SMTP server shows as Amazon SMTP (7).
int MethodShownForProfile(int Method, const QString& SmtpHost);
// The name stored for the field's text: '' while the default-name flag is set.
QString StoredProfileName(bool DefaultNameFlag, const QString& Field);

// The state of the method radio buttons and their panels.
struct TMethodButtons {
  bool MapiChecked = false, MapiEnabled = true;
  bool OutlookChecked = false, OutlookEnabled = true, OutlookPanelShown = false;
  bool SmtpChecked = false, SmtpEnabled = true;
  bool AmazonChecked = false, AmazonEnabled = true;
  bool InternalChecked = false, InternalEnabled = true;
  bool TestPanelVisible = false, TestChecked = false;
};

// The method the buttons stand for; AmazonApi tells which of 6 and 7 the
// Amazon button means. 0 when none is chosen.
int GetSelectedMethod(const TMethodButtons& Buttons, bool AmazonApi);

// The settings page of Method; for a method without one, Details going
// forward and Method going back.
TProfilePage MethodTargetPage(int Method, TProfileStep Step);
// Where a step from Current leads. Forward on Details is Finish: Finished
// is set and Current given back. Back on Method stays.
TProfilePage StepTarget(TProfilePage Current, int Method, TProfileStep Step, bool& Finished);
// The page's tab shows in dialog mode (Details and Method always, a
// settings page for its method).
bool PageTabShown(TProfilePage Page, int Method);
QString PageTabCaption(TProfilePage Page);
QString PageHeading(TProfilePage Page, bool Wizard);

// The encryption combo: "None", "SSL", "TLS", "Auto" stand for SSLMethod
// 0, 3, 4 and 2; any other stored value shows as "None".
int EncryptionIndexOfSslMethod(int SSLMethod);
int SslMethodOfEncryptionIndex(int Index);
// The port after the encryption changed to SSLMethod: 25 becomes 465 with
// encryption, 465 becomes 25 without; any other port stays.
int PortAfterEncryptionChange(int Port, int SSLMethod);

// The values of the SMTP page.
struct TSmtpPageValues {
  QString Host;
  int Port = 25;
  int TimeOut = 60;
  int Authentication = 0;  // the chosen radio button: 0 none, 1 log on, 2 POP account
  QString Username, Password;
  int SSLMethod = 0;
  bool MultipleConnections = false;
  int ConnectionCount = 5;
  TPopSettings AuthPOP;  // the kept POP settings
};
// The record's SMTP settings: authentication 2 only when the POP settings
// have a host (else 0); ThreadCount the count when several connections
// are chosen (with any encryption), else 1.
TSmtpSettings SmtpSettingsFromPage(const TSmtpPageValues& Page);
TSmtpPageValues SmtpPageFromSettings(const TSmtpSettings& Settings);

// The values of the Amazon SMTP page.
struct TAmazonSmtpPageValues {
  QString Host, Username, Password;
  int Port = 587;
  int TimeOut = 60;
  int SSLMethod = 4;
};
// "Reset to Default": the region's SMTP endpoint, 587, 60 seconds, "TLS";
// the user name and password stay.
void ResetAmazonSmtpPage(TAmazonSmtpPageValues& Page);
// Host, authentication 1, user name and password, encryption, port,
// time-out, one thread and no POP settings.
TSmtpSettings AmazonSmtpSettingsFromPage(const TAmazonSmtpPageValues& Page);

// The announced name of the internal server: '' (the machine's host name)
// unless a custom one is chosen.
QString HeloNameFromPage(bool CustomChosen, const QString& Name);
// The name offered in the field while none is stored: "mail." and the
// lower-cased domain of Sender ('' when it has none).
QString SuggestedHeloName(const TSmtpAddress& Sender);
// A host name of labels of letters, digits and inner hyphens, at most 63
// bytes each and 253 in all.
bool IsValidHostName(const QString& Name);

// What the page checks look at.
struct TProfileCheckInput {
  bool AddressFieldEnabled = true;
  TSmtpAddress Address;
  int Method = 0;
  QString SmtpHost;
  QString AmazonSmtpHost, AmazonSmtpUsername, AmazonSmtpPassword;
  bool FallbackChosen = false;  // "On the final attempt send via" in force
  int FallbackMethod = 0;       // the method of the chosen fallback profile
  bool CustomHeloChosen = false;
  QString HeloName;
  // The key check of the query-interface page; empty passes.
  std::function<bool()> CheckAmazonApi;
};

// Checks one page, telling the failure (questions answered Yes pass).
bool CheckProfilePage(TProfilePage Page, const TProfileCheckInput& Input);
// The OK checks in order (address, method, then the page of the method);
// on a failure Failed is its page.
bool CheckProfileForOK(const TProfileCheckInput& Input, TProfilePage& Failed);
