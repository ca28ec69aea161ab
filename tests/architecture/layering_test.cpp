// Holds the source tree (src/ and apps/) to the layering of ARCHITECTURE.md: every folder
// belongs to a layer, a layer includes only layers below it, and file-system, environment and
// thread primitives appear only in the layers that may use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace wf::test {
namespace {

// One entry of kLayers. LayerNamed finds it by Name, LayerOfFile finds it by Tree as a path
// prefix, and Offences compares Level across an include.
struct TLayer {
    const char* Name; // the include root: "engine/model" for #include "engine/model/..."
    const char* Tree; // the folder of its sources, below the source root
    int Level;        // a layer includes only lower levels and itself
    // When false, any line matching kFileAccess, kEnvironment or kThreads respectively is an
    // offence. Only host may read the environment. Only engine/cache and host may start threads.
    bool Files, Environment, Threads;
};

// Lowest first; snippets, ide and expert, and host, editing and analysis, stand side by side and never
// include each other. Every folder of src/ and apps/ belongs to one of them.
const std::vector<TLayer> kLayers = {
    {"common", "src/common", 0, true, false, false},
    {"engine/tokens", "src/engine/tokens", 1, false, false, false},
    {"engine/model", "src/engine/model", 2, false, false, false},
    {"engine/parsers", "src/engine/parsers", 3, false, false, false},
    {"engine/cache", "src/engine/cache", 4, false, false, true},
    {"settings", "src/settings", 5, true, false, false},
    {"snippets", "src/snippets", 6, true, false, false},
    {"ide", "src/ide", 6, false, false, false},
    {"expert", "src/expert", 6, false, false, false},
    {"host", "src/host", 7, true, true, true},
    {"editing", "src/editing", 7, false, false, false},
    {"analysis", "src/analysis", 7, true, false, false},
    {"explorer", "src/explorer", 8, false, false, false},
    {"lsp", "src/lsp", 9, false, false, false},
    {"apps", "apps", 10, true, false, false},
};

// Path arithmetic (std::filesystem::path) is allowed everywhere; touching the disk is not.
const std::regex kFileAccess(
    R"(\b(fs|filesystem)::(exists|is_regular_file|is_directory|is_symlink|directory_iterator|)"
    R"(recursive_directory_iterator|create_director(y|ies)|create_directory_symlink|)"
    R"(current_path|canonical|weakly_canonical|absolute|remove|remove_all|rename|copy|)"
    R"(copy_file|file_size|last_write_time|status|symlink_status|temp_directory_path|)"
    R"(permissions|resize_file|equivalent|read_symlink)\b|\bf(open|read|write)\s*\(|)"
    R"(\b(std::)?[io]?fstream\b|\b(LoadTextFile|ReadFileBytes|WriteFileAtomic)\s*\(|)"
    R"(\bTAtomicFileWriter\b|)"
    R"(\b(load_file|save_file)\s*\(|\b[lf]?stat\s*\()");
// environ is matched as a bare word, so any mention of it outside host is an offence, not just a
// call.
const std::regex kEnvironment(R"(\b(getenv|secure_getenv|setenv|unsetenv|putenv|environ)\b)");
// std::async counts as starting a thread, just as std::thread does.
const std::regex kThreads(R"(\bstd::(thread|jthread|async)\b|\bpthread_create\b)");
// A quoted include with a folder names a layer by its root; one without includes a neighbour.
const std::regex kInclude(R"(^\s*#\s*include\s*"([^"/]+)/(([^"/]+)/)?)");

// Linear search by exact include root. It returns nullptr for a root that is in no layer, and
// Offences reports that case.
const TLayer* LayerNamed(const std::string& name) {
    for (const TLayer& l : kLayers)
        if (name == l.Name) return &l;
    return nullptr;
}

