#pragma once

#include <QString>

class TCustomIniFile;

// The kinds of link of the link dialog, in the order of its type list.
enum class TLinkType { Email = 0, Web = 1, SecureWeb = 2 };

// [Link_Defaults] of "Settings.ini".
struct TLinkDefaults {
  QString LinkText;
  QString LinkTo;
  QString MailToSubject = QStringLiteral("Unsubscribe");
};
TLinkDefaults ReadLinkDefaults(TCustomIniFile& Ini);
// Writes the three keys; a LinkText of "Selected Text" is not stored.
void WriteLinkDefaults(TCustomIniFile& Ini, const TLinkDefaults& Defaults);

// The rules of the link dialog over its texts and its link type. Only
// http, https and mailto links are made; the e-mail subject is
// percent-encoded (RFC 6068) and read back decoded.
class TLinkRules {
public:
  static inline const QString kSelectedText = QStringLiteral("Selected Text");
  static inline const QString kEmailForWebLink = QStringLiteral("You have specified an email address for your web link");
  static inline const QString kInvalidEmail = QStringLiteral("You have not specified a valid email address");
  static inline const QString kOtherScheme =
      QStringLiteral("Links can only be web (http:, https:) or email (mailto:) links");

  QString LinkText;
  QString LinkTo;
  QString MailToSubject;
  bool LinkTextEnabled = true;
  TLinkType Type = TLinkType::Web;

  // The list entry of a link type: "Email Link (mailto:)" ...
  static QString TypeCaption(TLinkType Type);
  // "mailto:", "http://" or "https://".
  static QString TypePrefix(TLinkType Type);
  // The type of a list index: 0 e-mail, 2 secure web, any other web.
  static TLinkType TypeOfIndex(int Index);

  // The selection becomes the link: the link text is disabled and shows "Selected Text".
  void UseSelectedText();
  // An existing link's address: a "?Subject=" part (any case) goes to the
  // subject, decoded; then SyncLinkType.
  void SetLinkTo(const QString& Href);
  // The type the address shows: "https://" anywhere, else "mailto:", else web.
  TLinkType SyncLinkType();
  // The user picked Type in the list: the address gets its prefix.
  void ChangeLinkType(TLinkType NewType);
  bool SubjectEnabled() const { return Type == TLinkType::Email; }

  struct TResult {
    QString Value;  // '' when refused or empty
    QString Error;  // the refusal's message, '' when none
  };
  // The address without its scheme, checked against the type.
  TResult GetAddress() const;
  // The link to make ('' with no error: nothing to link, closes as Cancel).
  TResult GetHref() const;
  // The text shown for the link ('' while the link text is disabled).
  QString GetDisplayText() const;
};
