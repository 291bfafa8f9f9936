#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "foundation/SmtpAddress.h"

class TFieldValueSource;

// Where a merged text goes; it decides how values are written into it.
enum class TMergeTarget {
  PlainText,  // a plain-text body: values as they are
  Html,       // an HTML body: values HTML-escaped, "|" as "<BR>", ".LINK" links
  Subject,    // a subject line: as plain text, then CR, LF and NUL removed
  FilePath,   // an attachment path: values without "/" and "\", never "." or ".."
};

// What stays the same for every recipient of one message.
struct TMessageMergeSettings {
  TSmtpAddress Sender;
  QString Signature;        // HTML for an HTML body; inserted as it is
  QString DateFormat;       // format of "%Date%" and date fields; '' for the default form
  QString DateCurrentYear;  // text in place of this year's number; "-" for none, '' to keep it
  bool HasDefaults = false;  // Defaults holds the field defaults (else the defaults files are read)
  QStringList Defaults;      // name=value lines, as made by BuildFieldDefaultsList
};

// A message text parsed once into literal runs, fields and conditional
// blocks, then rendered for each recipient in one pass. FieldsUsed lists the
// placeholders and "CONDITION:" entries of the text; each field's
// occurrences (any case) are found in list order, the conditional blocks are
// parsed with the fields standing in as single characters. Values are data:
// what a value holds never becomes a placeholder, a marker or, in HTML,
// markup.
class TPersonalizationTemplate {
public:
  TPersonalizationTemplate(const QString& Text, const QStringList& FieldsUsed, TMergeTarget Target,
                           const TMessageMergeSettings& Settings);
  ~TPersonalizationTemplate();
  TPersonalizationTemplate(const TPersonalizationTemplate&) = delete;
  TPersonalizationTemplate& operator=(const TPersonalizationTemplate&) = delete;

  // Out becomes the text for one recipient; its storage is reused between
  // calls. A failure while a value is made is logged; Out then holds the
  // values made so far and the remaining fields as written, and the
  // conditional blocks unresolved.
  void Render(const TSmtpAddress& Recipient, const TFieldValueSource& Values, QString& Out);
  // Whether the text's conditional blocks parsed without syntax errors.
  bool ConditionsValid() const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> fImpl;
};
