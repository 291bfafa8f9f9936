#pragma once

#include <exception>
#include <string>
#include <utility>

// The one base of every exception the program raises: a message text and a
// help-context number. Plain C++ so that the table engine, which uses no Qt,
// derives its engine error from it too.
class EBaseException : public std::exception {
public:
  explicit EBaseException(std::string message, int helpContext = 0)
      : fMessage(std::move(message)), fHelpContext(helpContext) {}

  const char* what() const noexcept override { return fMessage.c_str(); }
  // The message as UTF-8 text.
  const std::string& Message() const noexcept { return fMessage; }
  void SetMessage(std::string message) { fMessage = std::move(message); }
  int HelpContext() const noexcept { return fHelpContext; }

private:
  std::string fMessage;
  int fHelpContext;
};
