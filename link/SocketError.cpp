/*
 * Builds socket errors that keep the errno value next to a readable text, and sorts errno values
 * into those that mean the connection is gone.
 */
#include "link/SocketError.h"

#include <cerrno>
#include <cstring>

SocketError::SocketError(int errorNumber, const std::string &what)
    : std::runtime_error(what), m_errorNumber(errorNumber) {}

SocketError SocketError::fromErrno(int errorNumber, const std::string &context)
{
    std::string text = std::strerror(errorNumber);
    // An empty context leaves just the system text.
    if (!context.empty())
        text = context + ": " + text;
    return SocketError(errorNumber, text);
}

bool IsConnectionLost(int errorNumber)
{
    switch (errorNumber) {
    case ENOTCONN:
    case EINVAL:
    case EADDRNOTAVAIL:
    case ECONNRESET:
        return true;
    default:
        return false;
    }
}
