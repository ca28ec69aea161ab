// Pascal declaration texts built from the model.
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Every item is created under one Pascal module, and members go under its class TFoo, so each
// Declaration() is rendered by the Pascal language in its current mode.
class PascalDeclarationTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_.SetLanguage(&PascalLanguage());
        cls_ = TCodeItem::Create<TClassItem>(&module_);
        cls_->SetName("TFoo");
    }
    // The language mode and g_EmptyParens are global, so resetting them here keeps one test's
    // settings from leaking into the next.
    void TearDown() override {
        PascalLanguage().SetLanguageMode(dlmDelphiXE5Win32);
        g_EmptyParens = false;
    }
    // Builds a method of cls_ from the pieces Declaration() joins: name, kind, parameter text and
    // result type.
    TMethodItem* Method(const char* name, TMethodKind kind, const char* params = "",
                        const char* result = "") {
        auto* m = TCodeItem::Create<TMethodItem>(cls_);
        m->SetName(name);
        m->SetMethodKind(kind);
        m->SetParameters(params);
        // For a message method the data name holds the message identifier instead of a result
        // type, as WMPaint below shows.
        m->SetDataName(result);
        return m;
    }

    TModuleItem module_;
    TClassItem* cls_ = nullptr;
};

// Directives print in a fixed order, whatever order they are set in.
TEST_F(PascalDeclarationTest, Methods) {
    EXPECT_EQ(Method("Create", mkConstructor)->Declaration(), "constructor Create;");
    EXPECT_EQ(Method("Get", mkFunction, "I: Integer", "string")->Declaration(),
              "function Get(I: Integer): string;");

    auto* m = Method("Paint", mkProcedure);
    m->SetClassMethod(true);
    m->SetDirective(pdReintroduce, true);
    m->SetDirective(pdOverload, true);
    // An abstract binding prints as virtual in the directive list and adds abstract at the very
    // end, after the hint directives.
    m->SetBinding(bkAbstract);
    m->SetCallConvention(ccStdCall);
    m->SetDirective(pdInline, true);
    m->SetHintDirectives(1 << hdDeprecated | 1 << hdPlatform);
    // The message is printed after deprecated exactly as given, quotes included.
    m->SetDeprecationMsg("'use Draw'");
    EXPECT_EQ(m->Declaration(), "class procedure Paint; reintroduce; overload; virtual; stdcall; "
                                "inline; deprecated 'use Draw'; platform; abstract;");

    auto* msg = Method("WMPaint", mkProcedure, "var Msg: TMessage", "WM_PAINT");
    msg->SetBinding(bkMessage);
    EXPECT_EQ(msg->Declaration(), "procedure WMPaint(var Msg: TMessage); message WM_PAINT;");

    auto* ov = Method("Run", mkProcedure);
    ov->SetBinding(bkOverride);
    ov->SetDirective(pdStatic, true);
    // pdSealed prints as final, after the dispid.
    ov->SetDirective(pdSealed, true);
    ov->SetDispID("5");
    EXPECT_EQ(ov->Declaration(), "procedure Run; override; static; dispid 5; final;");
    // With g_EmptyParens on, a routine without parameters gets an empty pair of parentheses.
    g_EmptyParens = true;
    EXPECT_EQ(ov->Declaration(), "procedure Run(); override; static; dispid 5; final;");

    // That mode prints neither static nor final.
    PascalLanguage().SetLanguageMode(dlmDelphi7Win32);
    EXPECT_EQ(ov->Declaration(), "procedure Run(); override; dispid 5;");
    // In this mode inline is left out of Paint's declaration and unsafe is printed where it stood;
    // g_EmptyParens is still on.
    PascalLanguage().SetLanguageMode(dlmDelphiDotNet2);
    m->SetDirective(pdUnsafe, true);
    EXPECT_EQ(m->Declaration(), "class procedure Paint(); reintroduce; overload; virtual; "
                                "stdcall; unsafe; deprecated 'use Draw'; platform; abstract;");
}

// An implementation heading qualifies the name with the base class and drops directives such as
// overload.
TEST_F(PascalDeclarationTest, MethodImplementationHasNoDirectives) {
    auto* impl = TCodeItem::Create<TMethodImplItem>(&module_);
    impl->SetName("Get");
    impl->SetBaseClass("TList<T>");
    impl->SetMethodKind(mkFunction);
    impl->SetDataName("T");
    impl->SetDirective(pdOverload, true);
    impl->SetClassMethod(true);
    EXPECT_EQ(impl->Declaration(), "class function TList<T>.Get: T;");
}

