#pragma once

#include <QString>
#include <functional>

// The explanations of mail-client connection errors.

// What one error text asks for: the repair question, or a text to show.
struct TConnectionErrorText {
  bool OfferRepair = false;  // a class is missing: offer to register again
  QString Text;              // the question or the message
};
// The text for ErrorText (compared ignoring case).
TConnectionErrorText ConnectionErrorText(const QString& ErrorText);

// What HandleOutlookConnectionError needs of the program.
struct TConnectionErrorHost {
  // [Retrieval] OutlookShowConnectionErrors, read and stored.
  std::function<bool()> ShowConnectionErrors;
  std::function<void(bool)> SetShowConnectionErrors;
  // The message box with a "don't show again" box: true when ticked.
  std::function<bool(const QString& Caption, const QString& Text)> ShowWithDontShowAgain;
  // The registration (RegisterQVTDLLs with messages, all libraries) and the
  // check of the mail client's classes that follows it.
  std::function<void()> RegisterLibraries;
  std::function<void()> CheckMailClientClasses;
};

// A class error asks whether to repair (Yes registers again); any other is
// shown with the caption "Outlook Connection Error" unless the user turned
// that off, the box's tick turning it off.
void HandleOutlookConnectionError(const QString& ErrorText, const TConnectionErrorHost& Host);
