/*
 * Works out the wizard's route and its checks without touching any window. UsedWizardPages is the
 * single source of the route: the caption's numbers and the steps forward and back are looked up
 * in its list, so they stay consistent when the form type changes.
 */
#include "incoming/webforms/WebFormWizardPages.h"

// FullSubscribe uses 6 pages, QuickSubscribe 5 and UpdateEmail 4.
QList<TWebFormWizardPage> UsedWizardPages(TWebFormType Type) {
  QList<TWebFormWizardPage> pages{TWebFormWizardPage::FormType};
  if (TakesKeyFields(Type)) pages << TWebFormWizardPage::KeyFields;
  if (TakesOtherFields(Type)) pages << TWebFormWizardPage::OtherFields;
  pages << TWebFormWizardPage::Styling << TWebFormWizardPage::CgiDetails << TWebFormWizardPage::Finish;
  return pages;
}

QString WizardCaption(TWebFormType Type, TWebFormWizardPage Page) {
  const QList<TWebFormWizardPage> pages = UsedWizardPages(Type);
  // For QuickSubscribe the Styling page has index 2, which reads "Step 3 of 5". A page the type
  // does not use has index -1 and would show as step 0.
  return QStringLiteral("Web Form Creation Wizard (Step %1 of %2)").arg(pages.indexOf(Page) + 1).arg(pages.size());
}

QString WizardPageHeading(TWebFormWizardPage Page) {
  switch (Page) {
    case TWebFormWizardPage::FormType: return QStringLiteral("Web Form Creation Wizard");
    case TWebFormWizardPage::KeyFields: return QStringLiteral("Web Form Fields");
    case TWebFormWizardPage::OtherFields: return QStringLiteral("Other Web Form Fields");
    case TWebFormWizardPage::Styling: return QStringLiteral("Styling");
    case TWebFormWizardPage::CgiDetails: return QStringLiteral("Technical Details");
    case TWebFormWizardPage::Finish: return QStringLiteral("Finish");
  }
  return QString();
}

TWebFormWizardPage NextWizardPage(TWebFormType Type, TWebFormWizardPage Page) {
  const QList<TWebFormWizardPage> pages = UsedWizardPages(Type);
  const int at = pages.indexOf(Page);
  // For UpdateEmail the page after FormType is Styling. A page outside the route stays where it
  // is.
  return at >= 0 && at + 1 < pages.size() ? pages[at + 1] : Page;
}

TWebFormWizardPage PreviousWizardPage(TWebFormType Type, TWebFormWizardPage Page) {
  const QList<TWebFormWizardPage> pages = UsedWizardPages(Type);
  const int at = pages.indexOf(Page);
  // The test covers both the first page, at 0, and a page outside the route, at -1.
  return at > 0 ? pages[at - 1] : Page;
}

// Refusals come before the question, so the user is not asked to continue with input that would be
// refused anyway. A disabled box is not checked.
TWizardCgiResult CheckWizardCgiDetails(const TWizardCgiValues& V) {
  if (V.SubjectEnabled && V.Subject.trimmed().isEmpty())
    return {TWizardCgiCheck::Refuse, QStringLiteral("You have not specified a subject for your web form message")};
  if (V.DestinationEnabled && V.Destination.trimmed().isEmpty())
    return {TWizardCgiCheck::Refuse,
            QStringLiteral("You have not specified a destination email address for your web form message")};
  // Both must be blank to raise the question; either one filled in is enough to pass.
  if (V.ScriptUrl.trimmed().isEmpty() && V.HiddenFields.trimmed().isEmpty())
    return {TWizardCgiCheck::AskToContinue,
            QStringLiteral("You have not specified all your CGI FormMail details. Are you sure you want to continue?")};
  return {};
}

// The match is case-sensitive, just as the form writer's replacement of the placeholder is.
bool HiddenFieldsUseDestination(const QString& H) { return H.contains(QStringLiteral("%EMAIL%")); }
bool HiddenFieldsUseSubject(const QString& H) { return H.contains(QStringLiteral("%SUBJECT%")); }