TEST_F(PascalDeclarationTest, ModuleRoutines) {
    auto* p = TCodeItem::Create<TProcData>(&module_);
    p->SetName("Beep");
    p->SetMethodKind(mkFunction);
    p->SetParameters("Freq: Integer");
    p->SetDataName("Boolean");
    p->SetDirective(pdOverload, true);
    p->SetCallConvention(ccCDecl);
    p->SetDirective(pdInline, true);
    p->SetDirective(pdExternal, true);
    p->SetDirective(pdDelayed, true);
    // The spec text follows external verbatim, and delayed comes after it.
    p->SetExternalSpec("'k.dll' name 'Beep'");
    p->SetHintDirectives(1 << hdLibrary);
    EXPECT_EQ(p->Declaration(), "function Beep(Freq: Integer): Boolean; overload; cdecl; inline; "
                                "external 'k.dll' name 'Beep' delayed; library;");
    PascalLanguage().SetLanguageMode(dlmDelphi9Win32); // no delayed loading yet
    EXPECT_EQ(p->Declaration(), "function Beep(Freq: Integer): Boolean; overload; cdecl; inline; "
                                "external 'k.dll' name 'Beep'; library;");

    // No method kind is set, and the routine still prints as a procedure.
    auto* fwd = TCodeItem::Create<TProcData>(&module_);
    fwd->SetName("Later");
    fwd->SetDirective(pdForward, true);
    EXPECT_EQ(fwd->Declaration(), "procedure Later; forward;");
}

// An array property puts its index parameters in brackets, and the default-array flag adds a
// separate default; after the declaration.
TEST_F(PascalDeclarationTest, Properties) {
    auto* p = TCodeItem::Create<TPropertyItem>(cls_);
    p->SetName("Items");
    p->SetDataName("TItem");
    p->SetDirectives(1 << prArray | 1 << prDefaultArray);
    p->SetArrayStr("Index: Integer");
    p->SetReadSpec("GetItem");
    p->SetWriteSpec("SetItem");
    EXPECT_EQ(p->Declaration(),
              "property Items[Index: Integer]: TItem read GetItem write SetItem; default;");

    auto* q = TCodeItem::Create<TPropertyItem>(cls_);
    q->SetName("Width");
    q->SetDataName("Integer");
    // The index and stored flags print with their strings: index before read, and stored before
    // the default value and implements.
    q->SetDirectives(1 << prIndex | 1 << prStored);
    q->SetIndexStr("2");
    q->SetReadSpec("FWidth");
    q->SetStorageStr("IsStored");
    q->SetDefaultSpec(dsDefault);
    q->SetDefaultStr("10");
    q->SetImplementsStr("IFoo");
    EXPECT_EQ(q->Declaration(), "property Width: Integer index 2 read FWidth stored IsStored "
                                "default 10 implements IFoo;");

    auto* r = TCodeItem::Create<TPropertyItem>(cls_);
    r->SetName("Tag");
    r->SetDirectives(1 << prOverride);
    r->SetDefaultSpec(dsNoDefault);
    // An override property with no type prints only its name and nodefault.
    EXPECT_EQ(r->Declaration(), "property Tag nodefault;");

    auto* c = TCodeItem::Create<TEventItem>(cls_);
    c->SetName("OnClick");
    c->SetDataName("TNotifyEvent");
    c->SetClassProperty(true);
    // With add/remove set, the read and write specs print as add and remove, and the stored flag
    // is not printed.
    c->SetAddRemove(true);
    c->SetReadSpec("AddClick");
    c->SetWriteSpec("RemoveClick");
    c->SetDirectives(1 << prStored);
    EXPECT_EQ(c->Declaration(),
              "class property OnClick: TNotifyEvent add AddClick remove RemoveClick;");
}

TEST_F(PascalDeclarationTest, FieldsDelegatesAndUses) {
    auto* f = TCodeItem::Create<TFieldItem>(cls_);
    // A field's name text is printed as set, so one item can declare several names.
    f->SetName("A, B");
    f->SetDataName("Integer");
    EXPECT_EQ(f->Declaration(), "A, B: Integer;");
    auto* k = TCodeItem::Create<TFieldItem>(&module_);
    k->SetName("Max");
    // A module-level field with an initializer prints with = and the value, no type, followed by
    // its hint names.
    k->SetInitializer("10");
    k->SetHintDirectives(1 << hdDeprecated | 1 << hdExperimental);
    EXPECT_EQ(k->Declaration(), "Max = 10 deprecated experimental;");

    auto* d = TCodeItem::Create<TDelegateItem>(&module_, ckDelegate);
    d->SetName("TNotifyEvent");
    d->SetParameters("Sender: TObject");
    // A ckDelegate item prints as a procedure of object; the item kind given to Create picks the
    // form.
    EXPECT_EQ(d->Declaration(), "TNotifyEvent = procedure(Sender: TObject) of object;");
    auto* fp = TCodeItem::Create<TDelegateItem>(&module_, ckFunctionPointer);
    fp->SetName("TCompare");
    fp->SetMethodKind(mkFunction);
    fp->SetParameters("A, B: Pointer");
    fp->SetDataName("Integer");
    fp->SetCallConvention(ccStdCall);
    // A function pointer puts its call convention after the result, with no semicolon before it.
    EXPECT_EQ(fp->Declaration(), "TCompare = function(A, B: Pointer): Integer stdcall;");
    auto* ref = TCodeItem::Create<TDelegateItem>(&module_, ckMethodReference);
    ref->SetName("TProc");
    g_EmptyParens = true;
    EXPECT_EQ(ref->Declaration(), "TProc = reference to procedure();");

    auto* u = TCodeItem::Create<TUsesClause>(&module_);
    u->AddUnit("SysUtils");
    u->AddUnit("Foo", "..\\Foo.pas");
    // Units are joined by commas after uses and a CRLF, and a unit with a path gets an in clause.
    EXPECT_EQ(u->Declaration(), "uses\r\n  SysUtils, Foo in '..\\Foo.pas';");
}

