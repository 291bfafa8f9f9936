#include "gui/sending/mailsend/SendLogWindow.h"

#include <QPointer>

#include <memory>

#include "gui/sending/mailsend/dlgSendLog.h"
#include "sending/mailsend/dmMailSend.h"

namespace {

// The dialog as the module holds it; the dialog may go first with its parent.
class TSendLogWindow : public ISendLogWindow {
public:
  explicit TSendLogWindow(TdlgSendLog* Dialog) : fDialog(Dialog) {}
  ~TSendLogWindow() override {
    if (!fDialog) return;
    fDialog->hide();
    delete fDialog.data();
  }
  TSendLogWindow(const TSendLogWindow&) = delete;
  TSendLogWindow& operator=(const TSendLogWindow&) = delete;
  void AddLine(const QString& Line) override {
    if (fDialog) fDialog->AddLine(Line);
  }
  TdlgSendLog* Dialog() const { return fDialog.data(); }

private:
  QPointer<TdlgSendLog> fDialog;
};

}  // namespace

TdlgSendLog* SendLogWindowOf(const TdmMailSend& MailSend) {
  const auto* window = dynamic_cast<const TSendLogWindow*>(MailSend.SendLogWindow());
  return window ? window->Dialog() : nullptr;
}

void ShowSendLog(TdmMailSend& MailSend, QWidget* Form) {
  TdlgSendLog* dialog = SendLogWindowOf(MailSend);
  if (!dialog) {
    dialog = new TdlgSendLog(Form);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->OnStoreHeight = [&MailSend](int Height) { MailSend.StoreSendLogHeight(Height); };
    MailSend.SetSendLogWindow(std::make_unique<TSendLogWindow>(dialog));
  }
  const int height = MailSend.SendLogHeight();
  if (Form) {
    const QRect frame = Form->frameGeometry();
    dialog->move(frame.left(), frame.bottom() + 1);
    dialog->resize(Form->width(), height > 0 ? height : dialog->height());
  } else if (height > 0) {
    dialog->resize(dialog->width(), height);
  }
  dialog->show();
}
