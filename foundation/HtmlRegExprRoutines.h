#pragma once

#include <QString>
#include <QStringList>

// Routines that search and clean HTML message bodies with regular
// expressions: image references, personalization fields, e-mail addresses,
// Office markup, titles and style blocks.

// Bits of the personalization field suffixes.
enum TFieldModifier : int {
  fmEnc = 1,      // ".ENC"
  fmLink = 2,     // ".LINK"
  fmTiCase = 4,   // ".TICASE"
  fmUpCase = 8,   // ".UPCASE"
  fmLoCase = 16,  // ".LOCASE"
};

// Adds to List (when given, not cleared) the image, body-background and
// table-background references chosen, as written; FirstRef is the first one
// found, '' when none. Unquoted adds the patterns for unquoted values.
void FindHtmlImageRefs(const QString& Html, QStringList* List, bool Images, bool BodyBackgrounds,
                       bool TableBackgrounds, bool Unquoted, QString& FirstRef);
// Adds every image and background reference of Html to List.
void GetHtmlImageRefs(const QString& Html, QStringList* List, bool Unquoted = false);
// The first body background reference, '' when none.
QString GetHtmlBodyBackground(const QString& Html, bool Unquoted = false);
// The sum of the TFieldModifier bits of the suffixes in a field text such as
// "%Email.ENC.LINK%" or "Email.UPCASE".
int GetFieldModifierFlags(const QString& FieldText);
// The field text without its suffixes ("%Email.ENC.LINK%" gives "%Email%").
QString RemoveFieldModifiers(const QString& FieldText);
// Adds to List (not cleared) every e-mail address in Text, in order; with
// IncludeUIDs then every "UID" followed by digits.
void ExtractEmailAddresses(const QString& Text, QStringList& List, bool IncludeUIDs = false);
// Whether Text holds a personalization field; when List is given, adds
// every field to it (without its suffixes with Normalize).
bool ExtractPersonalizationFields(const QString& Text, QStringList* List, bool Normalize = false);
// S with group 1 of each match of Pattern replaced by Replacement, searching
// again from the start after each replacement until nothing matches.
QString ReplaceRegExprGroup1(const QString& Pattern, const QString& S, const QString& Replacement);
// "&amp;" inside each web address of Html written as "&".
QString UnescapeAmpInUrls(const QString& Html);
// Html without the "mso-" styles, language attributes and Office classes
// that Office programs leave in pasted HTML.
QString RemoveMsoStyles(const QString& Html);
// Html contains "<o:p>".
bool HasOfficeMarkup(const QString& Html);
// Title put into an empty "<TITLE></TITLE>", or into a new title element
// after "<HEAD>" when there is no title tag. Title is inserted as given, so
// it must already be HTML text.
QString SetHtmlTitle(const QString& Html, const QString& Title);
// Html without its style blocks, and Style (when given) put after "<HEAD>".
QString ReplaceHtmlStyles(const QString& Html, const QString& Style);
