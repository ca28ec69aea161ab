#include "model_dump.h"

#include "diagnostics.h"

#include "common/format.h"
#include "engine/model/proc_items.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace wf::cli {

namespace {

std::string KindText(TCodeItemKind k) {
    std::string_view name = CodeItemKindName(k);
    if (name.substr(0, 2) == "ck") name.remove_prefix(2);
    std::string out(name);
    if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

const char* SeverityText(uint8_t s) {
    return s == 0 ? "error" : s == 1 ? "warning" : "hint";
}

std::string Position(const TCodeItem& item, const TItemEndFinder& ends) {
    if (item.LineNr() < 0) return "(no position)";
    const TTextPoint end = ends.LastCharacter(item);
    return Format("%d:%d..%d:%d", item.LineNr() + 1, item.ItemStartPos(), end.Line + 1, end.Col);
}

std::string LinkText(const TCodeItem& item) {
    if (!InKinds(kRoutineKinds, item.Kind())) return {};
    const auto& proc = static_cast<const TProcItem&>(item);
    if (const TProcItem* impl = proc.ImplItem())
        return Format("  -> implementation at %d:%d", impl->LineNr() + 1, impl->ItemStartPos());
    if (const TProcItem* decl = proc.DeclItem()) {
        if (decl->LineNr() < 0) return "  -> declaration: stub";
        return Format("  -> declaration at %d:%d", decl->LineNr() + 1, decl->ItemStartPos());
    }
    return {};
}

void DumpItem(const TCodeItem& item, int depth, const TItemEndFinder& ends, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    std::string decl = item.GetDeclaration();
    for (char& c : decl) {
        if (c == '\r' || c == '\n') c = ' ';
        // Never a control character on a terminal.
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    out += KindText(item.Kind());
    out += ' ';
    out += decl;
    if (item.Visibility() != scDefault) {
        out += "  [";
        out += VisibilityText(item.Visibility());
        out += ']';
    }
    out += "  @";
    out += Position(item, ends);
    out += LinkText(item);
    out += '\n';
    item.ForEachChild([&](const TCodeItem* c) { DumpItem(*c, depth + 1, ends, out); });
}

// Nesting deeper than this is not indented further: a unit of thousands of nested routines must
// not make the output grow with the square of its depth.
constexpr int kMaxIndentLevel = 32;

// The declaration with its GUID line indented one step in from the type, as it is written.
std::string DeclarationText(const TCodeItem& item) {
    std::string decl = item.GetDeclaration();
    if (!InKinds(kTypeKinds, item.Kind())) return decl;
    const size_t at = decl.find("\n[");
    if (at != std::string::npos)
        decl.insert(at + 1, std::string(size_t(std::max(0, item.Indention()) + 2), ' '));
    return decl;
}

struct TJsonWriter {
    std::ostream& Out;
    bool LfText;
    const TItemEndFinder& Ends;

    void Indent(int level) {
        Out << '\n';
        for (int i = std::min(level, kMaxIndentLevel); i > 0; --i) Out << "  ";
    }
    // Texts are given with the file's own line ends.
    std::string Text(std::string text) const {
        if (!LfText) return text;
        std::string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
        return out;
    }
    void Key(int level, bool& first, const char* key) {
        if (!first) Out << ',';
        first = false;
        Indent(level);
        Out << nlohmann::ordered_json(key).dump() << ": ";
    }
    template <class T> void Field(int level, bool& first, const char* key, const T& value) {
        Key(level, first, key);
        Out << nlohmann::ordered_json(value).dump();
    }
    void Link(int level, bool& first, const char* key, const TProcItem* p) {
        Key(level, first, key);
        if (!p) {
            Out << "null";
            return;
        }
        bool inner = true;
        Out << '{';
        Field(level + 1, inner, "name", Text(p->QualifiedName()));
        Field(level + 1, inner, "line", p->LineNr() < 0 ? -1 : p->LineNr() + 1);
        Field(level + 1, inner, "col", p->ItemStartPos());
        Indent(level);
        Out << '}';
    }
    void Item(const TCodeItem& item, int level) {
        bool first = true;
        Out << '{';
        const int in = level + 1;
        Field(in, first, "kind", KindText(item.Kind()));
        Field(in, first, "name", Text(item.Name()));
        Field(in, first, "visibility", std::string(VisibilityText(item.Visibility())));
        Field(in, first, "declaration", Text(DeclarationText(item)));
        Field(in, first, "line", item.LineNr() < 0 ? -1 : item.LineNr() + 1);
        Field(in, first, "col", item.ItemStartPos());
        const TTextPoint end = Ends.LastCharacter(item);
        Field(in, first, "endLine", item.LineNr() < 0 ? -1 : end.Line + 1);
        Field(in, first, "endCol", end.Col);
        if (InKinds(kRoutineKinds, item.Kind())) {
            const auto& proc = static_cast<const TProcItem&>(item);
            Link(in, first, "implementation", proc.ImplItem());
            Link(in, first, "declarationItem", proc.DeclItem());
        }
        TPropertyList props;
        item.WriteProperties(props);
        Key(in, first, "properties");
        if (props.empty())
            Out << "{}";
        else {
            bool inner = true;
            Out << '{';
            for (auto& [name, value] : props) Field(in + 1, inner, name.c_str(), Text(value));
            Indent(in);
            Out << '}';
        }
        Key(in, first, "children");
        if (!item.ChildCount())
            Out << "[]";
        else {
            Out << '[';
            bool firstChild = true;
            item.ForEachChild([&](const TCodeItem* c) {
                if (!firstChild) Out << ',';
                firstChild = false;
                Indent(in + 1);
                Item(*c, in + 1);
            });
            Indent(in);
            Out << ']';
        }
        Indent(level);
        Out << '}';
    }
};

} // namespace

std::string DumpModelText(const TModuleItem& module, const TMessagesItem& messages,
                          const TItemEndFinder& ends, std::string_view file) {
    std::string out;
    DumpItem(module, 0, ends, out);
    for (const auto& m : messages.MessageList()) out += Diagnostic(file, m) + "\n";
    return out;
}

void WriteModelJson(std::ostream& out, const std::string& file, std::string_view encoding,
                    const TModuleItem& module, const TMessagesItem& messages, bool lfText,
                    const TItemEndFinder& ends) {
    TJsonWriter w{out, lfText, ends};
    bool first = true;
    out << "  {";
    w.Field(2, first, "file", file);
    w.Field(2, first, "encoding", std::string(encoding));
    w.Key(2, first, "module");
    w.Item(module, 2);
    w.Key(2, first, "messages");
    if (messages.MessageList().empty())
        out << "[]";
    else {
        out << '[';
        bool firstMessage = true;
        for (const auto& m : messages.MessageList()) {
            if (!firstMessage) out << ',';
            firstMessage = false;
            w.Indent(3);
            bool inner = true;
            out << '{';
            w.Field(4, inner, "text", m.Text);
            w.Field(4, inner, "line", m.Line);
            w.Field(4, inner, "col", m.Col);
            w.Field(4, inner, "severity", std::string(SeverityText(m.Severity)));
            w.Indent(3);
            out << '}';
        }
        w.Indent(2);
        out << ']';
    }
    w.Indent(1);
    out << '}';
}

} // namespace wf::cli
