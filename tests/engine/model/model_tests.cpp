/*
 * Exercises the code-item model: positions and indention, ownership and navigation, the per-module
 * type list, declaration and implementation links, position lookups, line shifting, name checks
 * and copies, then the source-language modes, the Delphi classifier rules and the messages item.
 * Each test builds its own tree through PascalModule or make_unique and positions items with
 * Place, so no tree is shared between tests. The Pascal language object is shared, though. Tests
 * that switch its mode end on dlmDelphiXE5Win32, because later tests expect that default.
 */
#include "common/exceptions.h"
#include "engine/model/member_items.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"
#include "engine/tokens/pascal_tokenizer.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Sets the position of an item in one call: start line/column, heading end, end.
template <class T> T* Place(T* item, int line, int col, int headerEnd, int end, int endPos = 5) {
    // The header end column is always 10 and the end column defaults to 5. col is the 1-based
    // start column, so col 5 gives an indention of 4.
    item->SetLineNr(line);
    item->SetItemStartPos(col);
    item->SetHeaderEnd(headerEnd, 10);
    item->SetEnd(end, endPos);
    return item;
}

// The returned module owns every item created below it, and destroying it frees them all.
std::unique_ptr<TModuleItem> PascalModule() {
    auto m = std::make_unique<TModuleItem>();
    m->SetLanguage(&PascalLanguage());
    m->SetName("U");
    return m;
}

TEST(CodeItemTest, NewItemDefaultsAndPositionSetters) {
    auto m = PascalModule();
    // Create returns a raw pointer and the owner keeps the item, so tests never delete items
    // themselves.
    auto* f = TCodeItem::Create<TFieldItem>(m.get());
    EXPECT_EQ(f->LineNr(), -1);
    EXPECT_EQ(f->PrologLine(), -1);
    EXPECT_EQ(f->HeaderEndLine(), -1); // unknown heading end
    EXPECT_EQ(&f->Language(), &PascalLanguage());

    f->SetItemStartPos(5);
    // With no indention set on its own, the indention is the start column minus one: 5 gives 4.
    EXPECT_EQ(f->Indention(), 4);
    // A negative prolog line is stored as -1, the unknown value.
    f->SetPrologLine(-7);
    EXPECT_EQ(f->PrologLine(), -1);

    f->SetLineNr(10);
    f->SetEndLineValue(3);
    EXPECT_EQ(f->HeaderEndLine(), -1);
    EXPECT_EQ(f->EndLine(), 3); // unknown heading end: EndLine is EndLineValue
    f->SetHeaderEndLineValue(8);
    EXPECT_EQ(f->HeaderEndLine(), 10); // never before the start
    EXPECT_EQ(f->EndLine(), 10);

    f->SetPrologLine(7);
    EXPECT_EQ(f->FirstLine(), 7);
    // A prolog line counts only above the start line. The same line as the start gives no prolog.
    EXPECT_TRUE(f->HasProlog());
    f->SetPrologLine(10);
    EXPECT_FALSE(f->HasProlog());

    // A start column and lines alone are not enough; the heading end column and end column must
    // also be set.
    EXPECT_FALSE(f->HasValidPositions());
    f->SetHeaderEndPos(3);
    f->SetEndPos(4);
    EXPECT_TRUE(f->HasValidPositions());
}

TEST(CodeItemTest, IndentionFollowsTheStartColumnUnlessSetOnItsOwn) {
    auto m = PascalModule();
    auto* f = TCodeItem::Create<TFieldItem>(m.get());
    EXPECT_EQ(f->Indention(), 0); // a new item
    struct TCase {
        int32_t start, indention, expected;
    };
    // indention -99: not set on its own after the start column.
    for (const TCase c : {TCase{5, -99, 4},
                          {1, -99, 0},
                          {0, -99, -1},
                          {-3, -99, -4},
                          {5, 8, 8},
                          {5, 4, 4},
                          {0, 0, 0},
                          {7, -2, -2}}) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.indention);
        // Each case sets the start column before any explicit indention. This shows that a new
        // start column replaces an indention set in an earlier case: after {5, 8}, the next start
        // of 5 alone would give 4 again.
        f->SetItemStartPos(c.start);
        if (c.indention != -99) f->SetIndention(c.indention);
        EXPECT_EQ(f->Indention(), c.expected);
        // The copy starts with indention 3, so Assign must overwrite it rather than keep it.
        auto copy = std::make_unique<TFieldItem>();
        copy->SetIndention(3);
        copy->Assign(*f);
        EXPECT_EQ(copy->Indention(), c.expected);
        EXPECT_EQ(copy->ItemStartPos(), c.start);
    }
    f->SetIndention(12);
    f->SetItemStartPos(3); // a new start column brings the indention along
    // An explicit indention of 12 is dropped by the new start column 3, giving 3 - 1 = 2.
    EXPECT_EQ(f->Indention(), 2);
}

