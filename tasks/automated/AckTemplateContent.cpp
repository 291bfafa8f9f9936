/*
 * Supplies the starting text of automated-message templates and writes it to a file that does not
 * exist yet. A kind is turned into subject, heading and body, the last two are placed in an HTML
 * wrapper, and the signature is filled in at the end. Other placeholders, such as %EMAIL% and
 * %CONDITION:...%, are left in the text as they are. The wrapper is shared by all templates and
 * cached once it has been read from disk.
 */
#include "tasks/automated/AckTemplateContent.h"

#include <QFile>

#include "foundation/FolderRoutines.h"
#include "messages/MessageFile.h"
#include "messages/automated/AutomatedMessageServices.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"

namespace {

const QString kBuiltInWrapper = QStringLiteral("<HTML><BODY>\r\n<h2>%HEADING%</h2>\r\n<P>%BODY%</P>\r\n</BODY></HTML>");
// An empty string doubles as the "not read yet" mark, which is why blank file content must not be
// stored here.
QString gWrapper;  // read from "Template.html"; empty until a read succeeded

// Both outcomes travel in one text, so a single template serves success and failure.
const QString kOutcome = QStringLiteral("%CONDITION:SUCCESS=TRUE%Succeeded%CONDITION:ELSE%Failed%CONDITION:END%");
// Closes the paragraph opened by the wrapper's "<P>" and starts new ones. It must stay above
// kWelcomeBody, which is built from it when the constants are initialised in order of definition.
const QString kCloseAndSign = QStringLiteral("\r\n</P><P>\r\n</P><P>%SIGNATURE%");

// Request completes "Your request on %Date% to ..." and Failure completes "... if you are unable
// to ...", so both must be verb phrases without a closing full stop. For example, "join our
// mailing list" goes with "subscribe to our list".
QString Processed(const QString& Request, const QString& Failure) {
  return QStringLiteral("Your request on %Date% to ") + Request +
         QStringLiteral(" has been processed.\r\n</P><P>\r\n%RESULT%\r\n</P><P>\r\n%CONDITION:SUCCESS=TRUE%Please advise "
                        "us immediately if this action was incorrect.%CONDITION:ELSE%Please email us for assistance if "
                        "you are unable to ") +
         Failure + QStringLiteral(".%CONDITION:END%") + kCloseAndSign;
}

const QString kWelcomeBody = QStringLiteral(
    "You can leave this list at any time by replying to this message and typing \"Unsubscribe\" in the subject") +
                             kCloseAndSign;

// Step must lead into "you must reply to this message", and NoAction is a sentence of its own. Tag
// labels the %RESULT% value in the small print: "SUB-ID" gives "SUB-ID: %RESULT%".
QString Confirmation(const QString& Request, const QString& Step, const QString& NoAction, const QString& Tag) {
  return QStringLiteral("Your request on %Date% to ") + Request + QStringLiteral(" has been received.\r\n</P><P>\r\n") +
         Step + QStringLiteral(" you must <B>reply to this message</B> without removing the subject line.\r\n</P><P>\r\n") +
         NoAction + kCloseAndSign + QStringLiteral("\r\n</P><P>\r\n\r\n</P><P>\r\n<font size=\"1\">") + Tag +
         QStringLiteral(": %RESULT%</font>");
}

// The signature that "%SIGNATURE%" of a built-in template receives.
QString AutomatedSignatureHtml() {
  // A missing signature must not stop a template from being built. Standard exceptions from the
  // lookup are swallowed and end in the same "Thank You" as a profile without a signature or one
  // whose text is blank.
  try {
    TSendingProfile profile;
    SendingProfiles().GetProfile(kAutomatedRole, profile);
    TSendingSignature signature;
    // A Signature of 0 or less means none is chosen, so the lookup is skipped.
    if (profile.Signature > 0 && SendingProfiles().GetSignature(profile.Signature, signature, false)) {
      const QString text = signature.GetText(true, true, QString(), 0);
      if (!text.trimmed().isEmpty()) return text;
    }
  } catch (const std::exception&) {
  }
  return QStringLiteral("Thank You");
}

}  // namespace