// The same class item is reconfigured in each case, so every field is set each time.
TEST_F(PascalDeclarationTest, ClassLikeTypes) {
    struct Case {
        TClassKind kind;
        TClassDirectives directives;
        const char *ancestor, *additional, *interfaces, *guid;
        const char* expected;
    };
    // An empty ancestor with interfaces prints TObject first. Sealed and abstract follow class,
    // while packed precedes it. An interface drops its additional ancestors in the default mode
    // and puts the GUID on its own line. Helpers use the GUID field as the type after for. Records
    // drop sealed, and objects drop abstract.
    const Case cases[] = {
        {clClass, 0, "", "", "", "", "TFoo = class"},
        {clClass, 1 << cldSealed, "TBase", "", "IA, IB", "", "TFoo = class sealed(TBase, IA, IB)"},
        {clClass, 1 << cldAbstract | 1 << cldPacked, "", "", "IA", "",
         "TFoo = packed class abstract(TObject, IA)"},
        {clInterface, 0, "IInterface", "IOther", "", "'{0000}'",
         "TFoo = interface(IInterface)\r\n['{0000}']"},
        {clDispInterface, 0, "", "", "", "'{1}'", "TFoo = dispinterface\r\n['{1}']"},
        {clRecord, 1 << cldPacked | 1 << cldSealed, "", "", "", "", "TFoo = packed record"},
        {clHelper, 0, "TBaseHelper", "", "", "TStrings",
         "TFoo = class helper(TBaseHelper) for TStrings"},
        {clRecordHelper, 0, "", "", "", "Integer", "TFoo = record helper for Integer"},
        {clObject, 1 << cldAbstract, "TOld", "", "", "", "TFoo = object(TOld)"},
    };
    for (const Case& c : cases) {
        cls_->SetClassKind(c.kind);
        cls_->SetDirectives(c.directives);
        cls_->SetAncestor(c.ancestor);
        cls_->SetAdditionalAncestors(c.additional);
        cls_->SetInterfaces(c.interfaces);
        cls_->SetGUID(c.guid);
        EXPECT_EQ(cls_->Declaration(), c.expected);
    }
    // Interfaces may list several ancestors in the .NET modes only.
    PascalLanguage().SetLanguageMode(dlmDelphiDotNet2);
    cls_->SetClassKind(clInterface);
    cls_->SetGUID("");
    cls_->SetAncestor("IA");
    cls_->SetAdditionalAncestors("IB, IC");
    EXPECT_EQ(cls_->Declaration(), "TFoo = interface(IA, IB, IC)");
}

// A default visibility prints nothing, and an unhandled type returns its stored text unchanged.
TEST_F(PascalDeclarationTest, OtherItems) {
    auto* vis = TCodeItem::Create<TVisibilityItem>(cls_);
    vis->SetVisibility(scStrictProtected);
    EXPECT_EQ(vis->Declaration(), "strict protected");
    vis->SetVisibility(scDefault);
    EXPECT_EQ(vis->Declaration(), "");
    auto* sec = TCodeItem::Create<TModuleSectionItem>(&module_, msFinalization);
    EXPECT_EQ(sec->Declaration(), "finalization");
    auto* t = TCodeItem::Create<TUnhandledTypeItem>(&module_);
    t->SetName("TColor");
    t->SetDeclarationText("TColor = (Red, Green);");
    EXPECT_EQ(t->Declaration(), "TColor = (Red, Green);");
    // The namespace item is made standalone, without a parent module.
    auto ns = std::make_unique<TNameSpaceItem>();
    ns->SetName("A.B");
    EXPECT_EQ(ns->Declaration(), "namespace A.B;");
}

} // namespace
} // namespace wf
