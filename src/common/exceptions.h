#pragma once
// The exception hierarchy shared by every layer. Real errors derive from EVlmToolsException and are
// shown to the user at the command boundary; EAbort ends a command quietly.
#include <stdexcept>
#include <string>

namespace wf {

class EVlmToolsException : public std::runtime_error {
public:
    explicit EVlmToolsException(const std::string& msg) : std::runtime_error(msg) {}
};

// The silent abort: ends the current command without showing a message.
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
    explicit EAbort(const std::string& msg) : std::runtime_error(msg) {}
};

class ETokenError : public EVlmToolsException {
public:
    using EVlmToolsException::EVlmToolsException;
};

class ENoMoreTokens : public ETokenError {
public:
    using ETokenError::ETokenError;
};

// A syntax error that a parser cannot pass.
class EBadFormat : public ETokenError {
public:
    using ETokenError::ETokenError;
};

class EGenericParamListError : public EAbort {
public:
    using EAbort::EAbort;
};

class EParamListError : public EAbort {
public:
    using EAbort::EAbort;
};

[[noreturn]] inline void Abort() {
    throw EAbort();
}

} // namespace wf