TEST(CodeItemTest, LogicalParentStandsBeforeTheOwner) {
    auto m = PascalModule();
    auto* cls = TCodeItem::Create<TClassItem>(m.get());
    auto* impl = TCodeItem::Create<TMethodImplItem>(m.get());
    // ParentItem is null by default, and Parent falls back to the owner. Once ParentItem is set,
    // Parent returns it instead.
    EXPECT_EQ(impl->ParentItem(), nullptr);
    EXPECT_EQ(impl->Parent(), m.get());
    impl->SetParentItem(cls);
    EXPECT_EQ(impl->Parent(), cls);
    impl->SetParentItem(nullptr);
    EXPECT_EQ(impl->Parent(), m.get());
}

TEST(CodeItemTest, VisibilityAndKindSetters) {
    auto m = PascalModule();
    auto* c = TCodeItem::Create<TClassItem>(m.get());
    EXPECT_EQ(c->Kind(), ckClass);
    // A new class is public.
    EXPECT_EQ(c->Visibility(), scPublic);
    c->SetClassKind(clRecordHelper);
    EXPECT_EQ(c->Kind(), ckRecordHelper);
    // Clearing IsPublic gives plain private. Strict private counts as not public, but strict
    // protected counts as public.
    c->SetIsPublic(false);
    EXPECT_EQ(c->Visibility(), scPrivate);
    c->SetVisibility(scStrictPrivate);
    EXPECT_FALSE(c->IsPublic());
    c->SetVisibility(scStrictProtected);
    EXPECT_TRUE(c->IsPublic());
    c->SetBadFormat(true);
    // The bad-format flag shows up in Options as the kOptionBadFormat bit alone.
    EXPECT_EQ(c->Options(), kOptionBadFormat);
    EXPECT_EQ(ItemKindOfClassKind(clModule), ckModule);
    EXPECT_EQ(ClassKindOfItemKind(ckModule), clModule);
    // clUndefined has no item kind and maps to ckNone.
    EXPECT_EQ(ItemKindOfClassKind(clUndefined), ckNone);

    // The section item takes its name from the section kind. The implementation section is not
    // public.
    auto* s = TCodeItem::Create<TModuleSectionItem>(m.get(), msImplementation);
    EXPECT_EQ(s->Name(), "implementation");
    EXPECT_FALSE(s->IsPublic());
}

TEST(CodeItemTest, ChildrenNavigationAndOwnership) {
    auto m = PascalModule();
    auto* a = TCodeItem::Create<TClassItem>(m.get());
    auto* b = TCodeItem::Create<TClassItem>(m.get());
    auto* c = TCodeItem::Create<TClassItem>(m.get());
    // Child indices are 0-based, in creation order.
    EXPECT_EQ(m->IndexOfChild(b), 1);
    EXPECT_EQ(a->NextSibling(), b);
    EXPECT_EQ(c->NextSibling(), nullptr);
    EXPECT_EQ(a->PreviousSibling(), nullptr);
    // Index 3 with three children is past the end and throws instead of returning null.
    EXPECT_THROW(m->Child(3), std::out_of_range);

    // RemoveChild hands ownership to the caller and clears Owner. Removing an item that is no
    // longer a child returns null.
    std::unique_ptr<TCodeItem> detached = m->RemoveChild(b);
    ASSERT_EQ(detached.get(), b);
    EXPECT_EQ(b->Owner(), nullptr);
    EXPECT_EQ(m->ChildCount(), 2);
    EXPECT_EQ(m->IndexOfChild(b), -1);
    EXPECT_EQ(m->RemoveChild(b), nullptr); // not a child any more

    a->AddChild(std::move(detached));
    EXPECT_EQ(b->Owner(), a);
    // IsAncestorOf holds through any depth: m is an ancestor of b through a.
    EXPECT_TRUE(m->IsAncestorOf(b));
    EXPECT_FALSE(c->IsAncestorOf(b));
    // SetOwner moves b straight from a to c, without a detach by the caller.
    b->SetOwner(c);
    EXPECT_EQ(b->Owner(), c);
    EXPECT_EQ(a->ChildCount(), 0);
    // Module climbs to the module, while EnclosingType stops at the nearest owning type, c.
    EXPECT_EQ(b->Module(), m.get());
    EXPECT_EQ(b->EnclosingType(), c);

    // DeleteChild frees the whole subtree, so the b pointer dangles after this line.
    m->DeleteChild(c); // frees b as well
    EXPECT_EQ(m->ChildCount(), 1);
}

