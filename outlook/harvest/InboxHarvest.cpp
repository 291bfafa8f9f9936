#include "outlook/harvest/InboxHarvest.h"

#include <QLocale>

#include "foundation/Exceptions.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"
#include "outlook/OutlookItemRoutines.h"
#include "outlook/retrieval/MailClientRetrieval.h"

namespace {

constexpr int kLeaveMessage = 2;

}  // namespace

bool HarvestInboxMessages(const QString& ProfileName, const QString& ProfilePassword, const TAddressSources& Sources,
                          const THarvestSink& Sink) {
  ResetItemRoutines();  // the sender problem box may show again
  bool stopped = false;
  QStringList body;
  const auto onMessage = [&](const TSMAPIMessage& m) {
    try {
      if (Sources.Sender) Sink(m.SenderAddress, m.SenderName, QString(), QString());
      if (Sources.Recipients)
        for (const QString& r : m.To + m.Cc) Sink(r, QString(), QString(), QString());
      if (Sources.Body) {
        QStringList found;
        ExtractEmailAddresses(body.join(u'\n'), found);
        for (const QString& a : found) Sink(a, QString(), QString(), QString());
      }
    } catch (const std::exception&) {
      MainWindow::ShowProgressError();
      if (ShowUserMessage(TMessageKind::Question,
                          QStringLiteral("Error processing the message, %1. Do you want to continue processing?")
                              .arg(m.SenderAddress),
                          TMessageButtons::YesNo) != TMessageAnswer::Yes)
        stopped = true;
    }
    return kLeaveMessage;
  };
  const auto onProgress = [&](int Count) {
    if (stopped) return true;
    if (!MainWindow::ShowProgress(QStringLiteral("Processing Messages"),
                                  QStringLiteral("Processing message ") + QLocale().toString(Count + 1), Count + 1, 0,
                                  false, true))
      stopped = true;
    return stopped;
  };
  bool ok = false;
  try {
    ok = RetrieveSMAPIMessages(ProfileName, ProfilePassword, false, false, false, body, QString(), onMessage,
                               onProgress, Sources.Sender);
  } catch (const std::exception& E) {
    MainWindow::ShowProgressError();
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("Error encountered accessing your email software: ") + ExceptionMessage(E),
                    TMessageButtons::OK);
  }
  MainWindow::HideProgress(false);
  return ok && !stopped;
}
