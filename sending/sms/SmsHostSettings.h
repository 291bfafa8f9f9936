#pragma once

#include <QString>
#include <QStringList>

// The settings of an SMS gateway, kept in SMS host files (".xsms", and the
// program's own "SmsHost.ddt"): text, one value a line, lines ended by
// CR LF. Format 400 (written): the format number, PostURL, SignUpURL,
// Sender, CountryPrefix, IncludePlusPrefix, MaxLength, RecipientsPerPost, a
// "---" separator, then the parameter template. Formats 100 (no number
// line), 200 and 300 are read; each lacks some lines.
class TSmsHostSettings {
public:
  QString PostURL;            // gateway URL that receives the posts
  QString SignUpURL;          // the gateway's sign-up page
  QStringList PostParameters; // "name=value" lines; %Recipient%, %Text%, %Sender% are replaced
  QString Sender;             // reply phone number, the value of %Sender%
  QString CountryPrefix;      // "Country (+61)"
  bool IncludePlusPrefix = false;
  int MaxLength = 160;
  int RecipientsPerPost = 1;

  void Clear();
  void Assign(const TSmsHostSettings& Other) { *this = Other; }
  // "Default SMS Account", or "Default SMS Account (<Sender>)".
  QString GetDisplayName() const;
  // The calling code of CountryPrefix (the text after its first "+" without
  // blanks and ")"); "1" when there is none.
  QString GetDefaultPrefix() const;

  // Clears the settings and reads the file; False (with the fields read so
  // far) when it cannot be read or a line is missing. A format-400 file
  // with a wrong separator line is reported to the user and refused.
  bool LoadFromHostFile(const QString& FileName);
  // Writes format 400, whole or not at all (written aside and renamed; the
  // file is private to the user). With ProtectSecrets every template value
  // other than the placeholders (the gateway's key or password among them)
  // is stored in its protected form, which LoadFromHostFile opens again.
  // False, with the old file left, when it cannot be written.
  bool SaveToHostFile(const QString& FileName, bool ProtectSecrets = true) const;

  static constexpr int kFormat = 400;
};

// The program's gateway settings: loaded at start-up from "SmsHost.ddt" in
// the settings folder (else the default host file) and written back at close.
TSmsHostSettings& SmsHostSettings();
