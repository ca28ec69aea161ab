// The language server under a scripted session, in process: how long the main thread takes to
// answer `initialize`, to take a keystroke (didChange), and to answer documentSymbol right after
// a keystroke on a generated 20,000-line unit. The last one is split into its parts: the parse,
// building the symbols (with position conversion) and writing the JSON.
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "host/memory_tuning.h"
#include "lsp/json_text.h"
#include "lsp/language_server.h"
#include "lsp/model_requests.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace wf;
using namespace wf::lsp;
using nlohmann::json;
using TClock = std::chrono::steady_clock;

namespace {

double Ms(TClock::time_point since) {
    return std::chrono::duration<double, std::milli>(TClock::now() - since).count();
}

// CPU time of the calling thread: on a shared machine wall time also counts the time slices that
// other processes took.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct TTimes {
    std::vector<double> Wall, Cpu;
};

template <class F> void Time(TTimes& times, F&& f) {
    double cpu = ThreadCpuMs();
    auto t = TClock::now();
    f();
    times.Wall.push_back(Ms(t));
    times.Cpu.push_back(ThreadCpuMs() - cpu);
}

// A unit of `lines` lines or a few more: classes with fields, methods and a property, and their
// bodies.
std::string GenerateUnit(int lines, int& editLine) {
    std::string head = "unit Generated;\n\ninterface\n\nuses\n  SysUtils, Classes;\n\ntype\n";
    std::string decls, impls;
    auto lineCount = [](const std::string& s) {
        return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
    };
    for (int count = 0; lineCount(head) + lineCount(decls) + lineCount(impls) + 3 < lines;
         ++count) {
        std::string n = std::to_string(count);
        decls += "  TItem" + n +
                 " = class(TObject)\n  private\n    FValue: Integer;\n"
                 "    FName: string;\n  public\n    constructor Create;\n"
                 "    procedure Apply(const A: Integer; var B: string);\n"
                 "    function Describe(X, Y: Integer): string;\n"
                 "    property Value: Integer read FValue write FValue;\n  end;\n\n";
        impls += "constructor TItem" + n +
                 ".Create;\nbegin\n  inherited Create;\n  FValue := 0;\n"
                 "end;\n\nprocedure TItem" +
                 n +
                 ".Apply(const A: Integer; var B: string);\n"
                 "begin\n  // note\n  FValue := FValue + A;\n  B := FName;\nend;\n\n"
                 "function TItem" +
                 n +
                 ".Describe(X, Y: Integer): string;\nbegin\n"
                 "  Result := IntToStr(X + Y) + FName;\nend;\n\n";
    }
    std::string text = head + decls + "implementation\n\n" + impls + "end.\n";
    // The "// note" line of the first Apply body: typing happens in a comment there.
    editLine = lineCount(text.substr(0, text.find("  // note")));
    return text;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

json Request(int id, const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

json Notification(const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

} // namespace

int main() {
    // As `wayfinder lsp` runs.
    KeepFreedMemoryForReuse();
    const std::string uri = "file:///bench/Generated.pas";
    int editLine = 0;
    const std::string unit = GenerateUnit(20000, editLine);
    int lineCount = static_cast<int>(std::count(unit.begin(), unit.end(), '\n'));

    TLanguageServer server;
    TLanguageServer::TMessages out;
    TTimes initialize;
    Time(initialize, [&] {
        server.Handle(Request(1, "initialize", {{"capabilities", json::object()}}), out);
        JsonText(out.back());
    });
    server.Handle(Notification("initialized", json::object()), out);
    server.Handle(
        Notification("textDocument/didOpen",
                     {{"textDocument",
                       {{"uri", uri}, {"languageId", "pascal"}, {"version", 1}, {"text", unit}}}}),
        out);
    server.Settle(out);
    out.clear();

    // Keystrokes: one character at a time at the end of the comment.
    int version = 1, column = 9;
    auto keystroke = [&](TTimes* times) {
        json change = {{"range",
                        {{"start", {{"line", editLine}, {"character", column}}},
                         {"end", {{"line", editLine}, {"character", column}}}}},
                       {"text", "x"}};
        ++column;
        json message = Notification("textDocument/didChange",
                                    {{"textDocument", {{"uri", uri}, {"version", ++version}}},
                                     {"contentChanges", json::array({change})}});
        if (times)
            Time(*times, [&] { server.Handle(message, out); });
        else
            server.Handle(message, out);
    };
    TTimes keys;
    for (int i = 0; i < 100; ++i) keystroke(&keys);

    // documentSymbol right after a keystroke; the answer is written out as the transport would.
    TTimes symbols;
    size_t symbolBytes = 0;
    for (int i = 0; i < 40; ++i) {
        keystroke(nullptr);
        out.clear();
        Time(symbols, [&] {
            server.Handle(
                Request(100 + i, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}),
                out);
            symbolBytes = JsonText(out.back()).size();
        });
    }

    // Where the time of one documentSymbol goes.
    TTimes parse, build, dump;
    for (int i = 0; i < 10; ++i) {
        Time(parse, [&] {
            TDelphiModuleExplorer explorer;
            explorer.Explore(nullptr, false, server.Store().Get(uri).Text());
        });
        TTextDocument& doc = server.Store().Get(uri);
        TDocumentStore::TLease lease(server.Store(), doc);
        json answer;
        Time(build, [&] { answer = DocumentSymbols(doc, TPositionEncoding::Utf16); });
        Time(dump, [&] { symbolBytes = JsonText(answer).size(); });
    }

    auto line = [](const char* what, const std::vector<double>& v, const char* target) {
        std::printf("  %-34s p50 %8.3f  p95 %8.3f  max %8.3f ms  %s\n", what, Percentile(v, 0.5),
                    Percentile(v, 0.95), *std::max_element(v.begin(), v.end()), target);
    };
    std::printf("generated unit: %d lines, %zu bytes; documentSymbol answer %zu bytes\n", lineCount,
                unit.size(), symbolBytes);
    std::printf("wall time (includes time slices other processes took):\n");
    line("initialize answer", initialize.Wall, "(target < 50 ms)");
    line("didChange, 100 keystrokes", keys.Wall, "(target < 1 ms)");
    line("documentSymbol after a didChange", symbols.Wall, "(target p95 < 50 ms)");
    std::printf("CPU time of the server's thread:\n");
    line("initialize answer", initialize.Cpu, "");
    line("didChange, 100 keystrokes", keys.Cpu, "");
    line("documentSymbol after a didChange", symbols.Cpu, "");
    std::printf("documentSymbol's parts (CPU):\n");
    line("parse", parse.Cpu, "");
    line("symbols with positions", build.Cpu, "");
    line("JSON text", dump.Cpu, "");
    return 0;
}
