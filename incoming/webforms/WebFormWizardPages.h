#pragma once

#include <QList>
#include <QString>

#include "incoming/webforms/WebFormTypes.h"

// The wizard's pages in order.
enum class TWebFormWizardPage { FormType = 0, KeyFields, OtherFields, Styling, CgiDetails, Finish };

// The pages used by Type, in order ("Key Fields" skipped for types 3 and 6,
// "Other Fields" only for types 1 and 4).
QList<TWebFormWizardPage> UsedWizardPages(TWebFormType Type);
// "Web Form Creation Wizard (Step %d of %d)" for Page among Type's pages.
QString WizardCaption(TWebFormType Type, TWebFormWizardPage Page);
// The page's heading ("Web Form Creation Wizard", "Web Form Fields", ...).
QString WizardPageHeading(TWebFormWizardPage Page);
// The page after / before Page for Type; Page itself at either end.
TWebFormWizardPage NextWizardPage(TWebFormType Type, TWebFormWizardPage Page);
TWebFormWizardPage PreviousWizardPage(TWebFormType Type, TWebFormWizardPage Page);

// What the CGI Details page holds when "Next" leaves it.
struct TWizardCgiValues {
  bool SubjectEnabled = false;
  QString Subject;
  bool DestinationEnabled = false;
  QString Destination;
  QString ScriptUrl;
  QString HiddenFields;
};
enum class TWizardCgiCheck { Pass, Refuse, AskToContinue };
struct TWizardCgiResult {
  TWizardCgiCheck Check = TWizardCgiCheck::Pass;
  QString Text;  // the refusal or the question
};
// The CGI Details checks in order.
TWizardCgiResult CheckWizardCgiDetails(const TWizardCgiValues& Values);
// The destination and subject boxes are enabled while the hidden fields
// hold "%EMAIL%" / "%SUBJECT%".
bool HiddenFieldsUseDestination(const QString& HiddenFields);
bool HiddenFieldsUseSubject(const QString& HiddenFields);
