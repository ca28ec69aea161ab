#pragma once
// Typed access over a store: integers, string lists and whole option objects.
#include "settings/persistent.h"
#include "settings/stores.h"

#include <memory>
#include <string>
#include <vector>

namespace wf {

class TConfigStore {
public:
    explicit TConfigStore(std::unique_ptr<TStore> store);
    TStore& Store() { return *store_; }

    std::string ReadString(const std::string& section, const std::string& name,
                           const std::string& defaultValue = {});
    void WriteString(const std::string& section, const std::string& name, const std::string& value);
    // Text that is not a number gives the default.
    int ReadInteger(const std::string& section, const std::string& name, int defaultValue);
    void WriteInteger(const std::string& section, const std::string& name, int value);
    // A list is the value "Count" and one value per item, "H0", "H1", ...; writing erases the
    // section first.
    std::vector<std::string> ReadStrings(const std::string& section);
    void WriteStrings(const std::string& section, const std::vector<std::string>& items);
    // Assigns every property that has a value in the section; the others keep their values.
    void ReadObject(const std::string& section, TPersistent& object);
    // One value per property; with onlyStored, only those whose stored test says so.
    void WriteObject(const std::string& section, const TPersistent& object, bool onlyStored = true);
    bool Flush(std::string& error) { return store_->Flush(error); }

private:
    std::unique_ptr<TStore> store_;
};

} // namespace wf
