#pragma once

#include <QString>
#include <QStringList>

class TSettingsHost;
struct TSettingsRecords;

// The plain text lists of the settings folder, one item a line, and the SMS
// host file saved beside them.

// Loads every list into S by the settings-folder rule: a file found in the
// settings folder is used as it stands, even when empty; otherwise its default
// file beside the program, or its built-in default. An empty plain-text
// member-message header gets the built-in header; an undeliverable list not
// found in the settings folder is written there. Returns the names of the
// lists found in the settings folder.
QStringList LoadSettingsLists(TSettingsRecords& S, TSettingsHost& Host);
// Writes every list into the settings folder; false when one could not be written.
bool SaveSettingsLists(TSettingsRecords& S, TSettingsHost& Host);
// Takes over the older blocked-address file "Never.txt" of the settings folder
// once: its lines join the blocked-address table and only then is it renamed
// ".old". Failures go to the debug log and leave the file where it is.
void TakeOverNeverList(TSettingsHost& Host);
