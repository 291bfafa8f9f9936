#include "dialogs/FileErrorQuestion.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"

bool ContinueAfterFileError(const QString& Tag, const QString& File, const std::exception& Error) {
  AddToDebugLog(Tag, QStringLiteral("Error: ") + ExceptionMessage(Error));
  MainWindow::ShowProgressError();
  return ShowUserMessage(TMessageKind::Error,
                         QStringLiteral("An error was encountered processing the file, %1. Do you want to continue "
                                        "processing?")
                             .arg(File),
                         TMessageButtons::YesNo) == TMessageAnswer::Yes;
}