// Only engine is split into layers by its second folder. For "engine/cache/x.h", "engine/cache" is
// looked up; for any other root the second folder is ignored, so "lsp/uri.h" gives "lsp". For
// "engine/x.h" the third group is unmatched, so "engine/" is looked up, and no layer has that
// name.
const TLayer* LayerOf(const std::string& root, const std::string& below) {
    return LayerNamed(root == "engine" ? root + "/" + below : root);
}

// The offences of one source line of `layer`, as messages.
std::vector<std::string> Offences(const TLayer& layer, std::string line) {
    std::vector<std::string> out;
    // Everything after // is cut first, so a primitive named only in a trailing comment is no
    // offence.
    if (size_t comment = line.find("//"); comment != std::string::npos) line.resize(comment);
    std::smatch m;
    // An include line is judged only as an include and returns early. An include with no folder,
    // such as "check_common.h", does not match kInclude and falls through to the primitive checks,
    // where it finds nothing.
    if (std::regex_search(line, m, kInclude)) {
        const TLayer* target = LayerOf(m[1], m[3]);
        // A root in no layer is an offence. Otherwise the target must be this very layer or have a
        // strictly lower Level, so layers that share a Level, such as editing and analysis at 7,
        // may not include each other.
        if (!target)
            out.push_back("includes from " + m[1].str() + (m[3].matched ? "/" + m[3].str() : "") +
                          ", which is in no layer");
        else if (target != &layer && target->Level >= layer.Level)
            out.push_back(std::string("includes ") + target->Name + ", which is not below " +
                          layer.Name);
        return out;
    }
    // Each check adds its own message, so one line can give up to three offences.
    if (!layer.Files && std::regex_search(line, kFileAccess))
        out.push_back(std::string(layer.Name) + " touches the file system");
    if (!layer.Environment && std::regex_search(line, kEnvironment))
        out.push_back(std::string(layer.Name) + " reads the environment");
    if (!layer.Threads && std::regex_search(line, kThreads))
        out.push_back(std::string(layer.Name) + " starts threads");
    return out;
}

// Throws for an unknown name, so a misspelt layer in the case table fails the test instead of
// dereferencing null.
const TLayer& Layer(const char* name) {
    if (const TLayer* l = LayerNamed(name)) return *l;
    throw std::logic_error(name);
}