// The braces fill TAckTemplateText by position, in the order subject, heading, body. Swapping two
// of the strings still compiles, so keep the order when adding a kind. A new kind also needs its
// own case, or it falls through to the empty result at the end.
TAckTemplateText BuiltInAckTemplate(TAckTemplateKind Kind) {
  switch (Kind) {
    case TAckTemplateKind::SubscribeAck:
      return {QStringLiteral("Your Mailing List Subscription has ") + kOutcome,
              QStringLiteral("Subscription of %EMAIL% to Mailing List"),
              Processed(QStringLiteral("join our mailing list"), QStringLiteral("subscribe to our list"))};
    case TAckTemplateKind::UnsubscribeAck:
      return {QStringLiteral("Your Mailing List Removal Request has ") + kOutcome,
              QStringLiteral("Removal of %EMAIL% from Mailing List"),
              Processed(QStringLiteral("leave our mailing list"),
                        QStringLiteral("remove yourself from our mailing list"))};
    case TAckTemplateKind::EmailUpdateAck:
      return {QStringLiteral("Your Email Address Update has ") + kOutcome,
              QStringLiteral("%CONDITION:SUCCESS=TRUE%Email Address Updated%CONDITION:ELSE%Email Address Update "
                             "Failure%CONDITION:END%"),
              Processed(QStringLiteral("update your email address"), QStringLiteral("update your address"))};
    case TAckTemplateKind::VacationAck: {
      // Subject and heading are the same text here, so it is built once. SUCCESS=TRUE selects
      // "Enabled" in it and "on" in the body; otherwise they read "Disabled" and "off".
      const QString subject =
          QStringLiteral("Vacation Mode %CONDITION:SUCCESS=TRUE%Enabled%CONDITION:ELSE%Disabled%CONDITION:END%");
      return {subject, subject,
              QStringLiteral("Your request on %Date% to turn %CONDITION:SUCCESS=TRUE%on%CONDITION:ELSE%off%CONDITION:"
                             "END% Vacation mode has been processed.\r\n</P><P>\r\n%RESULT%\r\n</P><P>\r\n%CONDITION:"
                             "SUCCESS=TRUE%To recommence your message delivery, reply to this message and change the "
                             "subject to \"Vacation OFF\"%CONDITION:END%") +
                  kCloseAndSign};
    }
    case TAckTemplateKind::Welcome:
      return {QStringLiteral("Welcome to our Mailing List"), QStringLiteral("You have joined the group \"%GROUP%\""),
              kWelcomeBody};
    case TAckTemplateKind::Reminder:
      // Shares its body with the welcome message, so a change to kWelcomeBody shows in both.
      return {QStringLiteral("Mailing List Subscription Reminder"),
              QStringLiteral("You are a member of the group \"%GROUP%\""), kWelcomeBody};
    case TAckTemplateKind::SubscribeConfirmation:
      return {QStringLiteral("Confirm your Subscription"), QStringLiteral("Confirm your Subscription to %GROUP%"),
              Confirmation(QStringLiteral("join the group, %GROUP%,"),
                           QStringLiteral("To complete the subscription process"),
                           QStringLiteral("If you do not wish to join the mailing list then no further action is "
                                          "required."),
                           QStringLiteral("SUB-ID"))};
    case TAckTemplateKind::UnsubscribeConfirmation:
      return {QStringLiteral("Confirm your Removal"), QStringLiteral("Confirm your Removal from %GROUP%"),
              Confirmation(QStringLiteral("be leave our mailing list"),
                           QStringLiteral("In order to complete the removal process"),
                           QStringLiteral("If you do not wish to leave the mailing list then no further action is "
                                          "required"),
                           QStringLiteral("UNSUB-ID"))};
    case TAckTemplateKind::Birthday:
      return {QStringLiteral("Happy Birthday"), QStringLiteral("Happy Birthday %FirstName%"),
              QStringLiteral("We wish you all the best for your birthday!")};
    case TAckTemplateKind::Unforwardable:
      return {QStringLiteral("Your message was not sent"),
              QStringLiteral("Your message to our mailing list was not sent"),
              QStringLiteral("You have sent a message intended for our mailing list however it could not be "
                             "forwarded to other members.\r\n</P><P>\r\n%RESULT%\r\n</P><P>\r\nPlease email us if you "
                             "continue to have problems sending to our mailing list.") +
                  kCloseAndSign};
  }
  // Reached only by a value outside the listed kinds; all three strings are then empty.
  return {};
}

