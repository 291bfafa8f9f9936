#pragma once

#include <QHash>
#include <QString>

#include "outlook/harvest/HarvestSink.h"

// The contacts of a contacts folder of ".contact" files (XML), and the
// refusal of the address book whose format is not published.

// The largest contact file read.
constexpr qint64 kMaxContactFileBytes = 1024 * 1024;

// The texts of a contact file's elements by path below the root element,
// each step with its position among equal siblings ("NameCollection[1]/
// Name[1]/FormattedName[1]"). Raises EError for a file that cannot be read,
// is too large, is not well-formed or declares a document type (no DTD and
// no external entity is ever read).
QHash<QString, QString> ReadContactElements(const QString& FileName);
// A value of the contact by a path whose steps without a position mean [1].
QString ContactValue(const QHash<QString, QString>& Elements, const QString& Path);

// Every "*.contact" file of Folder in name order: its address, formatted
// name and details (street, locality, region, postal code, country, prefix
// as title, company, family and given names, gender) go to Sink without a
// category, also when it has no address. A file that fails asks "An error
// was encountered processing a contact: ..." (OK goes on with what was
// read, Cancel ends). A missing folder gives "Windows Contacts were not
// found on your system". False when nothing could be read or cancelled.
bool ReadWindowsContacts(const QString& Folder, const THarvestSink& Sink);
// The contacts folder of a home folder: "<Home>/Contacts".
QString DefaultWindowsContactsFolder();

// Tells the user that the address book cannot be read here; always false.
bool ReadWindowsAddressBook();
