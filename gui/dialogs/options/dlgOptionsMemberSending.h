#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class TdmML;
class TRetrievalAccounts;
class TSendingProfiles;
struct TMemberSendingPageValues;
struct TSenderChoices;
namespace Ui {
class TdlgOptionsMemberSending;
}

// What the advanced member sending options use of the program; an empty
// member is a service that is not there.
struct TMemberSendingDialogServices {
  std::function<TSendingProfiles*()> SendingProfiles;      // the forwarding profile, the automated sender
  std::function<TRetrievalAccounts*()> RetrievalAccounts;  // the warning box's account tests
  std::function<TdmML*()> Database;                        // the example's sender
  std::function<void()> EditUnforwardableMessage;          // "Edit Message..."
};

// "Advanced Member Sending Options": the sender, attachments, subject,
// warning, moderation, header and footer of forwarded members' messages.
// OK stores into the page's values; Cancel stores nothing.
class TdlgOptionsMemberSending : public QDialog {
  Q_OBJECT
public:
  // Values: edited on OK (not owned).
  TdlgOptionsMemberSending(TMemberSendingPageValues& Values, TMemberSendingDialogServices Services,
                           QWidget* Parent = nullptr);
  ~TdlgOptionsMemberSending() override;

  // The example line after every change of the sender controls.
  void UpdateExample();
  void chkSendWarningMessageClick();
  void btnEditHeaderClick();
  void btnEditFooterClick();
  void btnOKClick();

private:
  TSenderChoices Choices() const;
  void ShowValues();
  void UpdateEnabled();

  std::unique_ptr<Ui::TdlgOptionsMemberSending> ui;
  TMemberSendingPageValues& fValues;
  TMemberSendingDialogServices fServices;
  QStringList fHeaderHtml, fFooterHtml;  // the HTML copies the dialog keeps
  bool fSenderEnabled = false;          // the forwarding profile can carry a custom sender
  bool fShown = false;                  // set once the first display is complete
};
