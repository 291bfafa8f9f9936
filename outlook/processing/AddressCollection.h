#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The collecting of e-mail addresses that every harvesting source uses: a
// list of display forms ("Name <address>") or bare addresses.

// The member details collected beside the list while the harvesting wizard
// runs: upper-cased addresses, one details line per key and the comma-joined
// categories per key.
struct TAddressDetailLists {
  QStringList Keys, Details, Categories;
  bool CategoriesGiven = false;
};
// The program-wide detail lists (set by the harvesting wizard; null when
// none are kept).
void SetAddressDetailLists(TAddressDetailLists* Lists);
TAddressDetailLists* AddressDetailLists();

// Adds one address: an empty one, one without "@" and an embedded-image
// reference are skipped; a name holding "@" or "??" is dropped and
// "Last, First" becomes "First Last". A listed address is replaced only by
// one with a name. Details and a category go to the detail lists.
void AddAddress(QStringList& List, const QString& Address, const QString& Name, const QString& Category = QString(),
                const QString& Details = QString());
// Every piece of Text between separators, without a name.
void AddAddressList(QStringList& List, const QString& Text, QChar Separator, const QString& Category = QString());
// Every e-mail address found in Text.
void AddAddressesFromText(const QString& Text, QStringList& List);
