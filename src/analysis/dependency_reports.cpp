#include "analysis/dependency_reports.h"

#include "analysis/cycle_finders.h"
#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace wf {

std::string TDependencyReport::Text() const {
    std::string s;
    for (const auto& line : Lines) {
        s += line;
        s += '\n';
    }
    return s;
}

bool TDependencyReport::Generate(TUnitDependencyAnalyzer& analyzer, const std::string& fileName,
                                 std::string& error) {
    Lines.clear();
    Fill(analyzer);
    return WriteFileAtomic(fileName, Text(), error);
}

void TUsesReport::Fill(TUnitDependencyAnalyzer& analyzer) {
    TNameList files, missing;
    for (const auto& m : analyzer.UnitList()) {
        if (m->Found())
            files.Add(m->FileName);
        else
            missing.Add(m->Name);
    }
    Lines.insert(Lines.end(), files.begin(), files.end());
    Lines.insert(Lines.end(), missing.begin(), missing.end());
}

void TCyclesReport::Fill(TUnitDependencyAnalyzer& analyzer) {
    for (const auto& m : analyzer.UnitList()) {
        if (!m->Found()) continue;
        TReportCycleFinder finder(analyzer.UnitList());
        finder.Run(*m);
        if (finder.Cycles.empty()) continue;
        Lines.push_back(
            Format("Cycles for %s (%d)", m->Name, static_cast<int>(finder.Cycles.size())));
        Lines.insert(Lines.end(), finder.Cycles.begin(), finder.Cycles.end());
        Lines.push_back("");
    }
}

namespace {

// The form file next to a unit, whatever the case of its extension.
bool HasFormFile(TFileLookup& files, const std::string& unitFile) {
    return !files.FindFile(WithoutExtension(unitFile) + ".dfm").empty();
}

} // namespace

void TLDPReport::Fill(TUnitDependencyAnalyzer& analyzer) {
    // File names in their exact spelling on disk.
    TFileLookup files;
    for (const auto& m : analyzer.UnitList()) {
        if (!m->Found()) continue;
        std::error_code ec;
        auto canonical = std::filesystem::canonical(m->FileName, ec);
        if (!ec) m->FileName = canonical.string();
    }

    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    auto root = doc.append_child("ldi");
    root.append_attribute("delimiter") = "/";
    root.append_attribute("system") = kSystem;
    for (const auto& m : analyzer.UnitList()) {
        if (!m->Found()) continue;
        auto element = root.append_child("element");
        element.append_attribute("name") = m->FileName.c_str();
        element.append_attribute("type") = HasFormFile(files, m->FileName) ? "form" : "source";
        auto addUses = [&](const std::vector<TDependencyModule*>& used, const char* kind) {
            for (TDependencyModule* u : used) {
                if (!u->Found()) continue;
                auto uses = element.append_child("uses");
                uses.append_attribute("provider") = u->FileName.c_str();
                uses.append_attribute("kind") = kind;
            }
        };
        addUses(m->InterfaceUnits, "public-uses");
        addUses(m->ImplementationUnits, "private-uses");
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    Lines = SplitLines(out.str());
}

} // namespace wf
