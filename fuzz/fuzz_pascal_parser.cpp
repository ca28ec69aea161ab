// Feeds arbitrary bytes to the Delphi parser under a choice of its options, as text or as lines,
// whole or as a fragment; it must finish, and every item of the model must answer for itself.
// A whole unit never throws; a fragment reports a token it cannot read by ETokenError.
#include "common/exceptions.h"
#include "common/text_loading.h"
#include "engine/parsers/explorer_registry.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Visit(const wf::TCodeItem& item, size_t& sum) {
    sum += item.GetDeclaration().size() + item.QualifiedName().size();
    sum += static_cast<size_t>(item.HeaderEndLine() + item.EndLine());
    for (int i = 0; i < item.ChildCount(); ++i) Visit(*item.Child(i), sum);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t flags = data[0], more = data[1];
    std::string text =
        wf::DecodeSourceBytes(std::string(reinterpret_cast<const char*>(data) + 2, size - 2)).text;
    // Explorers copy the language's options when they are made.
    auto& options =
        static_cast<wf::TDelphiExplorerOptions&>(wf::ExplorerRegistry().Options(wf::lanPascal));
    options.SetCommentAssociationMode(static_cast<wf::TCommentAssociationMode>(flags & 3));
    options.SetCommentSignature(flags & 4 ? "///" : "");
    options.SetEmptyLineUnassociatesComment(flags & 8);
    options.SetCompressParams(flags & 16);
    options.SetDetailedMetaDataHints(flags & 32);
    options.SetLanguageMode(static_cast<wf::TDelphiLanguageMode>((flags >> 6 | (more & 64) >> 4) %
                                                                 wf::kDelphiLanguageModeCount));
    wf::TDelphiModuleExplorer explorer;
    explorer.StopAfterInterface = more & 1;
    explorer.AddSectionItems = more & 2;
    explorer.FragmentIsClassBody = more & 4;
    explorer.SkipElseBranches = !(more & 8);
    const bool fragment = more & 16;
    std::vector<std::string> lines;
    if (more & 32) {
        size_t from = 0;
        for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
            lines.push_back(text.substr(from, nl - from));
        lines.push_back(text.substr(from));
    }
    try {
        explorer.Explore(more & 32 ? &lines : nullptr, fragment, text);
    } catch (const wf::ETokenError&) {
        if (!fragment) throw;
        return 0;
    }
    size_t sum = 0;
    if (explorer.Module()) Visit(*explorer.Module(), sum);
    for (int i = 0; i < explorer.Messages().ChildCount(); ++i)
        sum += explorer.Messages().Child(i)->GetDeclaration().size();
    return sum == static_cast<size_t>(-1);
}
