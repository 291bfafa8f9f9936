#pragma once

#include <QString>
#include <functional>

// The re-registration of the components the program depends on. Flag 1:
// the mail-client layer's object factories; 2: the toolbar add-in's
// registration with the mail client, which has no counterpart on this
// system and is skipped like a missing optional file; 4: the HTML editing
// component, which is checked.

// The services behind the flags.
class TLibraryRegistrar {
public:
  virtual ~TLibraryRegistrar() = default;
  // Registers (or unregisters) the mail-client object factories; raises
  // with the reason on failure.
  virtual void RegisterMailClientFactories(bool Register) = 0;
  // Raises with the reason when the HTML editing component is not available.
  virtual void CheckHtmlEditing() = 0;
};

// The counters of one registration run.
struct TRegistrationCounts {
  int Registered = 0;
  int Failed = 0;
};

// Registers the components of Libraries in the order 1, 2, 4; failures are
// logged and, with ShowMessages, each shown; the closing message follows the
// counters, so none claims a registration that did not happen.
TRegistrationCounts RegisterQVTDLLs(bool ShowMessages, int Libraries, bool Register, TLibraryRegistrar& Registrar);
// The closing message for the counters ('' for none).
QString RegistrationMessage(const TRegistrationCounts& Counts, int Libraries, bool Register);

// The mail-client layer's re-registration of its object factories (the one
// its object creation uses). Without a provider it raises that the service
// is missing, which counts as a failed registration.
void SetMailClientRegistrationHook(std::function<void(bool Register)> Hook);
void RegisterMailClientObjectFactories(bool Register);
