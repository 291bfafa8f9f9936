#include "mainwindow/utilities/LibraryRegistration.h"

#include <functional>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"

namespace {

// One component: counted as registered when Work returns, as failed when it raises.
void RegSvr32(const QString& Name, bool ShowMessages, TRegistrationCounts& Counts, const std::function<void()>& Work) {
  try {
    Work();
    ++Counts.Registered;
    AddToDebugLog(QStringLiteral("RegSvr32"), Name + QStringLiteral(": SUCCESS"));
  } catch (const std::exception& e) {
    ++Counts.Failed;
    AddToDebugLog(QStringLiteral("RegSvr32"), Name + QStringLiteral(" - ERROR: ") + ExceptionMessage(e));
    if (ShowMessages)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered registering \"%1\":\r\n\r\n%2")
                                               .arg(Name, ExceptionMessage(e)));
  }
}

}  // namespace

QString RegistrationMessage(const TRegistrationCounts& Counts, int Libraries, bool Register) {
  if (Counts.Failed > 0 && Counts.Registered == 0)
    return QStringLiteral("Quorvant encountered errors attempting to register the DLL files that it uses.  Contact "
                          "Vantrel support for assistance.");
  if (Counts.Failed > 0)
    return QStringLiteral("Quorvant was unable to register all of the DLL files that it uses.  Try restarting "
                          "Quorvant and if the problems continue contact Vantrel support.");
  if (Counts.Registered == 0) return QString();
  if (Libraries != 2) return QStringLiteral("All of the DLL files that QVT uses have been registered.  You may need to restart Quorvant.");
  if (Register)
    return QStringLiteral("The Quorvant toolbar has been registered with Outlook.  You will need to restart Outlook to access it");
  return QString();
}

TRegistrationCounts RegisterQVTDLLs(bool ShowMessages, int Libraries, bool Register, TLibraryRegistrar& Registrar) {
  const QString tag = QStringLiteral("RegisterQVTDLLs");
  AddToDebugLog(tag, QStringLiteral("Start"));
  TRegistrationCounts counts;
  try {
    if (Libraries & 1)
      RegSvr32(QStringLiteral("the mail-client object factories"), ShowMessages, counts,
               [&] { Registrar.RegisterMailClientFactories(Register); });
    if (Libraries & 2) AddToDebugLog(tag, QStringLiteral("The toolbar add-in needs no registration here: skipped"));
    if (Libraries & 4)
      RegSvr32(QStringLiteral("the HTML editing component"), ShowMessages, counts, [&] { Registrar.CheckHtmlEditing(); });
    if (ShowMessages) {
      const QString message = RegistrationMessage(counts, Libraries, Register);
      if (!message.isEmpty())
        ShowUserMessage(counts.Failed > 0 ? TMessageKind::Error : TMessageKind::Information, message);
    }
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("ERROR: ") + ExceptionMessage(e));
  }
  AddToDebugLog(tag, QStringLiteral("End"));
  return counts;
}

namespace {
TServiceHook<void(bool)> gMailClientRegistration("SetMailClientRegistrationHook",
                                                 "the mail-client layer's object registration");
}

void SetMailClientRegistrationHook(std::function<void(bool)> Hook) { gMailClientRegistration.Set(std::move(Hook)); }
void RegisterMailClientObjectFactories(bool Register) {
  if (!gMailClientRegistration.Provided())
    throw EError(QStringLiteral("The registration of the mail-client objects is not available"));
  gMailClientRegistration(Register);
}
