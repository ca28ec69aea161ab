#pragma once
// Pairs method declarations with their implementations by class, name and parameter signature,
// so that overloads find their own bodies even when the parser's links are missing or wrong.
#include <functional>
#include <string>
#include <vector>

namespace wf {

class TProcItem;

enum TMethodKindClass {
    mkcProcedure,
    mkcFunction,
    mkcConstructor,
    mkcDestructor,
    mkcOperator,
    mkcMethod
};

struct TMethodKey {
    std::string MethodName;
    std::string ClassName;
    // The result type and the method kind joined by "+".
    std::string KeyText;
    TProcItem* Item = nullptr;
    TMethodKindClass KindClass = mkcProcedure;
    bool Overload = false;
    // Computed when a group needs it.
    std::string Signature;
    bool HasSignature = false;
};
using TMethodKeyList = std::vector<TMethodKey>;

// A declaration and its implementation; either may be null when it stays alone.
struct TMethodMatch {
    TProcItem* Declaration = nullptr;
    TProcItem* Implementation = nullptr;
};
using TMethodMatchList = std::vector<TMethodMatch>;

class TMethodMatcher {
public:
    // Receives a message and the name of the class it concerns.
    using TMessageHandler =
        std::function<void(const std::string& message, const std::string& className)>;

    // With `withParamNames`, parameters must also agree in their names.
    explicit TMethodMatcher(bool withParamNames = false) : withNames_(withParamNames) {}
    void SetMessageHandler(TMessageHandler handler) { onMessage_ = std::move(handler); }

    // Pairs the declarations with the implementations, group by group (class and method name).
    // Declarations come first in the answer in their given order, then the implementations that
    // stayed alone.
    TMethodMatchList Match(const std::vector<TProcItem*>& declarations,
                           const std::vector<TProcItem*>& implementations);

    static TMethodKey MakeKey(TProcItem& item);

private:
    void MatchGroup(TMethodKeyList& decls, TMethodKeyList& impls, TMethodMatchList& out);
    const std::string& SignatureOf(TMethodKey& key) const;
    void Report(const char* message, const std::string& className) const;

    bool withNames_;
    TMessageHandler onMessage_;
};

} // namespace wf
