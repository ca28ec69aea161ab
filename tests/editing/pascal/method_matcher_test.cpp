/*
 * Tests how TMethodMatcher pairs method declarations with their implementations. Methods builds
 * declarations under one TClassItem per class name and builds implementations that carry a base
 * class name, keeping each side in a list in the order added. Heard keeps the text of every
 * message the matcher reports. Each test passes both lists to Match and checks the order of the
 * pairs, which side stays null and which messages were reported.
 */
#include "editing/pascal/method_matcher.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <map>

#include <gtest/gtest.h>

namespace wf {
namespace {

// Test data for the matcher: declarations in decls, implementations in impls, each list in order
// of creation.
struct Methods {
    std::map<std::string, std::unique_ptr<TClassItem>> classes;
    std::vector<std::unique_ptr<TProcItem>> owned;
    std::vector<TProcItem*> decls, impls;

    // A declaration is created under the class item for cls, which the map creates and names on
    // first use, and returns early, so owned only ever holds implementations. An implementation
    // gets cls as its base class.
    TProcItem* Add(bool decl, const std::string& name, const std::string& params,
                   const std::string& cls = "TFoo") {
        std::unique_ptr<TProcItem> item;
        if (decl) {
            auto& owner = classes[cls];
            if (!owner) {
                owner = std::make_unique<TClassItem>();
                owner->SetName(cls);
            }
            TProcItem* method = TCodeItem::Create<TMethodItem>(owner.get());
            method->SetName(name);
            method->SetParameters(params);
            method->SetDirective(pdOverload, true);
            decls.push_back(method);
            return method;
        } else {
            auto impl = std::make_unique<TMethodImplItem>();
            impl->SetBaseClass(cls);
            item = std::move(impl);
        }
        item->SetName(name);
        item->SetParameters(params);
        item->SetDirective(pdOverload, true);
        TProcItem* raw = item.get();
        (decl ? decls : impls).push_back(raw);
        owned.push_back(std::move(item));
        return raw;
    }
};

struct Heard {
    std::vector<std::string> messages;
    // The lambda captures this, so Heard must outlive every Match call made with the handler; the
    // second string is dropped and only the message text is kept.
    TMethodMatcher::TMessageHandler handler() {
        return [this](const std::string& m, const std::string&) { messages.push_back(m); };
    }
};

// Here impls is [i2, i1, lone], so the declarations must find their partners by parameter types
// and not by position.
TEST(MethodMatcher, OverloadsPairBySignatureWhateverTheOrder) {
    Methods m;
    auto* d1 = m.Add(true, "Load", "const AName: string");
    auto* d2 = m.Add(true, "Load", "AStream: TStream; ASize: Integer");
    auto* i2 = m.Add(false, "Load", "Stream: TStream; Size: integer");
    // Differs from d1 in the case of the routine name, the parameter name and the type name, and
    // still pairs with d1.
    auto* i1 = m.Add(false, "load", "const N: String");
    auto* lone = m.Add(false, "Other", "", "TBar");
    TMethodMatcher matcher;
    Heard heard;
    matcher.SetMessageHandler(heard.handler());
    auto matches = matcher.Match(m.decls, m.impls);
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].Declaration, d1);
    EXPECT_EQ(matches[0].Implementation, i1);
    EXPECT_EQ(matches[1].Declaration, d2);
    EXPECT_EQ(matches[1].Implementation, i2);
    // lone belongs to TBar and has no declaration, so it comes after the declared pairs with a
    // null Declaration.
    EXPECT_EQ(matches[2].Declaration, nullptr);
    EXPECT_EQ(matches[2].Implementation, lone);
    EXPECT_TRUE(heard.messages.empty());
    // Asking for equal names as well leaves them ambiguous: paired in order, with a report.
    TMethodMatcher strict(true);
    strict.SetMessageHandler(heard.handler());
    matches = strict.Match(m.decls, m.impls);
    // With strict matching d1 takes i2, the first implementation in the list. heard.messages was
    // empty after the first run, so the one report below is all this run added.
    EXPECT_EQ(matches[0].Implementation, i2);
    EXPECT_EQ(heard.messages,
              std::vector<std::string>{"Cannot unambiguously match overloaded methods"});
}

// Both overloads have one Integer parameter and differ only in its name, so the default matcher
// cannot tell them apart by types.
TEST(MethodMatcher, IdenticalSignaturesAreReportedAndPairInOrder) {
    Methods m;
    auto* d1 = m.Add(true, "Run", "A: Integer");
    auto* d2 = m.Add(true, "Run", "B: Integer");
    auto* i1 = m.Add(false, "Run", "A: Integer");
    auto* i2 = m.Add(false, "Run", "B: Integer");
    TMethodMatcher matcher;
    Heard heard;
    matcher.SetMessageHandler(heard.handler());
    auto matches = matcher.Match(m.decls, m.impls);
    // A single report covers the whole ambiguous group, not one report per pair.
    ASSERT_EQ(heard.messages.size(), 1u);
    EXPECT_EQ(heard.messages[0],
              "Cannot match overloaded methods with identical parameter signatures");
    ASSERT_EQ(matches.size(), 2u);
    // From the last declaration down, each takes the last implementation that fits.
    EXPECT_EQ(matches[0].Declaration, d1);
    EXPECT_EQ(matches[0].Implementation, i1);
    EXPECT_EQ(matches[1].Declaration, d2);
    EXPECT_EQ(matches[1].Implementation, i2);
}

// No handler is set, so nothing can be reported here.
TEST(MethodMatcher, TrivialGroups) {
    Methods m;
    auto* single = m.Add(true, "One", "X: Integer");
    auto* itsImpl = m.Add(false, "One", "Y: string"); // a lone pair matches whatever the params
    auto* a = m.Add(true, "Two", "");
    auto* b = m.Add(true, "Two", "X: Integer");
    // Two declarations and no implementation of Two give two pairs, each with a null
    // Implementation.
    auto matches = TMethodMatcher().Match(m.decls, m.impls);
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].Declaration, single);
    EXPECT_EQ(matches[0].Implementation, itsImpl);
    EXPECT_EQ(matches[1].Declaration, a);
    EXPECT_EQ(matches[1].Implementation, nullptr);
    EXPECT_EQ(matches[2].Declaration, b);
    EXPECT_EQ(matches[2].Implementation, nullptr);
}

} // namespace
} // namespace wf
