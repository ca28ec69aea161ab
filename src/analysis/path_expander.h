#pragma once
// Expands the variables in search path entries ("$(BDS)\source", "$(Platform)"). The IDE's
// own path builder knows its variables per compiler version; outside the IDE they come from
// variables set by the caller and from the environment.
#include "analysis/compiler_context.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace wf {

class IPathExpander {
public:
    virtual ~IPathExpander() = default;
    // The entry with its variables replaced; unknown variables stay as written.
    virtual std::string Expand(const std::string& entry, TCompilerVersion version) = 0;
};

// Variables set on the object win over environment variables of the same name; "$(Platform)"
// and "$(Config)" fall back to "Win32" and "Debug", what a fresh Delphi project uses.
class TEnvironmentPathExpander : public IPathExpander {
public:
    std::map<std::string, std::string> Variables;
    // The process environment, handed in by the program (the host reads it); none when unset.
    std::function<std::optional<std::string>(const std::string&)> Environment;
    std::string Expand(const std::string& entry, TCompilerVersion version) override;
};

class IIdeServices;

// Inside a host, its own variables and the environment: the host's expansion of "$(NAME)".
class THostPathExpander : public IPathExpander {
public:
    explicit THostPathExpander(const IIdeServices& ide) : ide_(ide) {}
    std::string Expand(const std::string& entry, TCompilerVersion version) override;

private:
    const IIdeServices& ide_;
};

} // namespace wf
