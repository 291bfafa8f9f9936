#pragma once

#include <QString>

#include "mainwindow/ActionAvailability.h"

// The e-mail software choice (0 none, 1 Outlook, 2 Windows Mail, 3 Outlook
// Express, 4 Eudora, 5 other, 6 not yet chosen) and what follows from it.

// The code of the machine's default mail client named by Client (the
// default value of "Software\Clients\Mail", any case): empty 0, "EUDORA" 4,
// "EXPRESS" 3, "OUTLOOK" 1, "WINDOWS MAIL" or "WINDOWS LIVE MAIL" 2, else 5.
int EmailSoftwareOfClientName(const QString& Client);
// The machine's default mail client: the registry's default mail client
// when one is named there, else the program's folder-backed mail store
// (which stands for Outlook) when its root (StoreRoot, '' for the default
// one) has been set up; 0 when neither is found.
int DetectEmailSoftware(const QString& StoreRoot = QString());

// The address-book kind (0 Outlook contacts, 1 Windows Address Book, 2
// Eudora, 3 none, 4 Windows Contacts) and mail-store kind (0 Outlook, 1
// Outlook Express, 2 other mail software, 3 none) of a choice.
int AddressBookKind(int Kind);
int MailStoreKind(int Kind);
// The captions, hints and visibility of the commands that depend on the
// choice.
TActionChanges EmailSoftwareRules(int Kind);
