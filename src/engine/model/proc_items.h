#pragma once
// Routines: module procedures (TProcData), method declarations (TMethodItem) and method
// implementations (TMethodImplItem). A declaration and its implementation point at each other;
// when either is destroyed the other's link is cleared.
#include "engine/model/member_items.h"

namespace wf {

class TProcItem : public TMemberItem {
public:
    ~TProcItem() override;

    int32_t BeginLineValue() const { return beginLineValue_; }
    void SetBeginLineValue(int32_t v) { beginLineValue_ = v; }
    int32_t BeginPos() const { return beginPos_; }
    void SetBeginPos(int32_t v) { beginPos_ = v; }
    int32_t BodyEndLineValue() const { return bodyEndLineValue_; }
    void SetBodyEndLineValue(int32_t v) { bodyEndLineValue_ = v; }
    int32_t BodyEndPos() const { return bodyEndPos_; }
    void SetBodyEndPos(int32_t v) { bodyEndPos_ = v; }
    int32_t BeginLine() const { return std::max(HeaderEndLine(), beginLineValue_); }
    int32_t BodyEndLine() const { return std::max(BeginLine(), bodyEndLineValue_); }

    TCallConvention CallConvention() const { return callConvention_; }
    void SetCallConvention(TCallConvention c) { callConvention_ = c; }
    TMethodDirectives Directives() const { return directives_; }
    void SetDirectives(TMethodDirectives d) { directives_ = d; }
    bool HasDirective(TMethodDirective d) const { return Has(directives_, d); }
    void SetDirective(TMethodDirective d, bool on) { SetIn(directives_, d, on); }
    // The binding follows from the directives (message, abstract, override, dynamic, virtual).
    TBindingKind Binding() const;
    void SetBinding(TBindingKind b);
    bool IsClassMethod() const { return HasDirective(pdClassMethod); }
    void SetClassMethod(bool b) { SetDirective(pdClassMethod, b); }
    std::string_view ExternalSpec() const { return RareText(rtExternalSpec); }
    void SetExternalSpec(std::string_view s) { SetRareText(rtExternalSpec, s); }
    bool IsPureAsmProc() const { return isPureAsmProc_; }
    void SetIsPureAsmProc(bool b) { isPureAsmProc_ = b; }
    TMethodKind MethodKind() const { return methodKind_; }
    void SetMethodKind(TMethodKind k) { methodKind_ = k; }
    std::string_view Parameters() const { return parameters_; }
    void SetParameters(std::string_view s) { parameters_ = s; }
    bool HasResult() const;

    // On a declaration: its implementation. On an implementation: its declaration.
    TProcItem* ImplItem() const { return implItem_; }
    TProcItem* DeclItem() const { return declItem_; }
    // Links a declaration to an implementation (either may be null to unlink); clears the old
    // partners' back links.
    static void Link(TProcItem* decl, TProcItem* impl);
    void SetImplItem(TProcItem* impl) { Link(this, impl); }
    void SetDeclItem(TProcItem* decl) { Link(decl, this); }

    // The signature key of the parameter list (types only), compared to tell overloads apart.
    std::string ParamSignature() const;
    // A plain type-by-type key for text the parameter parser rejects.
    static std::string RawParamSignature(std::string_view params);

    int32_t LastLine() const override;
    void GetDocumentation(std::vector<std::string>& lines) const override;
    int CompareNames(const TCodeItem& other) const override;
    void CheckRename(std::string_view oldName, std::string_view newName) const override;
    uint32_t AttributeFlags() const override;
    void CopyBasics(const TCodeItem& source) override;
    void Assign(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

protected:
    explicit TProcItem(TCodeItemKind kind) : TMemberItem(kind) {}
    void ShiftLines(const TLineShifts& shifts) override;
    // Local routines nest deeply; the types declared in them register without walking up.
    void OwnerChanged() override { module_ = ModuleThroughScopes(Owner()); }
    bool KnownModule(TModuleItem*& module) const override {
        module = module_;
        return true;
    }

private:
    TModuleItem* module_ = nullptr;
    TCompactText parameters_;
    TProcItem* implItem_ = nullptr;
    TProcItem* declItem_ = nullptr;
    int32_t beginLineValue_ = -1;
    int32_t beginPos_ = 0;
    int32_t bodyEndLineValue_ = -1;
    int32_t bodyEndPos_ = 0;
    TMethodDirectives directives_ = 0;
    TCallConvention callConvention_ = ccDefault;
    TMethodKind methodKind_ = mkProcedure;
    bool isPureAsmProc_ = false;
};

// A module-level procedure or function (declaration or implementation).
class TProcData : public TProcItem {
public:
    TProcData() : TProcItem(ckProcedure) {}
    std::string GetDeclaration() const override;
};

class TMethodItem : public TProcItem {
public:
    TMethodItem() : TProcItem(ckMethod) {}
    // Created to hold an implementation that had no declaration.
    bool Stub() const { return stub_; }
    void SetStub(bool b) { stub_ = b; }
    std::string GetDeclaration() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    bool stub_ = false;
};

class TMethodImplItem : public TProcItem {
public:
    TMethodImplItem() : TProcItem(ckMethodImpl) {}
    // The class part of the implementation's name as written ("TFoo<T>").
    std::string_view BaseClass() const { return baseClass_; }
    void SetBaseClass(std::string_view s) { baseClass_ = s; }
    // The class part in arity form ("TFoo<>"), matched against type names.
    std::string_view RefBaseClass() const { return refBaseClass_; }
    void SetRefBaseClass(std::string_view s) { refBaseClass_ = s; }
    std::string GetDeclaration() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    TCompactText baseClass_;
    TCompactText refBaseClass_;
};

} // namespace wf
