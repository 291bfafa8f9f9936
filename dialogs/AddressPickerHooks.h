#pragma once

#include <QStringList>

#include <functional>

class QWidget;

// Sources of addresses that the address list dialog offers and later
// subsystems provide: the member and group picker, and the addresses found
// in the mail client's folders. Each appends lines; false when cancelled or
// when the service is missing (the user is told it is not available).
using TAddressSourceHook = std::function<bool(QWidget* Owner, bool Phones, QStringList& Lines)>;
void SetSelectMembersHook(TAddressSourceHook Hook);
void SetMailFolderAddressesHook(TAddressSourceHook Hook);
bool SelectMembersInto(QWidget* Owner, bool Phones, QStringList& Lines);
bool MailFolderAddressesInto(QWidget* Owner, bool Phones, QStringList& Lines);