// Each line is judged as if it sat in the named layer. Only whether any offence comes out is
// checked, not the message.
TEST(ArchitectureTest, RulesCatchEachKindOfOffence) {
    struct Case {
        const char* Layer;
        const char* Line;
        bool Offends;
    };
    const Case cases[] = {
        {"editing", "#include \"host/workspace.h\"", true},
        {"editing", "#include \"analysis/dsm.h\"", true},
        {"engine/model", "#include \"engine/parsers/module_explorer.h\"", true},
        {"editing", "#include \"engine/cache/module_cache.h\"", false},
        {"engine/parsers", "#include \"engine/parsers/pascal/x.h\"", false},
        {"engine/parsers", "    if (std::filesystem::exists(path)) return;", true},
        {"engine/parsers", "    auto p = std::filesystem::path(a).lexically_normal();", false},
        {"editing", "    WriteFileAtomic(name, text, error);", true},
        {"explorer", "    TAtomicFileWriter file;", true},
        {"ide", "    std::ifstream in(name);", true},
        {"analysis", "    const char* home = std::getenv(\"HOME\");", true},
        {"host", "    const char* home = std::getenv(\"HOME\");", false},
        {"explorer", "    std::thread worker([] {});", true},
        {"engine/cache", "    thread_ = std::thread(&Run);", false},
        {"engine/cache", "    if (::stat(name.c_str(), &st) != 0) return -1;", true},
        {"engine/cache", "    doc.load_file(name.c_str());", true},
        {"engine/cache", "    for (auto& e : std::filesystem::directory_iterator(dir, ec))", true},
        {"editing", "    // no std::thread here, only a comment", false},
        {"explorer", "#include \"lsp/uri.h\"", true},
        {"engine/model", "#include \"lsp/language_server.h\"", true},
        {"lsp", "#include \"host/workspace.h\"", false},
        {"lsp", "#include \"wayfinder/lsp_command.h\"", true},
        {"apps", "#include \"lsp/language_server.h\"", false},
        {"apps", "#include \"check_common.h\"", false},
        {"lsp", "#include \"protocol/json.h\"", true},
        {"engine/cache", "#include \"engine/readers/reader.h\"", true},
        {"lsp", "    std::ifstream in(path);", true},
        {"lsp", "    std::thread reader([] {});", true},
        {"apps", "    if (std::getenv(\"NO_COLOR\")) return;", true},
        {"apps", "    std::async(std::launch::async, Run);", true},
        {"apps", "    std::string text = LoadTextFile(name).Text;", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Offences(Layer(c.Layer), c.Line).empty(), c.Offends)
            << c.Layer << ": " << c.Line;
}

// The layer whose tree holds `rel` (a path below the source root), or none.
const TLayer* LayerOfFile(const std::string& rel) {
    // The trailing "/" stops a prefix from matching a longer folder name. It also puts a file
    // directly in src/ in no layer, since "src/common.h" does not start with "src/common/".
    for (const TLayer& l : kLayers)
        if (rel.starts_with(std::string(l.Tree) + "/")) return &l;
    return nullptr;
}

TEST(ArchitectureTest, EveryFolderBelongsToALayer) {
    EXPECT_EQ(LayerOfFile("src/lsp/uri.cpp"), LayerNamed("lsp"));
    EXPECT_EQ(LayerOfFile("src/engine/cache/module_cache.h"), LayerNamed("engine/cache"));
    EXPECT_EQ(LayerOfFile("apps/member-check/main.cpp"), LayerNamed("apps"));
    EXPECT_EQ(LayerOfFile("src/engine/readers/reader.h"), nullptr);
    EXPECT_EQ(LayerOfFile("src/plugins/loader.cpp"), nullptr);
    EXPECT_EQ(LayerOfFile("src/common.h"), nullptr);
}

// Each .cpp and .h file below src and apps under WF_SOURCE_DIR is judged line by line with the
// layer of its folder. A file in no layer is one offence, and its lines are not read.
TEST(ArchitectureTest, SourceTreeKeepsTheLayering) {
    namespace fs = std::filesystem;
    const fs::path root(WF_SOURCE_DIR);
    std::vector<std::string> offences;
    int files = 0, apps = 0, lsp = 0;
    for (const char* tree : {"src", "apps"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            // generic_string gives "/" separators, which LayerOfFile's prefixes rely on.
            std::string rel = fs::relative(entry.path(), root).generic_string();
            const TLayer* layer = LayerOfFile(rel);
            if (!layer) {
                offences.push_back(rel + ": its folder is in no layer");
                continue;
            }
            ++files;
            apps += layer == LayerNamed("apps");
            lsp += layer == LayerNamed("lsp");
            std::ifstream in(entry.path());
            std::string line;
            // n counts from 1, so each message reads path:line: offence.
            for (int n = 1; std::getline(in, line); ++n)
                for (const std::string& o : Offences(*layer, line))
                    offences.push_back(rel + ":" + std::to_string(n) + ": " + o);
        }
    }
    // If the walk found few files or none, the offence list could be empty and the test would
    // still pass, so these minimum counts make a wrong WF_SOURCE_DIR fail.
    EXPECT_GT(files, 100) << "the source tree was not found at " << root;
    EXPECT_GT(apps, 10);
    EXPECT_GT(lsp, 10);
    // Every offence is reported in one failure message, not just the first one found.
    std::string report;
    for (const std::string& o : offences) report += o + "\n";
    EXPECT_TRUE(offences.empty()) << report;
}

} // namespace
} // namespace wf::test