TEST(CodeItemTest, TypeListFollowsCreationDetachingAndDestruction) {
    auto m = PascalModule();
    auto* outer = TCodeItem::Create<TClassItem>(m.get());
    outer->SetName("TOuter");
    auto* inner = TCodeItem::Create<TClassItem>(outer);
    inner->SetName("TInner");
    auto* del = TCodeItem::Create<TDelegateItem>(m.get(), ckFunctionPointer);
    del->SetName("TProc");
    TCodeItem::Create<TFieldItem>(m.get()); // not a type

    // Types lists every type item below the module, nested ones included, in creation order. The
    // field is not a type.
    ASSERT_EQ(m->Types().size(), 3u);
    EXPECT_EQ(m->Types()[1], inner);
    // IndexOfType compares names without case under Pascal and filters by kind set, so the
    // delegate is found only with kDelegateKinds.
    EXPECT_EQ(m->IndexOfType("tinner", kTypeKinds), 1);
    EXPECT_EQ(m->IndexOfType("TProc", kTypeKinds), -1);
    EXPECT_EQ(m->IndexOfType("TProc", kDelegateKinds), 2);

    // Detaching outer drops both outer and inner from the list, leaving only the delegate.
    // Re-adding appends them after it, which moves inner from index 1 to 2.
    auto detached = m->RemoveChild(outer); // takes its nested type along
    EXPECT_EQ(m->Types().size(), 1u);
    m->AddChild(std::move(detached));
    ASSERT_EQ(m->Types().size(), 3u);
    EXPECT_EQ(m->Types()[2], inner);

    m->DeleteChild(outer);
    ASSERT_EQ(m->Types().size(), 1u);
    EXPECT_EQ(m->Types()[0], del);
}

TEST(CodeItemTest, DestroyingEitherSideClearsTheDeclarationLink) {
    auto m = PascalModule();
    auto* cls = TCodeItem::Create<TClassItem>(m.get());
    auto* decl = TCodeItem::Create<TMethodItem>(cls);
    auto* impl = TCodeItem::Create<TMethodImplItem>(m.get());
    // Link sets both directions.
    TProcItem::Link(decl, impl);
    EXPECT_EQ(decl->ImplItem(), impl);
    EXPECT_EQ(impl->DeclItem(), decl);

    // Deleting the class frees decl, and impl's back link is cleared instead of left dangling.
    m->DeleteChild(cls);
    EXPECT_EQ(impl->DeclItem(), nullptr);

    auto* decl2 = TCodeItem::Create<TMethodItem>(TCodeItem::Create<TClassItem>(m.get()));
    // SetImplItem also sets the back link on impl, which is why relinking can clear it.
    decl2->SetImplItem(impl);
    auto* other = TCodeItem::Create<TMethodImplItem>(m.get());
    decl2->SetImplItem(other); // relinking clears the old partner's back link
    EXPECT_EQ(impl->DeclItem(), nullptr);
    // Deleting the implementation clears the declaration's ImplItem in the same way.
    m->DeleteChild(other);
    EXPECT_EQ(decl2->ImplItem(), nullptr);

    // A copy takes the links over, so they stay mutual.
    decl2->SetImplItem(impl);
    auto* copy = TCodeItem::Create<TMethodItem>(decl2->Owner());
    // impl holds a single back link, so after the copy takes it over, decl2 is left without a
    // partner.
    copy->Assign(*decl2);
    EXPECT_EQ(impl->DeclItem(), copy);
    EXPECT_EQ(decl2->ImplItem(), nullptr);
}

TEST(CodeItemTest, ItemAtLineSkipsUnplacedItemsAndPrefersChildren) {
    // Place returns its argument, so the module is placed through a released raw pointer and owned
    // again by owner on the next line.
    auto m = Place(PascalModule().release(), 0, 1, 0, 50);
    std::unique_ptr<TModuleItem> owner(m);
    auto* cls = Place(TCodeItem::Create<TClassItem>(m), 5, 3, 5, 20);
    auto* method = Place(TCodeItem::Create<TMethodItem>(cls), 7, 5, 7, 7);
    method->SetPrologLine(6);
    // An end line of 30 does not make the field findable while its start line is unknown.
    TCodeItem::Create<TFieldItem>(cls)->SetEndLineValue(30); // LineNr -1: never found

    EXPECT_EQ(m->ItemAtLine(6), method); // its prolog
    EXPECT_EQ(m->ItemAtLine(7), method);
    EXPECT_EQ(m->ItemAtLine(12), cls);
    EXPECT_EQ(m->ItemAtLine(25), m);
    EXPECT_EQ(m->ItemAtLine(51), nullptr);
    EXPECT_EQ(m->ItemAtLine(-1), nullptr);
    // Even searched on its own, the unplaced field finds nothing.
    EXPECT_EQ(cls->Child(1)->ItemAtLine(10), nullptr);
    EXPECT_EQ(m->ItemAt(12, 1), cls);
}

