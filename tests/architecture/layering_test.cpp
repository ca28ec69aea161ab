// Holds the source tree to the layering of ARCHITECTURE.md: a layer includes only layers below
// it, and file-system, environment and thread primitives appear only in the layers that may
// use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace wf::test {
namespace {

struct TLayer {
    const char* Folder; // below src/
    int Level;          // a layer includes only lower levels and itself
    bool Files, Environment, Threads;
};

// Lowest first; ide and expert, and host, editing and analysis, stand side by side and never
// include each other.
const std::vector<TLayer> kLayers = {
    {"common", 0, true, false, false},        {"engine/tokens", 1, false, false, false},
    {"engine/model", 2, false, false, false}, {"engine/explorers", 3, false, false, false},
    {"engine/cache", 4, false, false, true},  {"settings", 5, true, false, false},
    {"ide", 6, false, false, false},          {"expert", 6, false, false, false},
    {"host", 7, true, true, true},
    {"editing", 7, false, false, false},      {"analysis", 7, true, false, false},
    {"explorer", 8, false, false, false},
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
const std::regex kEnvironment(R"(\b(getenv|secure_getenv|setenv|unsetenv|putenv|environ)\b)");
const std::regex kThreads(R"(\bstd::(thread|jthread|async)\b|\bpthread_create\b)");
const std::regex kInclude(R"(^\s*#\s*include\s*"([a-z_]+)/([a-z_]+)/?)");

const TLayer* LayerOf(const std::string& first, const std::string& second) {
    std::string folder = first == "engine" ? first + "/" + second : first;
    for (const TLayer& l : kLayers)
        if (folder == l.Folder) return &l;
    return nullptr;
}

// The offences of one source line of `layer`, as messages.
std::vector<std::string> Offences(const TLayer& layer, std::string line) {
    std::vector<std::string> out;
    if (size_t comment = line.find("//"); comment != std::string::npos) line.resize(comment);
    std::smatch m;
    if (std::regex_search(line, m, kInclude)) {
        const TLayer* target = LayerOf(m[1], m[2]);
        if (target && target != &layer && target->Level >= layer.Level)
            out.push_back(std::string("includes ") + target->Folder + ", which is not below " +
                          layer.Folder);
        return out;
    }
    if (!layer.Files && std::regex_search(line, kFileAccess))
        out.push_back(std::string(layer.Folder) + " touches the file system");
    if (!layer.Environment && std::regex_search(line, kEnvironment))
        out.push_back(std::string(layer.Folder) + " reads the environment");
    if (!layer.Threads && std::regex_search(line, kThreads))
        out.push_back(std::string(layer.Folder) + " starts threads");
    return out;
}

const TLayer& Layer(const char* folder) {
    for (const TLayer& l : kLayers)
        if (std::string(folder) == l.Folder) return l;
    throw std::logic_error(folder);
}

TEST(ArchitectureTest, RulesCatchEachKindOfOffence) {
    struct Case {
        const char* Layer;
        const char* Line;
        bool Offends;
    };
    const Case cases[] = {
        {"editing", "#include \"host/workspace.h\"", true},
        {"editing", "#include \"analysis/dsm.h\"", true},
        {"engine/model", "#include \"engine/explorers/module_explorer.h\"", true},
        {"editing", "#include \"engine/cache/module_cache.h\"", false},
        {"engine/explorers", "#include \"engine/explorers/pascal/x.h\"", false},
        {"engine/explorers", "    if (std::filesystem::exists(path)) return;", true},
        {"engine/explorers", "    auto p = std::filesystem::path(a).lexically_normal();", false},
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Offences(Layer(c.Layer), c.Line).empty(), c.Offends)
            << c.Layer << ": " << c.Line;
}

TEST(ArchitectureTest, SourceTreeKeepsTheLayering) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(WF_SOURCE_DIR) / "src";
    std::vector<std::string> offences;
    int files = 0;
    for (const TLayer& layer : kLayers) {
        for (const auto& entry : fs::recursive_directory_iterator(src / layer.Folder)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::string rel = fs::relative(entry.path(), src).generic_string();
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                for (const std::string& o : Offences(layer, line))
                    offences.push_back("src/" + rel + ":" + std::to_string(n) + ": " + o);
        }
    }
    EXPECT_GT(files, 100) << "the source tree was not found at " << src;
    std::string report;
    for (const std::string& o : offences) report += o + "\n";
    EXPECT_TRUE(offences.empty()) << report;
}

} // namespace
} // namespace wf::test
