#include "mainwindow/utilities/ConnectionErrors.h"

#include "foundation/UserMessages.h"

namespace {

bool Has(const QString& Upper, const char* A, const char* B) {
  return Upper.contains(QLatin1String(A)) && Upper.contains(QLatin1String(B));
}

}  // namespace

TConnectionErrorText ConnectionErrorText(const QString& ErrorText) {
  const QString e = ErrorText.toUpper();
  if (Has(e, "CLASS", "REGISTERED") || Has(e, "CLASS", "INVALID") || Has(e, "KLASS", "PROGID"))
    return {true, QStringLiteral("An error was encountered connecting to Outlook (") + ErrorText + QStringLiteral(").  ") +
                      QStringLiteral("\r\n\r\n") +
                      QStringLiteral("Either Outlook is not installed on this computer (Outlook Express is different from "
                                     "Outlook) or the classes that Quorvant uses for the connection are not registered "
                                     "correctly with Windows.") +
                      QStringLiteral("\r\n\r\n") + QStringLiteral("Do you want Quorvant to correct this error now?")};
  if (Has(e, "PROCEDURE CALL", "FAILED"))
    return {false, QStringLiteral("An error was encountered connecting to Outlook. Try restarting Outlook.")};
  if (Has(e, "RPC SERVER", "UNAVAILABLE"))
    return {false, QStringLiteral("A temporary error was encountered connecting to Outlook. Restart Outlook and try again")};
  if (Has(e, "WRONG OS", "SAFEMAILITEM"))
    return {false, QStringLiteral("An error was encountered enabling Extended MAPI. If this issue continues, you should "
                                  "disable Extended MAPI under File > Options, Other, Outlook Options.")};
  return {false, QStringLiteral("An error was encountered connecting to Outlook: ") + ErrorText};
}

void HandleOutlookConnectionError(const QString& ErrorText, const TConnectionErrorHost& Host) {
  const TConnectionErrorText choice = ConnectionErrorText(ErrorText);
  if (choice.OfferRepair) {
    if (ShowUserMessage(TMessageKind::Error, choice.Text, TMessageButtons::YesNo) != TMessageAnswer::Yes) return;
    if (Host.RegisterLibraries) Host.RegisterLibraries();
    if (Host.CheckMailClientClasses) Host.CheckMailClientClasses();
    return;
  }
  if (Host.ShowConnectionErrors && !Host.ShowConnectionErrors()) return;
  if (!Host.ShowWithDontShowAgain) {
    ShowUserMessage(TMessageKind::Warning, choice.Text);
    return;
  }
  const bool dontShow = Host.ShowWithDontShowAgain(QStringLiteral("Outlook Connection Error"), choice.Text);
  if (Host.SetShowConnectionErrors) Host.SetShowConnectionErrors(!dontShow);
}