QString AckTemplateWrapper() {
  // Once the file has been read, later changes to it on disk go unnoticed until
  // ForgetAckTemplateWrapper is called.
  if (!gWrapper.isEmpty()) return gWrapper;
  QFile file(AutomatedMessageServices().ProgramFolder() + QStringLiteral("Template.html"));
  if (file.exists() && file.open(QIODevice::ReadOnly)) {
    const QString text = QString::fromUtf8(file.readAll());
    // The check ignores white space, but the text is kept untrimmed. A file holding only blanks
    // counts as absent.
    if (!text.trimmed().isEmpty()) gWrapper = text;
  }
  // The built-in wrapper is returned without being cached, so a "Template.html" added later in the
  // run is still picked up by the next call.
  return gWrapper.isEmpty() ? kBuiltInWrapper : gWrapper;
}

void ForgetAckTemplateWrapper() { gWrapper.clear(); }

QString BuildAckTemplateHtml(const QString& Heading, const QString& BodyText) {
  // Works on a copy, so the cached wrapper keeps its placeholders for the next template.
  QString html = AckTemplateWrapper();
  html.replace(QStringLiteral("%HEADING%"), Heading, Qt::CaseInsensitive);
  // Follows the heading, so a "%BODY%" inside Heading is replaced too, whereas a "%HEADING%"
  // inside BodyText stays as it is.
  html.replace(QStringLiteral("%BODY%"), BodyText, Qt::CaseInsensitive);
  // Must come last: the built-in wrapper has no "%SIGNATURE%" of its own, and the token arrives
  // with the body text through kCloseAndSign. Replaced any earlier, it would remain in the
  // finished template.
  html.replace(QStringLiteral("%SIGNATURE%"), AutomatedSignatureHtml(), Qt::CaseInsensitive);
  return html;
}

bool CreateDefaultAckTemplate(const QString& FileName, const QString& Subject, const QString& Heading, bool IsHTML,
                              const QString& BodyText) {
  // An existing file is left alone, which protects a template the user has already edited. That
  // case and an empty name both count as success, so true does not mean that a file was written.
  if (FileName.isEmpty() || SafeFileExists(FileName)) return true;
  QString plain = Heading;
  // The separator is added only between two non-empty parts: heading "A" and body "B" give "A", an
  // empty line, "B", while an empty heading gives just "B".
  if (!plain.isEmpty() && !BodyText.isEmpty()) plain += QStringLiteral("\r\n\r\n");
  plain += BodyText;
  // Without IsHTML the plain text is passed for both bodies, and neither the wrapper nor the
  // signature is looked up.
  const QString html = IsHTML ? BuildAckTemplateHtml(Heading, BodyText) : plain;
  return SaveMessageToFileSimple(FileName, Subject, html, plain, IsHTML, nullptr);
}

bool CreateDefaultAckTemplate(const QString& FileName, TAckTemplateKind Kind) {
  // The content is built before the other overload checks the file, so it is discarded when the
  // template already exists.
  const TAckTemplateText t = BuiltInAckTemplate(Kind);
  return CreateDefaultAckTemplate(FileName, t.Subject, t.Heading, true, t.Body);
}
