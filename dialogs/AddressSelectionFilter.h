#pragma once

#include <QString>
#include <QStringList>

// The member-table filter of a pasted list of addresses ("Show as
// Selection"): each line cleaned to an address, kept when it has address
// form and no control character, compared with the e-mail field; the
// conditions joined with " OR ". '' when no line holds an address.
QString AddressSelectionFilter(const QStringList& Lines);
