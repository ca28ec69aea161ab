#include "engine/model/proc_items.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "engine/model/source_language.h"
#include "engine/tokens/param_list.h"

namespace wf {

TProcItem::~TProcItem() {
    // Never leave a partner pointing at a dead item.
    if (implItem_ && implItem_->declItem_ == this) implItem_->declItem_ = nullptr;
    if (declItem_ && declItem_->implItem_ == this) declItem_->implItem_ = nullptr;
}

void TProcItem::Link(TProcItem* decl, TProcItem* impl) {
    if (decl && decl->implItem_ && decl->implItem_ != impl && decl->implItem_->declItem_ == decl)
        decl->implItem_->declItem_ = nullptr;
    if (impl && impl->declItem_ && impl->declItem_ != decl && impl->declItem_->implItem_ == impl)
        impl->declItem_->implItem_ = nullptr;
    if (decl) decl->implItem_ = impl;
    if (impl) impl->declItem_ = decl;
}

TBindingKind TProcItem::Binding() const {
    if (HasDirective(pdMessage)) return bkMessage;
    if (HasDirective(pdAbstract)) return bkAbstract;
    if (HasDirective(pdOverride)) return bkOverride;
    if (HasDirective(pdDynamic)) return bkDynamic;
    if (HasDirective(pdVirtual)) return bkVirtual;
    return bkStatic;
}

void TProcItem::SetBinding(TBindingKind b) {
    for (auto d : {pdMessage, pdAbstract, pdOverride, pdDynamic, pdVirtual}) SetDirective(d, false);
    switch (b) {
    case bkStatic: break;
    case bkVirtual: SetDirective(pdVirtual, true); break;
    case bkAbstract:
        SetDirective(pdVirtual, true);
        SetDirective(pdAbstract, true);
        break;
    case bkOverride: SetDirective(pdOverride, true); break;
    case bkDynamic: SetDirective(pdDynamic, true); break;
    case bkMessage: SetDirective(pdMessage, true); break;
    }
}

bool TProcItem::HasResult() const {
    // A message method keeps its message argument in DataName; only result-bearing kinds count.
    return (methodKind_ == mkFunction || methodKind_ == mkOperator || methodKind_ == mkMethod) &&
           !DataName().empty();
}

std::string TProcItem::ParamSignature() const {
    TSourceLanguageKind kind = Language().Kind() == lanCSharp ? lanCSharp : lanPascal;
    try {
        return ParamsSignatureKey(parameters_, kind);
    } catch (const std::exception&) {
        return RawParamSignature(parameters_);
    }
}

std::string TProcItem::RawParamSignature(std::string_view params) {
    // Types only, in order: names, parameter kinds and default values do not tell overloads apart.
    std::string sig;
    std::string_view text = TrimView(params);
    if (!text.empty() && text.front() == '(' && text.back() == ')')
        text = TrimView(text.substr(1, text.size() - 2));
    if (text.empty()) return "+";
    int depth = 0;
    size_t start = 0;
    auto group = [&](std::string_view g) {
        g = TrimView(g);
        if (g.empty()) return;
        std::string_view type;
        std::string_view names = g;
        int d = 0;
        for (size_t i = 0; i < g.size(); ++i) {
            char c = g[i];
            if (c == '(' || c == '[' || c == '<')
                ++d;
            else if (c == ')' || c == ']' || c == '>')
                --d;
            else if (c == ':' && d == 0) {
                names = g.substr(0, i);
                type = g.substr(i + 1);
                break;
            }
        }
        if (size_t eq = type.find('='); eq != std::string_view::npos) type = type.substr(0, eq);
        std::string t;
        for (char c : TrimView(type))
            if (c != ' ' && c != '\t') t += AsciiUpper(c);
        if (t.empty()) t = "&";
        size_t count = 1;
        for (char c : names) count += c == ',';
        for (size_t i = 0; i < count; ++i) sig += t + "+";
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' || c == '[' || c == '<')
            ++depth;
        else if (c == ')' || c == ']' || c == '>')
            --depth;
        else if (c == ';' && depth == 0) {
            group(text.substr(start, i - start));
            start = i + 1;
        }
    }
    group(text.substr(start));
    return sig.empty() ? "+" : sig;
}

int32_t TProcItem::LastLine() const {
    return std::max(EndLine(), BodyEndLine());
}

void TProcItem::GetDocumentation(std::vector<std::string>& lines) const {
    if (DocLines() || !declItem_)
        TCodeItem::GetDocumentation(lines);
    else
        declItem_->GetDocumentation(lines);
}

int TProcItem::CompareNames(const TCodeItem& other) const {
    int c = TCodeItem::CompareNames(other);
    if (c != 0) return c;
    if (auto* p = dynamic_cast<const TProcItem*>(&other))
        return CompareText(ParamSignature(), p->ParamSignature());
    return 0;
}

void TProcItem::CheckRename(std::string_view oldName, std::string_view newName) const {
    const TCodeItem* owner = Owner();
    if (!owner || Language().SameNames(oldName, newName)) return;
    // Overloads may share a name when both carry "overload" and their signatures differ.
    const std::string sig = ParamSignature();
    const TSourceLanguage& lang = Language();
    owner->ForEachChild([&](TCodeItem* c) {
        if (c == this || !lang.SameNames(c->GetMatchName(), newName)) return;
        auto* p = dynamic_cast<const TProcItem*>(c);
        bool overload = p && p->Kind() == Kind() && HasDirective(pdOverload) &&
                        p->HasDirective(pdOverload) && !SameText(p->ParamSignature(), sig);
        if (!overload)
            throw EVlmToolsException(Format("\"%s\" already exists", std::string(newName)));
    });
}

uint32_t TProcItem::AttributeFlags() const {
    uint32_t flags = TCodeItem::AttributeFlags();
    if (IsClassMethod()) flags |= 0x1;
    if (Binding() != bkStatic) flags |= 0x2;
    if (HasDirective(pdAbstract)) flags |= 0x4;
    return flags;
}

void TProcItem::CopyBasics(const TCodeItem& source) {
    TMemberItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TProcItem*>(&source)) {
        parameters_ = s->parameters_;
        SetExternalSpec(s->ExternalSpec());
        directives_ = s->directives_;
        callConvention_ = s->callConvention_;
        methodKind_ = s->methodKind_;
        isPureAsmProc_ = s->isPureAsmProc_;
    }
}

void TProcItem::Assign(const TCodeItem& source) {
    TCodeItem::Assign(source);
    auto* s = dynamic_cast<const TProcItem*>(&source);
    if (!s || s == this) return;
    beginLineValue_ = s->beginLineValue_;
    beginPos_ = s->beginPos_;
    bodyEndLineValue_ = s->bodyEndLineValue_;
    bodyEndPos_ = s->bodyEndPos_;
    // Links stay mutual: the copy takes the source's partners over.
    if (s->implItem_) Link(this, s->implItem_);
    if (s->declItem_) Link(s->declItem_, this);
}

void TProcItem::ShiftLines(const TLineShifts& shifts) {
    TMemberItem::ShiftLines(shifts);
    ShiftLine(beginLineValue_, shifts);
    ShiftLine(bodyEndLineValue_, shifts);
}

void TProcItem::WriteProperties(TPropertyList& t) const {
    TMemberItem::WriteProperties(t);
    auto num = [](int32_t v) { return std::to_string(v); };
    t.emplace_back("BeginLineValue", num(beginLineValue_));
    t.emplace_back("BeginPos", num(beginPos_));
    t.emplace_back("BodyEndLineValue", num(bodyEndLineValue_));
    t.emplace_back("BodyEndPos", num(bodyEndPos_));
    t.emplace_back("CallConvention", std::string(CallConventionName(callConvention_)));
    t.emplace_back("Directives", SetText(directives_, 19, [](int i) {
                       return std::string(MethodDirectiveName(TMethodDirective(i)));
                   }));
    t.emplace_back("ExternalSpec", std::string(ExternalSpec()));
    t.emplace_back("IsPureAsmProc", BoolText(isPureAsmProc_));
    t.emplace_back("MethodKind", std::string(MethodKindName(methodKind_)));
    t.emplace_back("Parameters", parameters_.Str());
    t.emplace_back("BeginLine", num(BeginLine()));
    t.emplace_back("BodyEndLine", num(BodyEndLine()));
    t.emplace_back("ImplItem", implItem_ ? implItem_->QualifiedName() : std::string());
    t.emplace_back("DeclItem", declItem_ ? declItem_->QualifiedName() : std::string());
}

// --- Subclasses

std::string TProcData::GetDeclaration() const {
    return Language().RoutineDeclaration(*this);
}

std::string TMethodItem::GetDeclaration() const {
    return Language().MethodDeclaration(*this);
}

void TMethodItem::CopyBasics(const TCodeItem& source) {
    TProcItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TMethodItem*>(&source)) stub_ = s->stub_;
}

void TMethodItem::WriteProperties(TPropertyList& t) const {
    TProcItem::WriteProperties(t);
    t.emplace_back("Stub", BoolText(stub_));
}

std::string TMethodImplItem::GetDeclaration() const {
    return Language().MethodDeclaration(*this);
}

void TMethodImplItem::CopyBasics(const TCodeItem& source) {
    TProcItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TMethodImplItem*>(&source)) {
        baseClass_ = s->baseClass_;
        refBaseClass_ = s->refBaseClass_;
    }
}

void TMethodImplItem::WriteProperties(TPropertyList& t) const {
    TProcItem::WriteProperties(t);
    t.emplace_back("BaseClass", baseClass_.Str());
    t.emplace_back("RefBaseClass", refBaseClass_.Str());
}

} // namespace wf
