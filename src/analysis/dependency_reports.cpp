/*
 * Every report walks the analyzer's unit list in name order and hands its lines to a sink.
 * Generate streams those lines into a TAtomicFileWriter, while Fill collects them into Lines. The
 * uses and cycles reports only read the modules. The LDP report rewrites each found module's
 * FileName in place before it builds its XML.
 */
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

// Each line gets a trailing '\n', so a non-empty list ends in a newline and an empty one gives "".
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
    TAtomicFileWriter file;
    // When opening fails, nothing is produced. After that, the per-line writes are not checked,
    // and the result is whatever Commit reports.
    if (!file.Open(fileName, error)) return false;
    Produce(analyzer, [&file](std::string_view line) {
        file.Write(line);
        file.Write("\n");
    });
    return file.Commit(error);
}

void TDependencyReport::Fill(TUnitDependencyAnalyzer& analyzer) {
    Lines.clear();
    Produce(analyzer, [this](std::string_view line) { Lines.emplace_back(line); });
}

void TUsesReport::Produce(TUnitDependencyAnalyzer& analyzer, const TLineSink& sink) {
    // TNameList sorts and drops case-insensitive duplicates, so two modules whose file names
    // differ only in case give a single line.
    TNameList files, missing;
    for (const auto& m : analyzer.UnitList()) {
        if (m->Found())
            files.Add(m->FileName);
        else
            missing.Add(m->Name);
    }
    for (const auto& f : files) sink(f);
    for (const auto& m : missing) sink(m);
}

namespace {

// One unit's cycles as the report's lines, without keeping each path as a string of its own.
class TCycleLines : public TModuleCycleFinder2 {
public:
    using TModuleCycleFinder2::TModuleCycleFinder2;
    std::string Text; // the paths, a line each
    int Count = 0;

protected:
    // A path of entries A, B and C adds the line "A,B,C".
    void ReportCycle(const std::vector<TCyclePathEntry>& path) override {
        for (size_t i = 0; i < path.size(); ++i) {
            if (i) Text += ',';
            Text += path[i].Unit->Name;
        }
        Text += '\n';
        ++Count;
    }
};

} // namespace

void TCyclesReport::Produce(TUnitDependencyAnalyzer& analyzer, const TLineSink& sink) {
    TCycleLines finder(analyzer.UnitList());
    for (const auto& m : analyzer.UnitList()) {
        if (!m->Found()) continue;
        // One finder is reused for every unit, so its text and count are reset before each run.
        finder.Text.clear();
        finder.Count = 0;
        finder.Run(*m);
        if (finder.Count == 0) continue;
        sink(Format("Cycles for %s (%d)", m->Name, finder.Count));
        // ReportCycle ends every path with '\n', so each find lands on a newline, and
        // remove_prefix(end + 1) drops the line together with its newline.
        for (std::string_view rest = finder.Text; !rest.empty();) {
            const size_t end = rest.find('\n');
            sink(rest.substr(0, end));
            rest.remove_prefix(end + 1);
        }
        sink("");
    }
}

namespace {

// The form file next to a unit, whatever the case of its extension.
bool HasFormFile(TFileLookup& files, const std::string& unitFile) {
    // The element is typed "form" only when a file with the unit's name and ".dfm" is found.
    return !files.FindFile(WithoutExtension(unitFile) + ".dfm").empty();
}

} // namespace

void TLDPReport::Produce(TUnitDependencyAnalyzer& analyzer, const TLineSink& sink) {
    // File names in their exact spelling on disk.
    TFileLookup files;
    for (const auto& m : analyzer.UnitList()) {
        if (!m->Found()) continue;
        std::error_code ec;
        // This changes the modules shared with the analyzer, so later reports see the canonical
        // names too. On error, the name stays as it was.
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
        // Used units without a file are skipped, since they have no name to give as provider.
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
    // The document is saved with a two-space indent in UTF-8, then split so the sink gets separate
    // lines like the other reports.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    for (const auto& line : SplitLines(out.str())) sink(line);
}

} // namespace wf