TEST(CodeItemTest, ItemAtUsesHeadingAndColumns) {
    auto m = PascalModule();
    Place(m.get(), 0, 1, 0, 50);
    auto* cls = Place(TCodeItem::Create<TClassItem>(m.get()), 2, 3, 2, 10);
    cls->SetHeaderEndPos(20);
    // Two fields on one line: "A: Integer; B: Integer;"
    auto* a = Place(TCodeItem::Create<TFieldItem>(cls), 4, 5, 4, 4, 15);
    auto* b = Place(TCodeItem::Create<TFieldItem>(cls), 4, 17, 4, 4, 28);

    EXPECT_EQ(m->ItemAt(2, 5), cls); // in the heading
    EXPECT_EQ(m->ItemAt(4, 10), a);
    EXPECT_EQ(m->ItemAt(4, 20), b);  // the last child started at or before the column
    EXPECT_EQ(m->ItemAt(4, 1), a);   // none started: the first
    EXPECT_EQ(m->ItemAt(6, 1), cls); // no child there
    EXPECT_EQ(m->ItemAt(60, 1), nullptr);
    // A sibling that began on an earlier line has started, even right of the column.
    auto* later = Place(TCodeItem::Create<TClassItem>(m.get()), 8, 10, 8, 12);
    EXPECT_EQ(m->ItemAt(10, 3), later);

    cls->SetRange({3, 1, 9, 1}); // the range record decides where the heading ends
    EXPECT_EQ(m->ItemAt(2, 30), cls);
}

TEST(CodeItemTest, LinesInsertedMovesEverythingButTheExceptItem) {
    auto m = PascalModule();
    Place(m.get(), 0, 1, 0, 40);
    m->SetIntfLineNr(2);
    m->SetImplLineNr(20);
    auto* region = m->RootRegion().AddRegion("R", 12);
    region->SetEndLine(16);
    auto* cls = Place(TCodeItem::Create<TClassItem>(m.get()), 10, 3, 10, 18);
    cls->SetPrologLine(9);
    auto* method = Place(TCodeItem::Create<TMethodItem>(cls), 12, 5, 12, 12);
    auto* before = Place(TCodeItem::Create<TFieldItem>(cls), 11, 5, 11, 11);
    auto* impl = Place(TCodeItem::Create<TMethodImplItem>(m.get()), 25, 1, 25, 30);
    impl->SetBeginLineValue(26);
    impl->SetBodyEndLineValue(30);

    m->LinesInserted(cls, 12, 3);
    EXPECT_EQ(cls->LineNr(), 10);
    EXPECT_EQ(cls->EndLineValue(), 18); // the except item's own lines stay
    EXPECT_EQ(method->LineNr(), 15);    // its children move
    EXPECT_EQ(before->LineNr(), 11);
    EXPECT_EQ(impl->LineNr(), 28);
    EXPECT_EQ(impl->BeginLine(), 29);
    EXPECT_EQ(impl->BodyEndLine(), 33);
    EXPECT_EQ(m->IntfLineNr(), 2);
    EXPECT_EQ(m->ImplLineNr(), 23);
    EXPECT_EQ(region->StartLine(), 15);
    EXPECT_EQ(region->EndLine(), 19);
    EXPECT_EQ(m->EndLineValue(), 43);
    EXPECT_EQ(m->LineMap().MapLine(25), 28);

    m->LinesDeleted(nullptr, 12, 3);
    EXPECT_EQ(method->LineNr(), 12);
    EXPECT_EQ(impl->LineNr(), 25);
    EXPECT_EQ(cls->EndLineValue(), 15);
    EXPECT_EQ(m->LineMap().MapLine(25), 25);
}

