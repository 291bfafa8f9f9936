/*
 * Turns the state of a recipient file into the one message that says why it cannot be used, or an
 * empty string when it can. The causes are tested from the earliest to the latest, so the first
 * one that applies is reported.
 */
#include "tasks/recipientfile/RecipientFileValidation.h"

#include "tasks/recipientfile/RecipientColumns.h"

QString RecipientFileValidationText(const TRecipientFileState& S) {
  // E-mail and SMS need a loaded file and a good current row, letters only a loaded file; another
  // type, such as 4, passes with nothing loaded.
  const bool valid = S.MessageType == kRecipientEmail || S.MessageType == kRecipientSms
                         ? S.Loaded && S.CurrentRowValid
                         : S.MessageType != kRecipientLetter || S.Loaded;
  if (valid) return QString();
  if (S.FileName.isEmpty()) return QStringLiteral("You have not specified a file to retrieve addresses from.");
  if (!S.LoadError.isEmpty()) return S.LoadError;
  if (!S.Loaded) return QStringLiteral("The file you have specified does not appear to be valid.");
  // Letters do not get this far: a loaded letter file is valid, and one not loaded has returned
  // above.
  if (S.MessageType == kRecipientSms)
    return QStringLiteral("The column you have specified as the cell phone number column does not appear to contain "
                          "valid phone numbers.");
  return QStringLiteral("The column you have specified as the email column does not appear to contain valid email "
                        "addresses.");
}

QString RecipientFileContinueQuestion(const QString& Text) {
  return Text + QStringLiteral("  Are you sure you want to continue?");
}
