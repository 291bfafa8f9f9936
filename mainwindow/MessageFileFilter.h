#pragma once

#include <QString>

struct TOutlookSettings;

// The file types a message file is opened from: with Outlook as the e-mail
// software (EmailSoftware 1) using Extended MAPI also mail items, web pages
// and text; otherwise the program's own message files, documents and styles.
QString GetMessageFileFilter(int EmailSoftware, TOutlookSettings& Outlook);
