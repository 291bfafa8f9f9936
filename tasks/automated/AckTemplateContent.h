#pragma once

#include <QString>

// The content written when an automated-message template is opened for
// editing the first time, and the HTML wrapper of built-in templates.

// The kinds of automated message with a built-in template.
enum class TAckTemplateKind {
  SubscribeAck,
  UnsubscribeAck,
  EmailUpdateAck,
  VacationAck,
  Welcome,
  Reminder,
  SubscribeConfirmation,
  UnsubscribeConfirmation,
  Birthday,
  Unforwardable,
};

// The built-in subject, heading and body text of a kind.
struct TAckTemplateText {
  QString Subject;
  QString Heading;
  QString Body;
};
TAckTemplateText BuiltInAckTemplate(TAckTemplateKind Kind);

// The wrapper: "Template.html" of the program's folder when it reads and is
// not empty (kept for the rest of the run), else the built-in wrapper.
QString AckTemplateWrapper();
// The wrapper with "%HEADING%" and "%BODY%" replaced, then "%SIGNATURE%"
// (wherever it stands now) by the HTML signature of the automated messages'
// sending profile with a leading line break, "Thank You" without one.
// Replacements ignore case.
QString BuildAckTemplateHtml(const QString& Heading, const QString& BodyText);
// Writes the template file unless it exists: the plain body is the heading
// and body text joined by an empty line, the HTML body (with IsHTML) that of
// BuildAckTemplateHtml. False when the file could not be written.
bool CreateDefaultAckTemplate(const QString& FileName, const QString& Subject, const QString& Heading, bool IsHTML,
                              const QString& BodyText);
// CreateDefaultAckTemplate with the built-in content of Kind, in HTML.
bool CreateDefaultAckTemplate(const QString& FileName, TAckTemplateKind Kind);

// Forgets the wrapper read from "Template.html" (tests).
void ForgetAckTemplateWrapper();