TEST(CodeItemTest, LinesDeletedNeverMovesLinesAboveTheDeletionOrUnknownValues) {
    auto m = PascalModule();
    auto* f = Place(TCodeItem::Create<TFieldItem>(m.get()), 6, 1, 6, 8);
    auto* unplaced = TCodeItem::Create<TFieldItem>(m.get());
    unplaced->SetHeaderEndLineValue(kUnknownLine);

    m->LinesDeleted(nullptr, 5, 3); // lines 5..7 go
    EXPECT_EQ(f->LineNr(), 5);      // inside the deleted block: lands on its first line
    EXPECT_EQ(f->EndLineValue(), 5);
    EXPECT_EQ(unplaced->LineNr(), -1);
    EXPECT_EQ(unplaced->HeaderEndLineValue(), kUnknownLine);
    EXPECT_EQ(m->IntfLineNr(), -1);
}

TEST(CodeItemTest, IndexOfNameFollowsTheLanguageComparison) {
    for (bool csharp : {false, true}) {
        auto m = std::make_unique<TModuleItem>();
        m->SetLanguage(csharp ? static_cast<TSourceLanguage*>(&CSharpLanguage())
                              : &PascalLanguage());
        TCodeItem::Create<TFieldItem>(m.get())->SetName("X");
        TCodeItem::Create<TClassItem>(m.get())->SetName("TFoo");
        TCodeItem::Create<TFieldItem>(m.get())->SetName("TFoo");
        // Pascal finds "tfoo" without case, C# does not. IndexOfName returns the first match, the
        // class at 1, while IndexOfNameInKinds narrows the search to the field at 2.
        EXPECT_EQ(m->IndexOfName("tfoo"), csharp ? -1 : 1);
        EXPECT_EQ(m->IndexOfName("TFoo"), 1); // the first of two
        EXPECT_EQ(m->IndexOfNameInKinds("TFoo", KindBit(ckField)), 2);
        EXPECT_EQ(m->IndexOfNameInKinds("TFoo", KindBit(ckMethod)), -1);
    }
}

TEST(CodeItemTest, QualifiedNameStopsAtTheModule) {
    auto m = PascalModule();
    auto* outer = TCodeItem::Create<TClassItem>(m.get());
    outer->SetName("TOuter");
    auto* inner = TCodeItem::Create<TClassItem>(outer);
    inner->SetName("TInner");
    inner->SetQualifiedKey("TInner<>");
    auto* method = TCodeItem::Create<TMethodItem>(inner);
    method->SetName("Method");
    // Owner names are joined with dots up to the module, whose name "U" is left out.
    // QualifiedKeyName uses a qualified key where one is set (TInner<>) and the plain name
    // elsewhere.
    EXPECT_EQ(method->QualifiedName(), "TOuter.TInner.Method");
    EXPECT_EQ(method->QualifiedKeyName(), "TOuter.TInner<>.Method");
    EXPECT_EQ(method->ScopeItem(), inner);

    auto* impl = TCodeItem::Create<TMethodImplItem>(m.get());
    impl->SetName("Method");
    // A module-level implementation is qualified by its name alone. Its scope is the module until
    // it is tied to a declaration, and then it is the declaration's type.
    EXPECT_EQ(impl->QualifiedName(), "Method");
    EXPECT_EQ(impl->ScopeItem(), m.get());
    impl->SetDeclItem(method);
    EXPECT_EQ(impl->ScopeItem(), inner);
}

TEST(CodeItemTest, CollectItemsDescendsIntoScopesAfterDelphi7) {
    auto m = PascalModule();
    auto* cls = TCodeItem::Create<TClassItem>(m.get());
    TCodeItem::Create<TMethodItem>(cls);
    TCodeItem::Create<TMethodItem>(TCodeItem::Create<TClassItem>(cls));
    TCodeItem::Create<TProcData>(m.get());

    TCodeItemList list;
    // In the default XE5 mode the search descends into the class and the nested class, finding
    // both methods.
    m->CollectItems(list, KindBit(ckMethod));
    EXPECT_EQ(list.size(), 2u);

    PascalLanguage().SetLanguageMode(dlmDelphi7Win32);
    list.clear();
    m->CollectItems(list, KindBit(ckMethod) | KindBit(ckProcedure));
    // The shared mode is restored before the check runs. The Delphi 7 result holds only the
    // module-level routine, with no methods from inside classes.
    PascalLanguage().SetLanguageMode(dlmDelphiXE5Win32);
    EXPECT_EQ(list.size(), 1u); // only the module's own routine
}

