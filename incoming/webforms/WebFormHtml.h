#pragma once

#include <QString>
#include <QStringList>

#include "incoming/webforms/WebFormWizardSettings.h"

// What a generated form is made of: the wizard's choices, the active
// schema's labels and the lists its selects offer.
struct TWebFormHtmlInput {
  TWebFormWizardSettings Choices;
  QStringList Labels;         // the schema's 19 labels
  QString StyleFile;          // the chosen style's full path
  QStringList Groups;         // the database's groups
  QString DefaultGroup;       // the database's default group
  QStringList Countries;      // the country list
  QStringList Languages;      // the language names
  QString AckLanguage;        // [Settings] AckLanguage ("English" when empty)
};

// How the HTML is wanted.
struct TWebFormHtmlOptions {
  bool FullPage = false;     // with the page frame (head, title, footer)
  bool Preview = false;      // the theme line and short selects
  bool StyleCopied = false;  // link "Styles.css" instead of the style's full path
};

// The HTML of the form, or the reason it cannot be written.
struct TWebFormHtmlResult {
  QString Html;
  QString Error;  // '' when Html was made
};

// The script URL may go into the form: empty, relative, or http/https.
bool IsAllowedFormScriptUrl(const QString& Url);

// Writes the form, every value escaped for HTML; refuses a script URL that
// IsAllowedFormScriptUrl does not allow.
TWebFormHtmlResult GenerateWebFormHTML(const TWebFormHtmlInput& Input, const TWebFormHtmlOptions& Options);
