/*
 * Turns a parsed module's item tree into an indented text outline, one line per item followed by
 * its diagnostics, or into one JSON object per file. Both forms walk the tree depth first through
 * ForEachChild and take each item's end from the same TItemEndFinder, so their positions agree.
 * The text form is built whole in a string. The JSON form goes through TJsonWriter, which appends
 * to a buffer and writes it to the stream once a finished child or message leaves it at 64 KiB or
 * more, and writes the rest when the writer is destroyed.
 */
#include "model_dump.h"

#include "diagnostics.h"

#include "common/format.h"
#include "common/json_string.h"
#include "common/utf8.h"
#include "engine/model/proc_items.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace wf::cli {

namespace {

// Drops a leading "ck" and lower-cases the first letter, so a kind name "ckXy" reads "xy"; a name
// without the prefix only has its first letter lowered.
std::string KindText(TCodeItemKind k) {
    std::string_view name = CodeItemKindName(k);
    if (name.substr(0, 2) == "ck") name.remove_prefix(2);
    std::string out(name);
    if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

// 0 is an error and 1 a warning; every other value reads as a hint.
const char* SeverityText(uint8_t s) {
    return s == 0 ? "error" : s == 1 ? "warning" : "hint";
}

// The start is the model's line plus one and its start column, the end is the finder's last
// character, as in "3:5..3:12"; an item without a line gets no numbers at all.
std::string Position(const TCodeItem& item, const TItemEndFinder& ends) {
    if (item.LineNr() < 0) return "(no position)";
    const TTextPoint end = ends.LastCharacter(item);
    return Format("%d:%d..%d:%d", item.LineNr() + 1, item.ItemStartPos(), end.Line + 1, end.Col);
}

// Only routine kinds are cast to TProcItem. A link to an implementation is shown in preference to
// one to a declaration, and a declaration without a line is shown as a stub.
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

// Indents two spaces per level with no cap, unlike the JSON writer, and turns line breaks in the
// declaration into spaces so each item stays on one line.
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
    // Only type kinds are changed; the GUID line is the first "\n[". With an Indention of 2 it
    // gets 4 spaces, and a negative Indention counts as 0.
    std::string decl = item.GetDeclaration();
    if (!InKinds(kTypeKinds, item.Kind())) return decl;
    const size_t at = decl.find("\n[");
    if (at != std::string::npos)
        decl.insert(at + 1, std::string(size_t(std::max(0, item.Indention()) + 2), ' '));
    return decl;
}

// Appends `text` as a JSON string, as the JSON library writes it; text that is not UTF-8 goes to
// the library, which reports it.
void AppendJsonText(std::string& out, std::string_view text) {
    if (!utf8::IsValid(text)) {
        out += nlohmann::ordered_json(std::string(text)).dump();
        return;
    }
    AppendJsonString(out, text);
}

void AppendJsonNumber(std::string& out, long long value) {
    // 24 characters hold any long long, whose longest form, a sign and 19 digits, is 20.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Builds the JSON in a buffer that goes to the stream a block at a time: a stream call per
// token costs more than making the token, and a large unit must not be held whole.
struct TJsonWriter {
    std::ostream& Out;
    // True when the file's own lines end in LF alone; Text then drops the CR of each CR LF pair.
    bool LfText;
    const TItemEndFinder& Ends;
    std::string Buf;

    static constexpr size_t kBlock = 64 * 1024;

    // Writes what is left, so the closing brace that WriteModelJson appends last reaches the
    // stream only when the writer goes out of scope.
    ~TJsonWriter() { Flush(); }
    void Flush() {
        Out.write(Buf.data(), std::streamsize(Buf.size()));
        Buf.clear();
    }
    void FlushIfFull() {
        if (Buf.size() >= kBlock) Flush();
    }

    void Indent(int level) {
        Buf += '\n';
        // Capped so that level 40 gets the same 64 spaces as level 32.
        Buf.append(size_t(std::min(level, kMaxIndentLevel)) * 2, ' ');
    }
    // Texts are given with the file's own line ends.
    void Text(std::string_view text) {
        // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR
        // stays.
        if (!LfText || text.find('\r') == std::string_view::npos) {
            AppendJsonText(Buf, text);
            return;
        }
        std::string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
        AppendJsonText(Buf, out);
    }
    // Each object or array keeps its own `first` flag, so a comma goes before every key but the
    // first one in that object.
    void Key(int level, bool& first, const char* key) {
        if (!first) Buf += ',';
        first = false;
        Indent(level);
        AppendJsonString(Buf, key);
        Buf += ": ";
    }
    void Field(int level, bool& first, const char* key, std::string_view value) {
        Key(level, first, key);
        AppendJsonText(Buf, value);
    }
    // Unlike Field, the value passes through Text, so names, declarations and property values
    // follow the file's line ends.
    void TextField(int level, bool& first, const char* key, std::string_view value) {
        Key(level, first, key);
        Text(value);
    }
    void Field(int level, bool& first, const char* key, long long value) {
        Key(level, first, key);
        AppendJsonNumber(Buf, value);
    }
    void Link(int level, bool& first, const char* key, const TProcItem* p) {
        Key(level, first, key);
        if (!p) {
            Buf += "null";
            return;
        }
        bool inner = true;
        Buf += '{';
        TextField(level + 1, inner, "name", p->QualifiedName());
        // A routine without a line gets -1, and its column is written as the model holds it.
        Field(level + 1, inner, "line", p->LineNr() < 0 ? -1 : p->LineNr() + 1);
        Field(level + 1, inner, "col", p->ItemStartPos());
        Indent(level);
        Buf += '}';
    }
    void Item(const TCodeItem& item, int level) {
        bool first = true;
        Buf += '{';
        const int in = level + 1;
        Field(in, first, "kind", KindText(item.Kind()));
        TextField(in, first, "name", item.Name());
        Field(in, first, "visibility", VisibilityText(item.Visibility()));
        TextField(in, first, "declaration", DeclarationText(item));
        Field(in, first, "line", item.LineNr() < 0 ? -1 : item.LineNr() + 1);
        Field(in, first, "col", item.ItemStartPos());
        const TTextPoint end = Ends.LastCharacter(item);
        // Only endLine becomes -1 for an item without a line; endCol is whatever the finder
        // returns for it.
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
            Buf += "{}";
        else {
            bool inner = true;
            Buf += '{';
            // Every property value is written as a JSON string, under its own name, one level
            // deeper.
            for (auto& [name, value] : props) TextField(in + 1, inner, name.c_str(), value);
            Indent(in);
            Buf += '}';
        }
        Key(in, first, "children");
        if (!item.ChildCount())
            Buf += "[]";
        else {
            Buf += '[';
            bool firstChild = true;
            item.ForEachChild([&](const TCodeItem* c) {
                if (!firstChild) Buf += ',';
                firstChild = false;
                Indent(in + 1);
                Item(*c, in + 1);
                // Flushing only between whole children never splits a token, and it keeps the
                // buffer near one block however large the unit.
                FlushIfFull();
            });
            Indent(in);
            Buf += ']';
        }
        Indent(level);
        Buf += '}';
    }
};

} // namespace

std::string DumpModelText(const TModuleItem& module, const TMessagesItem& messages,
                          const TItemEndFinder& ends, std::string_view file) {
    std::string out;
    DumpItem(module, 0, ends, out);
    // Each message becomes one line after the outline, in the order the model lists them.
    for (const auto& m : messages.MessageList()) out += Diagnostic(file, m) + "\n";
    return out;
}

void WriteModelJson(std::ostream& out, const std::string& file, std::string_view encoding,
                    const TModuleItem& module, const TMessagesItem& messages, bool lfText,
                    const TItemEndFinder& ends) {
    TJsonWriter w{out, lfText, ends, {}};
    // A block plus some slack lets the buffer pass 64 KiB without reallocating before the next
    // FlushIfFull.
    w.Buf.reserve(TJsonWriter::kBlock + 4096);
    bool first = true;
    // The element starts at indent level 1, since OutlineFiles writes the enclosing array's
    // brackets and separators.
    w.Buf += "  {";
    w.Field(2, first, "file", file);
    w.Field(2, first, "encoding", encoding);
    w.Key(2, first, "module");
    w.Item(module, 2);
    w.Key(2, first, "messages");
    if (messages.MessageList().empty())
        w.Buf += "[]";
    else {
        w.Buf += '[';
        bool firstMessage = true;
        for (const auto& m : messages.MessageList()) {
            if (!firstMessage) w.Buf += ',';
            firstMessage = false;
            w.Indent(3);
            bool inner = true;
            w.Buf += '{';
            w.Field(4, inner, "text", m.Text);
            // Written as the message holds them, without the plus one used for item lines.
            w.Field(4, inner, "line", m.Line);
            w.Field(4, inner, "col", m.Col);
            w.Field(4, inner, "severity", SeverityText(m.Severity));
            w.Indent(3);
            w.Buf += '}';
            w.FlushIfFull();
        }
        w.Indent(2);
        w.Buf += ']';
    }
    w.Indent(1);
    // No newline follows; the separator or the closing bracket that OutlineFiles writes supplies
    // it.
    w.Buf += '}';
}

} // namespace wf::cli
