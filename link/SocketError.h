#pragma once
#include <stdexcept>
#include <string>

// An error of the socket layer, carrying the operating-system error number (errno).
// The poll recognises a few of them as "the connection is gone" (see IsConnectionLost).
class SocketError : public std::runtime_error {
public:
    SocketError(int errorNumber, const std::string &what);
    int errorNumber() const { return m_errorNumber; }

    // Builds the error from errno with its system text and the given context ("connect to 10.0.0.1:502").
    static SocketError fromErrno(int errorNumber, const std::string &context);

private:
    int m_errorNumber;
};

// Not connected, invalid argument, address not available, connection reset by peer: the four
// conditions after which the poll closes the connection and empties the receive buffer.
bool IsConnectionLost(int errorNumber);

// A failure of the Modbus layer that is not a socket error (e.g. connecting twice).
class ModbusError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