TEST(CodeItemTest, RenameChecks) {
    auto m = PascalModule();
    auto* cls = TCodeItem::Create<TClassItem>(m.get());
    auto* a = TCodeItem::Create<TMethodItem>(cls);
    a->SetName("Foo");
    a->SetParameters("X: Integer");
    auto* b = TCodeItem::Create<TMethodItem>(cls);
    b->SetName("Bar");
    b->SetParameters("S: string");

    // Renaming to the same name under the language's comparison is accepted. A clash with another
    // member throws, and the message quotes the new name.
    EXPECT_NO_THROW(b->CheckRename("Bar", "BAR")); // same name under the language comparison
    try {
        b->CheckRename("Bar", "foo");
        FAIL() << "duplicate accepted";
    } catch (const EVlmToolsException& e) {
        EXPECT_STREQ(e.what(), "\"foo\" already exists");
    }
    a->SetDirective(pdOverload, true);
    b->SetDirective(pdOverload, true);
    // With both methods marked overload, different parameter lists ("X: Integer" against "S:
    // string") are allowed. Parameters that differ only in their names ("Y: Integer") count as the
    // same signature and throw.
    EXPECT_NO_THROW(b->CheckRename("Bar", "Foo")); // overloads with different signatures
    b->SetParameters("Y: Integer");
    EXPECT_THROW(b->CheckRename("Bar", "Foo"), EVlmToolsException);

    // A reserved word and a leading digit are both rejected.
    EXPECT_THROW(b->ValidateName("Bar", "begin"), EVlmToolsException);
    EXPECT_THROW(b->ValidateName("Bar", "1x"), EVlmToolsException);
    EXPECT_NO_THROW(b->ValidateName("Bar", "Baz"));
    EXPECT_TRUE(b->IsNameFree(nullptr));
    EXPECT_FALSE(b->IsNameFree(cls));
}

TEST(CodeItemTest, AssignCopiesBasicsAndPositions) {
    auto m = PascalModule();
    auto* src = Place(TCodeItem::Create<TFieldItem>(m.get()), 3, 4, 3, 5);
    src->SetName("A");
    src->SetDataName("Integer");
    src->SetVisibility(scProtected);
    src->SetQualifiedKey("key");
    src->SetDeprecationMsg("'old'");
    src->SetHintDirectives(1);
    src->SetPrologLine(2);
    src->EditDocLines().push_back("doc");
    src->SetBadFormat(true);

    auto* dst = TCodeItem::Create<TFieldItem>(m.get());
    // Assign is checked by comparing the property lists of both items. The doc lines are checked
    // separately.
    dst->Assign(*src);
    TPropertyList a, b;
    src->WriteProperties(a);
    dst->WriteProperties(b);
    EXPECT_EQ(a, b);
    ASSERT_NE(dst->DocLines(), nullptr);
    EXPECT_EQ(dst->DocLines()->front(), "doc");
}

