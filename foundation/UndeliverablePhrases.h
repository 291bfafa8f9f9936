#pragma once

#include <QStringList>

// The undeliverable list the program ships: the subjects and senders that
// common mail servers give their reports of failed delivery, in English,
// German, French and Spanish. It is the list's built-in content until the
// user keeps a list of their own in the settings folder.

// The prefix of an entry that names a sender, not a subject phrase.
inline constexpr char kUndeliverableSenderPrefix[] = "SENDER:";

// The shipped entries. Delay warnings are left out: they count nothing.
QStringList DefaultUndeliverablePhrases();
