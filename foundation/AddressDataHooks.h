#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The address utilities that the member database and the address validation
// rules reach: the known top-level domains, the repair of mistyped
// addresses, the country guess, comparison and list. The dialogs layer
// installs them (InstallAddressUtilityServices). Without a provider each
// call writes the missing service to the debug log once and answers as said.

// Whether the address's top-level domain is known; none without a provider,
// so the caller refuses the address rather than guess.
void SetKnownTLDHook(std::function<bool(const QString& Address)> Hook);
std::optional<bool> KnownTLDTest(const QString& Address);

// Replaces a mistyped Address by its first valid correction and answers
// true, or leaves it and answers false (also without a provider).
void SetFixEmailAddressHook(std::function<bool(QString& Address, bool Conservative)> Hook);
bool RepairEmailAddress(QString& Address, bool Conservative);

// The country and language guessed from an address (see GuessCountry of the
// address utilities); without a provider both stay as they are.
void SetGuessCountryHook(
    std::function<void(const QString& Address, bool GuessCountry, QString& Country, bool GuessLanguage,
                       QString& Language)>
        Hook);
void GuessAddressCountry(const QString& Address, bool GuessCountry, QString& Country, bool GuessLanguage,
                         QString& Language);

// A and B name the same country (case ignored, or B is one of A's other
// names); none without a provider.
void SetSameCountryHook(std::function<bool(const QString& A, const QString& B)> Hook);
std::optional<bool> SameCountry(const QString& A, const QString& B);

// The known top-level domains and the country names; false, with List
// cleared, without a provider.
void SetTLDListHook(std::function<void(QStringList& List, bool SkipInternational)> Hook);
bool KnownTLDList(QStringList& List, bool SkipInternational);
void SetCountryListHook(std::function<void(QStringList& List)> Hook);
bool CountryNames(QStringList& List);