TEST(CodeItemTest, WritePropertiesIsCompleteAndOrdered) {
    auto m = PascalModule();
    auto* p = TCodeItem::Create<TPropertyItem>(TCodeItem::Create<TClassItem>(m.get()));
    p->SetName("Count");
    TPropertyList props;
    p->WriteProperties(props);
    std::vector<std::string> names;
    for (auto& [n, v] : props) names.push_back(n);
    // Only the presence of each name is checked, and that the first entry is Kind with the kind's
    // name.
    for (const char* expected : {"Kind", "Name", "LineNr", "Declaration", "EndLine",
                                 "HeaderEndLine", "DataName", "PropRef", "ReadSpec", "WriteSpec"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    EXPECT_EQ(props.front(), (std::pair<std::string, std::string>{"Kind", "ckProperty"}));
}

TEST(SourceLanguageTest, ModeDrivesTokenizerGlobalsAndObservers) {
    struct Counter : TLanguageObserver {
        int calls = 0;
        void LanguageChanged(TSourceLanguage&) override { ++calls; }
    } counter;
    auto& pascal = PascalLanguage();
    // The default mode starts with both tokenizer globals on, and every mode change rewrites them.
    EXPECT_EQ(TPascalLanguage::LanguageMode(), dlmDelphiXE5Win32);
    EXPECT_TRUE(g_AmpersandIdents.load());
    EXPECT_TRUE(g_GenericsEnabled.load());
    pascal.AddObserver(&counter);

    struct Case {
        TDelphiLanguageMode mode;
        bool ampersand, generics;
    };
    // Delphi 7 has neither feature, Delphi 9 has ampersand identifiers only, and 2009 onward adds
    // generics. The first .NET mode lacks generics and .NET 2 has them.
    for (Case c : {Case{dlmDelphi7Win32, false, false}, Case{dlmDelphi9Win32, true, false},
                   Case{dlmD2009Win32, true, true}, Case{dlmDelphiXE7Win32, true, true},
                   Case{dlmDelphiDotNet, true, false}, Case{dlmDelphiDotNet2, true, true}}) {
        pascal.SetLanguageMode(c.mode);
        EXPECT_EQ(g_AmpersandIdents.load(), c.ampersand) << int(c.mode);
        EXPECT_EQ(g_GenericsEnabled.load(), c.generics) << int(c.mode);
        EXPECT_EQ(pascal.SupportsGenerics(), c.generics);
    }
    EXPECT_TRUE(pascal.DotNetSyntax());
    pascal.SetDotNetSyntax(false);
    EXPECT_EQ(TPascalLanguage::LanguageMode(), dlmDelphiXE5Win32);
    pascal.SetLanguageMode(dlmDelphiXE5Win32); // no change, no notification
    pascal.RemoveObserver(&counter);
    // The count is seven: six mode changes, plus leaving .NET syntax, which returns to XE5.
    // Setting XE5 again adds nothing, and the observer is removed before the check.
    EXPECT_EQ(counter.calls, 7);
}

TEST(SourceLanguageTest, IdentifierValidators) {
    auto& pascal = PascalLanguage();
    // Non-ASCII letters are accepted, and reserved words are rejected regardless of case. A
    // generic parameter list is accepted while generics are on, but only if each parameter is
    // itself a valid name.
    EXPECT_TRUE(pascal.IsValidIdent("_Foo1"));
    EXPECT_TRUE(pascal.IsValidIdent("Größe"));
    EXPECT_FALSE(pascal.IsValidIdent("Xor"));
    EXPECT_FALSE(pascal.IsValidIdent("threadvar"));
    EXPECT_FALSE(pascal.IsValidIdent(""));
    EXPECT_TRUE(pascal.IsValidIdent("TList<T>")); // generics on in the default mode
    EXPECT_TRUE(pascal.IsValidIdent("TDict<K, V>"));
    EXPECT_FALSE(pascal.IsValidIdent("TList<begin>"));
    EXPECT_TRUE(pascal.IsValidIdent("Read")); // directives are not reserved

    auto& cs = CSharpLanguage();
    // In C# a leading @ lets a keyword be used as a name, and Pascal keywords are plain names.
    EXPECT_FALSE(cs.IsValidIdent("class"));
    EXPECT_TRUE(cs.IsValidIdent("@class"));
    EXPECT_TRUE(cs.IsValidIdent("begin"));
}

TEST(SourceLanguageTest, AvailableSetsAndTexts) {
    auto& pascal = PascalLanguage();
    // XE5 offers the full sets. Delphi 7 lacks the strict visibilities and the experimental hint,
    // and the mode is set back afterwards.
    EXPECT_EQ(pascal.AvailableVisibilities(), 0xFF);
    EXPECT_EQ(pascal.AvailableHintDirectives(), 0x0F);
    pascal.SetLanguageMode(dlmDelphi7Win32);
    EXPECT_FALSE(Has(pascal.AvailableVisibilities(), scStrictPrivate));
    EXPECT_TRUE(Has(pascal.AvailableVisibilities(), scPrivate));
    EXPECT_FALSE(Has(pascal.AvailableHintDirectives(), hdExperimental));
    pascal.SetLanguageMode(dlmDelphiXE5Win32);

    // An undefined language falls back to the default language.
    EXPECT_EQ(&LanguageOf(lanUndefined), &DefaultLanguage());
    EXPECT_EQ(CSharpLanguage().ClassKindName(clRecord), "struct");
    EXPECT_EQ(CSharpLanguage().VisibilityName(scProtected), "protected internal");
    EXPECT_EQ(BindingKindText(bkAbstract), "virtual");
    EXPECT_EQ(DelphiLanguageModeText(dlmDelphiXE2Win32), "Delphi XE2 win32/64");
    EXPECT_EQ(DelphiLanguageModeText(dlmDelphiDotNet2), "Delphi.Net 2");
    TMethodKind mk{};
    EXPECT_TRUE(MethodKindOfKeyword("Destructor", mk));
    EXPECT_EQ(mk, mkDestructor);
    EXPECT_FALSE(MethodKindOfKeyword("method", mk));
}

TEST(ClassifierTest, VisibilityMapping) {
    struct Case {
        TClassKind kind;
        TDelphiLanguageMode mode;
        TVisibility in, out;
    };
    // Delphi 7 classes have no strict visibilities, so they map to the plain ones. Interfaces and
    // dispinterfaces take none at all (scDefault). Records, objects, helpers and modules fold each
    // visibility into the ones their kind keeps.
    const Case cases[] = {
        {clClass, dlmDelphi7Win32, scStrictPrivate, scPrivate},
        {clClass, dlmDelphi7Win32, scStrictProtected, scProtected},
        {clClass, dlmDelphiXE5Win32, scStrictPrivate, scStrictPrivate},
        {clInterface, dlmDelphiXE5Win32, scPublic, scDefault},
        {clDispInterface, dlmDelphiXE5Win32, scPublished, scDefault},
        {clRecord, dlmDelphi9Win32, scPrivate, scDefault},
        {clRecord, dlmDelphiXE5Win32, scProtected, scPrivate},
        {clRecord, dlmDelphiXE5Win32, scPublished, scPublic},
        {clObject, dlmDelphiXE5Win32, scStrictProtected, scPrivate},
        {clObject, dlmDelphiXE5Win32, scPublic, scDefault},
        {clHelper, dlmDelphiXE5Win32, scStrictPrivate, scPrivate},
        {clHelper, dlmDelphiXE5Win32, scAutomated, scPublic},
        {clModule, dlmDelphiXE5Win32, scProtected, scPrivate},
        {clModule, dlmDelphiXE5Win32, scDefault, scPublic},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDelphiClassifierKind(c.kind, c.mode).MapVisibility(c.in), c.out)
            << ClassKindName(c.kind) << " " << int(c.mode) << " " << VisibilityName(c.in);
}

TEST(ClassifierTest, AllowedMembers) {
    // Each call builds a fresh classifier for the kind and mode, so no language state is touched.
    // Records gain methods only in the Delphi 10 mode.
    auto allows = [](TClassKind k, TDelphiLanguageMode m, TCodeItemKind item) {
        return TDelphiClassifierKind(k, m).Allows(item);
    };
    EXPECT_TRUE(allows(clClass, dlmDelphi7Win32, ckResClause));
    EXPECT_FALSE(allows(clClass, dlmDelphi7Win32, ckClass));
    EXPECT_TRUE(allows(clClass, dlmDelphiXE5Win32, ckMethodReference));
    EXPECT_FALSE(allows(clRecord, dlmDelphi9Win32, ckMethod));
    EXPECT_TRUE(allows(clRecord, dlmDelphi10Win32, ckMethod));
    EXPECT_FALSE(allows(clInterface, dlmDelphiXE5Win32, ckField));
    EXPECT_FALSE(allows(clObject, dlmDelphiXE5Win32, ckProperty));
    EXPECT_FALSE(allows(clDispInterface, dlmDelphiXE5Win32, ckMethod));
    EXPECT_TRUE(allows(clHelper, dlmDelphiXE5Win32, ckProperty));
    EXPECT_TRUE(allows(clModule, dlmDelphiXE5Win32, ckProcedure));
    EXPECT_FALSE(allows(clModule, dlmDelphiXE5Win32, ckField));
}

TEST(MessagesItemTest, FormattingSeverityAndGrouping) {
    TMessagesItem msgs;
    // An empty messages item reports a hint as its worst severity.
    EXPECT_EQ(msgs.WorstSeverity(), msHint);
    // AddMessage appends the line and column to the text, while AddRawMessage keeps it as given.
    // Both return the new message, so its Category can be set in place.
    msgs.AddMessage("Invalid token", 3, msWarning, 7).Category = "parser";
    msgs.AddRawMessage("Unmatched $REGION", 9, msHint, 1).Category = "Metrics";
    EXPECT_EQ(msgs.Messages(0).Text, "Invalid token in line 3 col 7");
    EXPECT_EQ(msgs.Messages(1).Text, "Unmatched $REGION");
    EXPECT_EQ(msgs.WorstSeverity(), msWarning);
    EXPECT_THROW(msgs.Messages(2), std::out_of_range);

    msgs.AddRawMessage("x", 1, msError, 1).Category = "Parser";
    // Grouping moves every message into one child item per category, matched without case.
    // "Metrics" comes first although its message was added second, so groups are not in order of
    // first appearance. The worst severity is still taken over the children.
    msgs.GroupByCategory();
    EXPECT_EQ(msgs.MsgCount(), 0);
    ASSERT_EQ(msgs.ChildCount(), 2);
    auto* first = static_cast<TMessagesItem*>(msgs.Child(0));
    auto* second = static_cast<TMessagesItem*>(msgs.Child(1));
    EXPECT_EQ(first->Category(), "Metrics");
    EXPECT_EQ(second->MsgCount(), 2); // "parser" and "Parser" share one group
    EXPECT_EQ(msgs.WorstSeverity(), msError);
}

} // namespace
} // namespace wf
