/*
 * Lets lower-level code use address services that another layer installs at run time. Each service
 * has a Set function that stores a callable in the shared gHooks and a calling function that first
 * asks whether one is provided. Without a provider the caller gets a neutral answer: nullopt,
 * false, an empty list or untouched arguments. A Set function therefore has to run before its
 * service gives real answers.
 */
#include "foundation/AddressDataHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {
// Each hook is built with the name of its Set function and a phrase for its service, so both texts
// have to follow if a function is renamed.
struct THooks {
  TServiceHook<bool(const QString&)> KnownTLD{"SetKnownTLDHook", "the known top-level domain test"};
  TServiceHook<bool(QString&, bool)> FixEmail{"SetFixEmailAddressHook", "the address corrections"};
  TServiceHook<void(const QString&, bool, QString&, bool, QString&)> GuessCountry{"SetGuessCountryHook",
                                                                                  "the country guess"};
  TServiceHook<bool(const QString&, const QString&)> SameCountry{"SetSameCountryHook", "the country comparison"};
  TServiceHook<void(QStringList&, bool)> TLDList{"SetTLDListHook", "the list of known top-level domains"};
  TServiceHook<void(QStringList&)> CountryList{"SetCountryListHook", "the country list"};
};

// At namespace scope, so that every hook is registered from the start.
THooks gHooks;
}  // namespace

void SetKnownTLDHook(std::function<bool(const QString&)> Hook) { gHooks.KnownTLD.Set(std::move(Hook)); }
std::optional<bool> KnownTLDTest(const QString& Address) {
  // nullopt keeps "nobody can tell" apart from a definite false.
  if (!gHooks.KnownTLD.Provided()) return std::nullopt;
  return gHooks.KnownTLD(Address);
}

void SetFixEmailAddressHook(std::function<bool(QString&, bool)> Hook) { gHooks.FixEmail.Set(std::move(Hook)); }
bool RepairEmailAddress(QString& Address, bool Conservative) {
  if (!gHooks.FixEmail.Provided()) return false;
  // The hook works on a copy. If it changes the text and then answers false, the caller's Address
  // is still as it was.
  QString repaired = Address;
  if (!gHooks.FixEmail(repaired, Conservative)) return false;
  Address = repaired;
  return true;
}

void SetGuessCountryHook(std::function<void(const QString&, bool, QString&, bool, QString&)> Hook) {
  gHooks.GuessCountry.Set(std::move(Hook));
}
void GuessAddressCountry(const QString& Address, bool GuessCountry, QString& Country, bool GuessLanguage,
                         QString& Language) {
  // Country and Language go straight to the hook by reference, so without a provider the caller's
  // values remain.
  if (gHooks.GuessCountry.Provided()) gHooks.GuessCountry(Address, GuessCountry, Country, GuessLanguage, Language);
}

void SetSameCountryHook(std::function<bool(const QString&, const QString&)> Hook) {
  gHooks.SameCountry.Set(std::move(Hook));
}
std::optional<bool> SameCountry(const QString& A, const QString& B) {
  if (!gHooks.SameCountry.Provided()) return std::nullopt;
  return gHooks.SameCountry(A, B);
}

void SetTLDListHook(std::function<void(QStringList&, bool)> Hook) { gHooks.TLDList.Set(std::move(Hook)); }
bool KnownTLDList(QStringList& List, bool SkipInternational) {
  // Cleared before the test for a provider, so a false answer also leaves no old entries behind.
  List.clear();
  if (!gHooks.TLDList.Provided()) return false;
  gHooks.TLDList(List, SkipInternational);
  return true;
}

void SetCountryListHook(std::function<void(QStringList&)> Hook) { gHooks.CountryList.Set(std::move(Hook)); }
bool CountryNames(QStringList& List) {
  List.clear();
  if (!gHooks.CountryList.Provided()) return false;
  gHooks.CountryList(List);
  return true;
}
