// The model of a unit must stay small: every cached module keeps its whole tree.
#include "engine/model/compact_text.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

// Counts the bytes allocated while a model is built. Sanitizer builds keep their own allocator
// (replacing it would mix allocators across library boundaries), so there the count is skipped.
#if defined(__SANITIZE_ADDRESS__)
#define WF_COUNT_ALLOCATIONS 0
#else
// Outside address-sanitizer builds, the global operators below replace the library ones and the
// counting tests run; otherwise those tests skip at run time.
#define WF_COUNT_ALLOCATIONS 1
#endif

namespace {
// g_counting is on only around the code being measured, so gtest's own allocations and the test's
// setup stay out of g_allocated.
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocated{0};

// Adds the requested size, not the real block size. A zero request is raised to one byte so that a
// null result from malloc(0) is not reported as bad_alloc.
[[maybe_unused]] void* CountedAlloc(size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocated += n;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

#if WF_COUNT_ALLOCATIONS
void* operator new(size_t n) {
    return CountedAlloc(n);
}
void* operator new[](size_t n) {
    return CountedAlloc(n);
}
// The nothrow forms also allocate with malloc but never touch the counter, so allocations through
// them are not in any measured total.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n ? n : 1);
}
// Every delete form frees with std::free, matching the malloc behind every new form, so each block
// goes back to the allocator that gave it.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif

namespace wf {
namespace {

// Builds what the parser makes of a typical 20 KB unit: a few classes with fields, methods and
// properties, their implementations, some module routines.
size_t BuildTypicalUnit(TModuleItem& m) {
    // An estimate built up by place and the loops: 40 per declaration, 360 per method body, 300
    // per module routine. The uses clause adds nothing. The total is 8 × (40 + 240 + 12 × 440 +
    // 160) + 10 × 340 = 49160.
    size_t sourceBytes = 0;
    auto place = [&](TCodeItem* item, const std::string& name, int line) {
        item->SetName(name);
        item->SetLineNr(line);
        item->SetItemStartPos(5);
        item->SetHeaderEnd(line, 40);
        item->SetEnd(line, 41);
        item->SetVisibility(scPublic);
        sourceBytes += 40; // a declaration line
    };
    int line = 0;
    auto* uses = TCodeItem::Create<TUsesClause>(&m);
    for (const char* u : {"System.SysUtils", "System.Classes", "Vcl.Controls", "Data.DB"})
        uses->AddUnit(u);
    for (int c = 0; c < 8; ++c) {
        auto* cls = TCodeItem::Create<TClassItem>(&m);
        place(cls, "TInventoryItem" + std::to_string(c), line++);
        cls->SetAncestor("TComponent");
        for (int f = 0; f < 6; ++f) {
            auto* field = TCodeItem::Create<TFieldItem>(cls);
            place(field, "FQuantity" + std::to_string(f), line++);
            field->SetDataName("Integer");
        }
        for (int i = 0; i < 12; ++i) {
            auto* method = TCodeItem::Create<TMethodItem>(cls);
            place(method, "UpdateQuantity" + std::to_string(i), line++);
            method->SetMethodKind(mkFunction);
            method->SetParameters("const AValue: string; AIndex: Integer");
            method->SetDataName("Boolean");
            auto* impl = TCodeItem::Create<TMethodImplItem>(&m);
            // Implementations sit 1000 lines below the declarations, with the body running from
            // one to twelve lines after the heading.
            place(impl, method->Name(), 1000 + line);
            impl->SetParameters(method->Parameters());
            impl->SetDataName("Boolean");
            impl->SetBaseClass(cls->Name());
            impl->SetRefBaseClass(cls->Name());
            impl->SetBeginLineValue(1001 + line);
            impl->SetBodyEndLineValue(1012 + line);
            sourceBytes += 12 * 30; // the body
            TProcItem::Link(method, impl);
        }
        for (int p = 0; p < 4; ++p) {
            auto* prop = TCodeItem::Create<TPropertyItem>(cls);
            place(prop, "Quantity" + std::to_string(p), line++);
            prop->SetDataName("Integer");
            prop->SetReadSpec("FQuantity" + std::to_string(p));
            prop->SetWriteSpec("SetQuantity" + std::to_string(p));
        }
    }
    for (int r = 0; r < 10; ++r) {
        auto* proc = TCodeItem::Create<TProcData>(&m);
        place(proc, "FormatInventoryLine" + std::to_string(r), line++);
        proc->SetParameters("const AItem: TInventoryItem0");
        sourceBytes += 10 * 30;
    }
    return sourceBytes;
}

TEST(ModelMemoryTest, TypicalUnitStaysUnderEightBytesPerSourceByte) {
    if (!WF_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off in sanitizer builds";
    auto m = std::make_unique<TModuleItem>();
    m->SetLanguage(&PascalLanguage());
    // The module was allocated before this point and is not counted; only the items the build
    // allocates are.
    g_allocated = 0;
    g_counting = true;
    size_t sourceBytes = BuildTypicalUnit(*m);
    g_counting = false;
    ASSERT_GT(sourceBytes, 15000u);
    // 1 uses clause + 8 classes + 96 implementations + 10 routines = 115 direct children.
    ASSERT_GT(m->ChildCount(), 100);
    EXPECT_GT(g_allocated.load(), 0u); // the counter is live
    // With 49160 source bytes the limit is 393280 allocated bytes.
    EXPECT_LT(g_allocated.load(), 8 * sourceBytes)
        << g_allocated.load() << " bytes for " << sourceBytes << " bytes of source";
}

TEST(ModelMemoryTest, ItemsStayCompact) {
    // Upper bounds on the object sizes. A field added to one of these types that pushes it past
    // its bound fails here.
    EXPECT_LE(sizeof(TCodeItem), 112u);
    EXPECT_LE(sizeof(TFieldItem), 152u);
    EXPECT_LE(sizeof(TPropertyItem), 176u);
    EXPECT_LE(sizeof(TMethodItem), 192u);
    EXPECT_LE(sizeof(TMethodImplItem), 224u);
    EXPECT_LE(sizeof(TClassItem), 200u);
}

TEST(CompactTextTest, KeepsTextsOfEveryLengthThroughCopiesAndMoves) {
    // 15 characters is shown below to need no heap allocation. The other lengths check the empty
    // case and longer texts.
    for (size_t n : {0u, 1u, 15u, 16u, 300u}) {
        SCOPED_TRACE(n);
        std::string text;
        for (size_t i = 0; i < n; ++i) text += char('a' + i % 26);
        TCompactText t(text);
        EXPECT_EQ(t.View(), text);
        EXPECT_EQ(t.empty(), n == 0);
        TCompactText copy(t);
        TCompactText moved(std::move(t));
        EXPECT_EQ(copy.View(), text);
        EXPECT_EQ(moved.View(), text);
        // A moved-from text must read as empty.
        EXPECT_TRUE(t.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty
        copy = "short";
        EXPECT_EQ(copy.View(), "short");
        copy = moved;
        EXPECT_EQ(copy.View(), text);
        // A part of its own text, on the heap or inline.
        copy = copy.View().substr(n / 2);
        // The expected value comes from the separate std::string. An assignment that freed or
        // overwrote its own storage before reading the view would show up here.
        EXPECT_EQ(copy.View(), text.substr(n / 2));
    }
}

TEST(CompactTextTest, LongTextsTakeTheirExactSizeOnTheHeap) {
    if (!WF_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off in sanitizer builds";
    const std::string inlineText(15, 'x'), longText(40, 'y');
    g_allocated = 0;
    g_counting = true;
    TCompactText a(inlineText);
    TCompactText b(longText);
    g_counting = false;
    // The 15-character text allocates nothing, and the 40-character one takes exactly 40 bytes,
    // with no room for a terminator or spare capacity.
    EXPECT_EQ(g_allocated.load(), longText.size());
}

} // namespace
} // namespace wf
