#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

// The processing-summary strings of "Localize.txt" ("%Result%" and
// "%ResultInEnglish%" of an acknowledgement): an INI file with one section
// per language name and one key per string identifier. The settings
// folder's file wins over the program folder's. The file is loaded once per
// run and the last string of each language is kept.

// The text of Identifier in [Settings] AckLanguage ("English" when empty),
// the English text when that language lacks it, with "%Email%" replaced by
// the address's e-mail, "%Group%" and "%EMAIL2%" by ExtraText and "%Date%" by
// Date (date only at midnight). A string missing from the file while the
// program folder has no "Localize.txt" switches the subscribe and
// unsubscribe acknowledgements off, shows why once and gives ''.
QString GetLocalizedAckString(const QString& Identifier, const TSmtpAddress& Address, const QString& ExtraText,
                              TDateTime Date);
// The same in English.
QString GetEnglishAckString(const QString& Identifier, const TSmtpAddress& Address, const QString& ExtraText,
                            TDateTime Date);
// The raw text of Identifier (placeholders kept) in the configured language,
// English as its fall-back / in English.
QString LocalizedAckText(const QString& Identifier);
QString EnglishAckText(const QString& Identifier);
// The language names of the file (its section names), in file order.
QStringList AckLanguageNames();
// Replaces the placeholders of a processing summary (see above).
QString ApplyAckStringValues(const QString& Text, const QString& Email, const QString& ExtraText, TDateTime Date);

// Forgets the loaded file and both caches, so the next read loads again.
void ResetAckStrings();
