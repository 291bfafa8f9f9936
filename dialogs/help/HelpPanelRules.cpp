#include "dialogs/help/HelpPanelRules.h"

#include <algorithm>

namespace {

struct TPageRow {
  const char* Title;
  int Mode;
};
constexpr TPageRow kPages[kHelpPageCount] = {
    {"Features of %s", 1},
    {"Mailing List Modes", 2},
    {"Message Center Modes", 7},
    {"History and Processing Modes", 12},
    {"Graphs and Statistics Modes", 20},
};

constexpr int kArchivedTasksMode = 11;
constexpr int kPendingDoubleOptInMode = 14;
constexpr int kStatisticsModes[] = {23, 25, 26};  // Group Activity, Membership, Sending Activity

}  // namespace

QString GetHelpPageTitle(int Index) {
  if (Index < 0 || Index >= kHelpPageCount) return QString();
  return QString::fromLatin1(kPages[Index].Title).replace(QLatin1String("%s"), QLatin1String("Quorvant"));
}

int HelpPageForMode(int Mode) {
  for (int i = 0; i < kHelpPageCount; ++i)
    if (kPages[i].Mode == Mode) return i;
  return -1;
}

const QVector<THelpModeBox>& HelpModeBoxes() {
  static const QVector<THelpModeBox> boxes = {
      {1, "All Members", "All the contacts in your mailing list", 3},
      {1, "Groups", "View membership of the groups in your mailing list", 4},
      {1, "Filter and Search",
       "Search and filter your membership by fields, such as by country, company or language", 5},
      {1, "Other Filters", "Special filters and reports, such as undeliverable addresses and new members", 6},
      {2, "Outbox", "Sending tasks that are awaiting delivery", 8},
      {2, "Completed Tasks", "Sending tasks that have completed", 9},
      {2, "Automated Tasks",
       "Messages generated automatically by Quorvant (acknowledgements, welcome messages, etc).", 10},
      {2, "Archived Tasks", "Old sending tasks that you have archived", kArchivedTasksMode},
      {3, "Processing Errors", "Errors encountered while processing mailing list commands", 13},
      {3, "Pending Double Opt-In", "Subscribe and unsubscribe requests awaiting confirmation by users",
       kPendingDoubleOptInMode},
      {3, "Vacationing Members", "Members who are on vacation (message sending has been disabled)", 15},
      {3, "Removed Members", "Members that have unsubscribed, been deleted or were undeliverable", 16},
      {3, "Subscribes", "Details of all subscriptions to your groups", 17},
      {3, "Sent Mail History", "All mail sent by the administrator or members", 18},
      {3, "Mailing List History", "A log of all mailing list activity over time", 19},
      {4, "Groups", "Edit and view information on your groups", 21},
      {4, "Group Cloud", "Graphical representation of group membership and activity", 22},
      {4, "Group Activity", "Group subscription and other activity over time", 23},
      {4, "Member Analysis", "Properties of your group members (countries, states, membership, etc)", 24},
      {4, "Membership", "Membership counts for your groups over time", 25},
      {4, "Sending Activity", "Admin and member sending volume over time", 26},
  };
  return boxes;
}

QVector<THelpTask> HelpTasks(int EmailSoftware) {
  const bool outlook = EmailSoftware == kEmailSoftwareOutlook;
  QString addressBook;
  if (EmailSoftware == kEmailSoftwareEudora)
    addressBook = "Add e-mail addresses from my Eudora address book to my mailing list";
  else if (outlook)
    addressBook = "Synchronize my mailing list with Contacts in my Outlook address book";
  else
    addressBook = "Add e-mail addresses from my Windows Address Book to my mailing list";
  using A = THelpTaskAction;
  return {
      {"Check for subscribe, unsubscribe and other mailing list messages", A::CheckForNew, 1, "index18.htm"},
      {addressBook, A::AddressBook, -1, outlook ? "index7.htm" : "Synchronizing_Contacts_with_Outlook.htm"},
      {"Add addresses of people who have e-mailed me to my mailing list ", A::AddFromOutlook, -1,
       "Synchronizing_Contacts_with_Outlook.htm"},
      {"Import addresses to my mailing list", A::ImportMembers, -1, "index12.htm"},
      {"Send a message to my mailing list", A::NewEmail, 4, "index9.htm"},
      {"Process Undeliverable (Bounced) message receipts", A::None, 9, "index27.htm"},
      {"Allow members to send to my mailing list", A::None, 4, "index23.htm"},
      {"Process submissions received from forms on my web site", A::None, 1, "index19.htm"},
      {"Validate the addresses in my mailing list", A::ValidateAddresses, -1, "index62.htm"},
      {"Send Acknowledgements and Double Opt-In confirmations", A::None, 3, "index20.htm"},
  };
}

QString AddressBookHint(int EmailSoftware) {
  if (EmailSoftware == kEmailSoftwareEudora)
    return "Select \"Home > Add from Eudora Address Book\" to retrieve addresses from the Address Book in Eudora "
           "and add them to your mailing list";
  if (EmailSoftware == kEmailSoftwareOutlook)
    return "Select \"Home > Sync with Outlook\" to retrieve addresses from your Outlook Address Book and add them "
           "to your mailing list";
  return "Select \"Home > Add from Address Book\" to retrieve addresses from your Windows Address Book and add "
         "them to your mailing list";
}

bool HelpModeBoxEnabled(int Mode, const THelpContentInput& Input) {
  if (Mode == kArchivedTasksMode) return Input.ArchivedTasks;
  if (Mode == kPendingDoubleOptInMode) return Input.DoubleOptIn;
  if (std::find(std::begin(kStatisticsModes), std::end(kStatisticsModes), Mode) != std::end(kStatisticsModes))
    return !Input.StatisticsDisabled;
  return true;
}

const QVector<THelpLink>& HelpMoreLinks() {
  static const QVector<THelpLink> links = {
      {"lnkHelpFile", "View the Help file", THelpLinkKind::Topic, "index1.htm"},
      {"lnkQuickStart", "Quick Start Guide", THelpLinkKind::Topic, "index4.htm"},
      {"lnkFAQ", "Frequently Asked Questions", THelpLinkKind::WebPage, "HelpFAQAddress"},
      {"lnkSupport", "Quorvant Support Page", THelpLinkKind::WebPage, "HelpSupportAddress"},
      {"lnkForum", "Discuss Quorvant with other Users", THelpLinkKind::WebPage, "HelpForumAddress"},
  };
  return links;
}
