#include "dialogs/help/HelpTopicTable.h"

bool ParseHelpTopic(const QString& Topic, QString& Page, QString& Anchor) {
  const qsizetype hash = Topic.indexOf(QLatin1Char('#'));
  Page = (hash < 0 ? Topic : Topic.left(hash)).trimmed();
  Anchor = hash < 0 ? QString() : Topic.mid(hash + 1);
  if (Page.isEmpty()) Page = QStringLiteral("index.htm");
  return !Page.contains(QLatin1Char('/')) && !Page.contains(QLatin1Char('\\')) && Page != QLatin1String(".") &&
         Page != QLatin1String("..") && !Page.contains(QChar(0));
}

const QVector<THelpTopic>& HelpTopicTable() {
  static const QVector<THelpTopic> topics = {
      {"index.htm", "Contents"},
      {"index1.htm", "The Help file: the main window"},
      {"index4.htm", "Quick Start Guide"},
      {"index6.htm", "Add/Remove Addresses"},
      {"index7.htm", "Synchronizing with the mail client's contacts"},
      {"index8.htm", "Retrieving addresses from a folder"},
      {"index9.htm", "Sending a message to the mailing list"},
      {"index12.htm", "Importing members"},
      {"index17.htm", "Options: Groups"},
      {"index18.htm", "Options: Email Processing"},
      {"index19.htm", "Processing web-form submissions"},
      {"index20.htm", "Options: Automatic Emails"},
      {"index21.htm", "Options: Sending Email"},
      {"index23.htm", "Options: Member Sending"},
      {"index25.htm", "Options: Blocking"},
      {"index26.htm", "Options: Commands"},
      {"index27.htm", "Options: Delivery Failure"},
      {"index28.htm", "Options: Other"},
      {"index47.htm", "Scheduled sending"},
      {"index49.htm", "The Message Center: sending tasks"},
      {"index62.htm", "Validate Addresses"},
      {"index66.htm", "Graphs and statistics"},
      {"index67.htm", "The member window"},
      {"index67.htm#CustomFields", "Custom fields"},
      {"index71.htm", "History and processing views"},
      {"index76.htm", "Options: Double Opt-In"},
      {"ISP_Limits.htm", "Options: ISP Limits"},
      {"Database_Options.htm", "Options: Database"},
      {"SMS.htm", "SMS options"},
      {"SMS.htm#Sending", "Sending SMS messages"},
      {"Remote_Administration_Commands.htm", "Remote administration"},
      {"Remote_Administration_Commands.htm#RAC_List", "Remote administration command list"},
      {"Choosing_Message_Recipients.htm", "Choosing message recipients"},
      {"Choosing_Message_Recipients.htm#Import_Recipients", "Recipients from a file"},
      {"Synchronizing_Contacts_with_Outlook.htm", "Adding addresses from address books"},
      {"Edit_Group.htm", "The group editor"},
  };
  return topics;
}
