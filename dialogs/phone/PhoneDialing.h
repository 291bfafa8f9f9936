#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// Dialing a telephone number: through a modem on a serial port (a Hayes dial
// command) or by handing a "tel:" address to the desktop's dialer.

// PhoneDialingPort 1 to 4 dial through a serial port; any other value
// through the desktop.
enum class TDialRoute { ComPort, Desktop };
TDialRoute DialRouteFor(int Port);

// The serial devices of the ports 1 to 4 (settings PhoneDialingDevice1..4);
// an empty entry takes the machine's serial port of that number.
QStringList DefaultComPortDevices();
// The device of Port 1 to 4 from Devices (empty or short: the default);
// empty for any other port. The number never names the device.
QString ComPortDevice(int Port, const QStringList& Devices);

// True when Number holds only dial characters: digits, blanks, + * # , . -
// ( ) and W, P, T, X in either case (X starts an extension). CR, LF and
// every other character make it invalid, so a number cannot carry modem
// commands of its own.
bool IsDialableNumber(const QString& Number);
// "ATDT " + the upper-cased number cut before its first "X" + CR LF.
// REQUIRES: IsDialableNumber(Number).
QByteArray ComDialString(const QString& Number);
// "tel:" + the whole number percent-encoded (RFC 3966: unreserved and
// mark characters and "+" stay as they are).
QUrl TelUrl(const QString& Number);

// Writes the dial string of Number to the existing device PortName, opened
// for writing and exclusively, without line settings and without reading a
// reply. Raises EError "Unable to open communications port "..."." or
// "Error dialing communicating with port "..."." on failure.
void DialViaComPort(const QString& PortName, const QString& Number);
// Hands TelUrl(Number) to the desktop opener; raises EError "Unable to dial
// the number." when it refuses.
void DialViaTapi(const QString& Number);

// Dials Number through Port (devices as for ComPortDevice) and shows any
// failure in one error box ("An error was encountered dialing your phone: "
// + the message); a number with other than dial characters gets "You have
// not specified a valid telephone number." and is not dialled. True when
// dialling was handed over.
bool DialPhoneNumber(const QString& Number, int Port, const QStringList& Devices = QStringList());

// The numbers "Call Member" offers: the member's phone and mobile numbers,
// trimmed, each when not empty.
QStringList PhoneCallNumbers(const QString& Phone, const QString& Mobile);
