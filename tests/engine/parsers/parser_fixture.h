#pragma once
// Parses Pascal text and finds items by their qualified names, for the parser tests.
#include "engine/parsers/pascal/delphi_module_explorer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace wf::test {

struct Parsed {
    std::unique_ptr<TDelphiModuleExplorer> explorer = std::make_unique<TDelphiModuleExplorer>();
    std::string text;

    TModuleItem& Module() const { return *explorer->Module(); }
    const TMessagesItem& Messages() const { return explorer->Messages(); }

    // Messages of a severity, as texts.
    std::vector<std::string> MessageTexts(int severity = -1) const {
        std::vector<std::string> out;
        for (const auto& m : Messages().MessageList())
            if (severity < 0 || m.Severity == severity) out.push_back(m.Text);
        return out;
    }
    int Errors() const { return static_cast<int>(MessageTexts(0).size()); }

    // The first item (depth first) whose QualifiedName equals `name` and whose kind is in `kinds`.
    TCodeItem* Find(const std::string& name, TCodeItemKinds kinds = ~0u) const {
        return FindIn(&Module(), name, kinds);
    }
    template <class T> T* Get(const std::string& name, TCodeItemKinds kinds = ~0u) const {
        TCodeItem* item = Find(name, kinds);
        EXPECT_NE(item, nullptr) << "no item " << name;
        return dynamic_cast<T*>(item);
    }

private:
    static TCodeItem* FindIn(TCodeItem* item, const std::string& name, TCodeItemKinds kinds) {
        for (int i = 0; i < item->ChildCount(); ++i) {
            TCodeItem* c = item->Child(i);
            if (InKinds(kinds, c->Kind()) && c->QualifiedName() == name) return c;
            if (TCodeItem* found = FindIn(c, name, kinds)) return found;
        }
        return nullptr;
    }
};

inline Parsed Parse(std::string text, bool stopAfterInterface = false) {
    Parsed p;
    p.text = std::move(text);
    p.explorer->StopAfterInterface = stopAfterInterface;
    p.explorer->Explore(nullptr, false, p.text);
    return p;
}

} // namespace wf::test
