#include "tableengine/sql/PlanText.h"

namespace {

bool IsBreakChar(char c) { return c == ' ' || c == ',' || c == '-'; }

}  // namespace

std::string WrapPlanText(const std::string& text, std::size_t width) {
  std::string result;
  const std::size_t length = text.size();
  std::size_t start = 0;
  for (;;) {
    char quote = 0;
    std::size_t breakAfter = std::string::npos;
    std::size_t position = start;
    bool hard = false, soft = false;
    for (; position < length; ++position) {
      const char c = text[position];
      if (c == '\r' || c == '\n') {
        hard = true;
        break;
      }
      if (position - start >= width && breakAfter != std::string::npos) {
        soft = true;
        break;
      }
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (IsBreakChar(c)) {
        breakAfter = position + 1;
      }
    }
    if (hard) {
      result.append(text, start, position - start);
      result += "\r\n";
      start = position + ((text[position] == '\r' && position + 1 < length && text[position + 1] == '\n') ? 2 : 1);
      continue;
    }
    if (!soft) {
      result.append(text, start, length - start);
      return result;
    }
    result.append(text, start, breakAfter - start);
    start = breakAfter;
    while (start < length && text[start] == ' ') ++start;
    if (start >= length) return result;
    result += "\r\n";
  }
}
