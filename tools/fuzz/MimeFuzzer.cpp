// Takes arbitrary bytes apart as a received message, and reads them as an
// address header and as encoded header text.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <QByteArray>

#include "incoming/MimeCoding.h"
#include "incoming/MimeMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    const TMimeMessage message = ParseMimeMessage(bytes);
    for (const TMimePart& part : message.Parts) (void)part.IsAttachment();
  } catch (const std::exception&) {
    // Input that is no message is refused with an error.
  }
  ParseAddressList(bytes);
  DecodeHeaderText(bytes);
  ParseHeaderParams(bytes);
  return 0;
}
