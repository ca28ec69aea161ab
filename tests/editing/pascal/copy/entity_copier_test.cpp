/*
 * Tests copying Pascal entities into a text clipboard buffer and pasting them into another unit.
 * Copy writes a signature line naming what was copied, followed by the source text. PasteEntities
 * reads the signature, inserts the entities under the given parent or at module level, and returns
 * how many it placed. Each target is then reparsed to check that declarations and bodies are
 * linked. A buffer without a signature, or with another language's signature, is refused before
 * the target changes.
 */
#include "common/exceptions.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/copy/pascal_entity_copier.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/pascal_unit_fixture.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using Unit = testing::PascalUnit;

// A class with a private field and two public methods, where Area carries a prolog comment; a
// standalone Helper; and bodies for all three in the implementation.
const std::string kSource =
    "unit Source;\r\n\r\ninterface\r\n\r\ntype\r\n"
    "  TShape = class\r\n"
    "  private\r\n"
    "    FArea: Double;\r\n"
    "  public\r\n"
    "    // The area in square units\r\n"
    "    function Area: Double;\r\n"
    "    procedure Scale(F: Double);\r\n"
    "  end;\r\n\r\n"
    "procedure Helper;\r\n\r\n"
    "implementation\r\n\r\n"
    "function TShape.Area: Double;\r\nbegin\r\n  Result := FArea;\r\nend;\r\n\r\n"
    "procedure TShape.Scale(F: Double);\r\nbegin\r\n  FArea := FArea * F;\r\nend;\r\n\r\n"
    "procedure Helper;\r\nbegin\r\nend;\r\n\r\nend.\r\n";

const std::string kTarget = "unit Target;\r\n\r\ninterface\r\n\r\ntype\r\n"
                            "  TBox = class\r\n"
                            "  public\r\n"
                            "    procedure Open;\r\n"
                            "  end;\r\n\r\n"
                            "implementation\r\n\r\n"
                            "procedure TBox.Open;\r\nbegin\r\nend;\r\n\r\nend.\r\n";

TEST(EntityCopier, ClassesTravelWithTheirImplementations) {
    Unit source(kSource);
    TPascalEntityCopier copier(source.lines);
    // A class copy is wrapped in a pseudo-unit named _Vlm_Copy_Buffer_ after the CLASSCOPY
    // signature.
    const std::string buffer = copier.Copy({&source.Class("TShape")});
    EXPECT_EQ(buffer.substr(0, buffer.find('\r')), "//VlmWIN:CLASSCOPY");
    EXPECT_NE(buffer.find("unit _Vlm_Copy_Buffer_;\r\n\r\ninterface\r\n\r\ntype\r\n  TShape"),
              std::string::npos);

    Unit target(kTarget);
    // A null parent pastes at module level. Counting the methods that have an implementation item
    // after reparsing shows that both bodies came along.
    EXPECT_EQ(PasteEntities(*target.editor, nullptr, buffer), 1);
    auto model = target.Reparse();
    TClassItem* shape = static_cast<TClassItem*>(model->FindType("TShape", kTypeKinds));
    ASSERT_NE(shape, nullptr);
    int linked = 0;
    shape->ForEachChild([&](TCodeItem* c) {
        if (auto* m = dynamic_cast<TMethodItem*>(c)) linked += m->ImplItem() != nullptr;
    });
    EXPECT_EQ(linked, 2);
    EXPECT_NE(model->FindType("TBox", kTypeKinds), nullptr);
}

TEST(EntityCopier, MembersKeepTheirVisibilityAndFollowTheirNewClass) {
    Unit source(kSource);
    std::vector<TCodeItem*> members;
    // Picks only the field and Area, so Scale stays behind.
    source.Class("TShape").ForEachChild([&](TCodeItem* c) {
        if (c->Kind() == ckField || c->Name() == "Area") members.push_back(c);
    });
    const std::string buffer = TPascalEntityCopier(source.lines).Copy(members);
    EXPECT_EQ(buffer.substr(0, buffer.find('\r')), "//VlmWIN:MEMBERSCOPY");

    Unit target(kTarget);
    // Pasting under TBox places 2 entities, and each member keeps the private or public section it
    // had in the source.
    EXPECT_EQ(PasteEntities(*target.editor, &target.Class("TBox"), buffer), 2);
    auto model = target.Reparse();
    auto* box = static_cast<TClassItem*>(model->FindType("TBox", kTypeKinds));
    ASSERT_NE(box, nullptr);
    TCodeItem* field = box->FindChild("FArea");
    TCodeItem* area = box->FindChild("Area");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(field->Visibility(), scPrivate);
    EXPECT_EQ(area->Visibility(), scPublic);
    // The prolog comment came along, and the body now implements TBox.Area.
    EXPECT_TRUE(area->HasProlog());
    ASSERT_NE(static_cast<TMethodItem*>(area)->ImplItem(), nullptr);
    EXPECT_NE(target.lines.Text().find("function TBox.Area: Double;"), std::string::npos)
        << target.lines.Text();
}

TEST(EntityCopier, ProceduresAndRefusals) {
    Unit source(kSource);
    TCodeItemList procs;
    source.module->CollectItems(procs, Kinds(ckProcedure));
    ASSERT_FALSE(procs.empty());
    // The interface declaration is copied with its body.
    const std::string buffer = TPascalEntityCopier(source.lines).Copy({procs.front()});
    // A procedure buffer is the signature followed only by the routine's text, with no pseudo-unit
    // around it.
    EXPECT_EQ(buffer, "//VlmWIN:PROCEDURECOPY\r\nprocedure Helper;\r\nbegin\r\nend;\r\n");
    Unit target(kTarget);
    EXPECT_EQ(PasteEntities(*target.editor, nullptr, buffer), 1);
    target.Reparse();
    // The routine lands after the last body, separated from it by a blank line, before "end.".
    EXPECT_NE(
        target.lines.Text().find("end;\r\n\r\nprocedure Helper;\r\nbegin\r\nend;\r\n\r\nend."),
        std::string::npos)
        << target.lines.Text();

    // Both refusals are checked against this text to show that a failed paste writes nothing.
    const std::string before = target.lines.Text();
    try {
        PasteEntities(*target.editor, nullptr, "procedure X;\r\nbegin\r\nend;\r\n");
        FAIL();
    } catch (const EVlmToolsException& e) {
        EXPECT_STREQ(e.what(), "Cannot paste: copy buffer signature not found.");
    }
    try {
        // A members signature for C# is refused when read as Pascal.
        ReadCopyBuffer(CopyBufferSignature(cbkMembers, lanCSharp) + "\r\n", lanPascal);
        FAIL();
    } catch (const EVlmToolsException& e) {
        EXPECT_STREQ(e.what(), "Cannot mix source languages in paste operations");
    }
    EXPECT_EQ(target.lines.Text(), before);
}

} // namespace
} // namespace wf
