#pragma once

#include <QString>

#include <functional>

class QWidget;
class TdmMailSend;
struct TMethodResult;
struct TMethodSend;

// Sends by method 6: opens the SES delivery window over Module (or over the
// active batch's module and send list when the send walks a task's list),
// runs it modally over Owner and gives its result. A refused attachment
// fails the send before the window opens.
TMethodResult SendThroughAmazonSesWindow(TdmMailSend& Module, const TMethodSend& Send, QWidget* Owner);

// Installs the SES sending method for the program: Module gives the
// sending module; EndpointUrl (read at each send), when not blank, replaces
// the default endpoint.
void InstallAmazonSesServices(std::function<TdmMailSend*()> Module, std::function<QString()> EndpointUrl);
