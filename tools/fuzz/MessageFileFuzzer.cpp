// Reads arbitrary bytes as a message file: the full load, the subject and
// the personalization fields.
#include <cstddef>
#include <cstdint>

#include <QStringList>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "messages/MessageFile.h"
#include "tools/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The loaders take a file name, so the bytes go to disk first and all three calls below read
  // that same file.
  const QString name = fuzz::WriteInputFile(QStringLiteral("fuzz.qvt"), data, size);
  // These results are local, so nothing loaded from one input carries over into the next.
  TSmtpAddress sender;
  TXMessage message;
  bool customized = false;
  QString basePath, dateFormat, currentYear;
  QStringList attachments, images, fields, defaults;
  int profile = 0;
  LoadMessageFileEx(name, sender, message, customized, basePath, &attachments, &images, dateFormat, currentYear,
                    profile, true);
  GetMessageFileSubject(name);
  LoadMessagePersonalizationFields(name, &fields, &defaults);
  return 0;
}
