/*
 * Reads, writes and applies surround templates. LoadFromString parses an XML document whose root
 * must be "snippets" and builds the node tree through ReadNode; SaveToString writes the same tree
 * back through WriteNode, and FindSnippet searches it depth first. For one template and a context,
 * FillStandardMacros gives the context's macro names their defaults, and Apply expands prefix and
 * postfix through a TMacroExpander holding those values, then lays them out around the selected
 * lines on a single line or as a block.
 */
#include "snippets/surround_templates.h"

#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "settings/code_text_encoding.h"
#include "settings/folders.h"
#include "snippets/macro_expander.h"
#include "settings/xml_document.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wf {

bool ReadBoolText(std::string_view text, bool defaultValue) {
    // The text is trimmed first and compared without regard to case, so " yes " reads as true.
    text = TrimView(text);
    for (const char* t : {"1", "True", "Yes", "Ja", "T", "-1"})
        if (SameText(text, t)) return true;
    for (const char* f : {"0", "False", "No", "Nee", "F"})
        if (SameText(text, f)) return false;
    return defaultValue;
}

TEmbraceSnippetNode& TEmbraceSnippetNode::AddNode(std::string name) {
    // Children are held through unique_ptr, so the returned reference stays valid when later
    // AddNode calls grow Nodes; ReadNode recurses into the new node through it.
    Nodes.push_back(std::make_unique<TEmbraceSnippetNode>());
    Nodes.back()->Name = std::move(name);
    return *Nodes.back();
}

const TEmbraceSnippet* TEmbraceSnippetNode::FindSnippet(const std::string& name) const {
    // The node's own snippets are searched before its children, so among duplicates the first one
    // in a depth-first walk wins.
    for (const auto& s : Snippets)
        if (SameText(s.Name, name)) return &s;
    for (const auto& n : Nodes)
        if (const TEmbraceSnippet* s = n->FindSnippet(name)) return s;
    return nullptr;
}

namespace {

int IntAttribute(const TXMLElement& e, const char* name, int defaultValue) {
    int value = defaultValue;
    auto text = e.Attribute(name);
    // A missing attribute or text that does not parse gives the default.
    return text && TPropCodec<int>::FromText(*text, value) ? value : defaultValue;
}

void ReadNode(const TXMLElement& element, TEmbraceSnippetNode& node) {
    for (int i = 0; i < element.ChildCount(); ++i) {
        const TXMLElement& e = element.Child(i);
        std::string name = e.AttributeOr("name", "");
        // The test covers nodes too, so an unnamed node is skipped with everything below it;
        // elements other than node and snippet are ignored.
        if (TrimView(name).empty()) continue; // unnamed entries are skipped
        if (e.Name() == "node") {
            ReadNode(e, node.AddNode(name));
        } else if (e.Name() == "snippet") {
            TEmbraceSnippet s;
            s.Name = name;
            s.Language = IntAttribute(e, "language", kAnyTemplateLanguage);
            s.Prefix = DecodeCodeText(e.AttributeOr("prefix", ""));
            s.Postfix = DecodeCodeText(e.AttributeOr("postfix", ""));
            s.Indent = IntAttribute(e, "indent", 1);
            auto style = e.Attribute("style");
            // A style attribute that is missing or names no style falls back to the singleline
            // flag, which can only give single-line or default; the multi-line style comes only
            // from style.
            if (!style || !EnumFromName(TrimView(*style), s.Style))
                s.Style = ReadBoolText(e.AttributeOr("singleline", ""), false) ? stsSingleLine
                                                                               : stsDefault;
            s.WordSelect = ReadBoolText(e.AttributeOr("wordselect", ""), true);
            s.SelectEntity = ReadBoolText(e.AttributeOr("selectentity", ""), false);
            s.CorrectQuotes = ReadBoolText(e.AttributeOr("correctquotes", ""), false);
            node.Snippets.push_back(std::move(s));
        }
    }
}

void WriteNode(const TEmbraceSnippetNode& node, TXMLElement& element) {
    // Child nodes are written before snippets, so after a save and a load each node lists them in
    // that order.
    for (const auto& child : node.Nodes) {
        TXMLElement& e = element.AddChild("node");
        e.SetAttribute("name", child->Name);
        WriteNode(*child, e);
    }
    for (const auto& s : node.Snippets) {
        TXMLElement& e = element.AddChild("snippet");
        e.SetAttribute("name", s.Name);
        e.SetAttribute("language", std::to_string(s.Language));
        e.SetAttribute("prefix", EncodeCodeText(s.Prefix));
        e.SetAttribute("postfix", EncodeCodeText(s.Postfix));
        e.SetAttribute("indent", std::to_string(s.Indent));
        e.SetAttribute("style", std::string(EnumName(s.Style)));
        // singleline is written beside style, so a reader that only knows the flag still sees the
        // single-line style.
        e.SetAttribute("singleline", s.Style == stsSingleLine ? "True" : "False");
        e.SetAttribute("wordselect", s.WordSelect ? "True" : "False");
        // selectentity is written only when set; reading treats a missing attribute as false, so
        // the value survives a round trip.
        if (s.SelectEntity) e.SetAttribute("selectentity", "True");
        e.SetAttribute("correctquotes", s.CorrectQuotes ? "True" : "False");
    }
}

} // namespace

bool TEmbraceSnippetsStore::LoadFromString(const std::string& text, std::string& error) {
    TXMLDocument doc;
    if (!doc.LoadFromString(text, error, kEmbraceSnippetsDocType)) return false;
    if (doc.Name() != "snippets") {
        error = Format("%s is not a surround template document", doc.Name());
        return false;
    }
    // The store is cleared only after the text parsed and its root was checked, so a failed load
    // keeps the previous templates.
    Clear();
    ReadNode(doc, root_);
    return true;
}

bool TEmbraceSnippetsStore::Load(const std::string& fileName, std::string& error) {
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, answers true without touching the
    // store's content.
    if (!std::filesystem::exists(fileName, ec)) return true;
    std::ifstream in(fileName, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return LoadFromString(bytes.str(), error);
}

std::string TEmbraceSnippetsStore::SaveToString() const {
    TXMLDocument doc("snippets");
    doc.SetDocType(kEmbraceSnippetsDocType);
    WriteNode(root_, doc);
    return doc.SaveToString();
}

bool TEmbraceSnippetsStore::Save(const std::string& fileName, std::string& error) const {
    return WriteFileAtomic(fileName, SaveToString(), error, {.RemoveLeftovers = true});
}

std::string TEmbraceSnippetsStore::FileName(TSettingsFolders& folders) {
    // The file name is appended with no separator added.
    return folders.LocalAppDataDir() + kEmbraceSnippetsFileName;
}

// --- Surround handler

void TSurroundWithHandler::FillStandardMacros(TSurroundTemplateContext& context) {
    // try_emplace leaves values the caller already set, so only absent names get a default:
    // editor-supplied text wins over the empty text and over the current date and time.
    for (const char* name : {"token", "clipboard", "classname", "membername"})
        context.Values.try_emplace(name);
    // Other languages get only the four common names, and no date or time.
    if (!context.Pascal) return;
    for (const char* name : {"modulename", "location", "visibility", "parameters", "typename"})
        context.Values.try_emplace(name);
    // Date and time are local, formatted year-month-day and hours:minutes:seconds.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    context.Values.try_emplace("date", buf);
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    context.Values.try_emplace("time", buf);
    // Control macros: they mark what the editor does afterwards and expand to nothing.
    context.Values.try_emplace("_select_entity_");
    context.Values.try_emplace("_parameter_list_");
}

std::vector<std::string>
TSurroundWithHandler::Apply(const TEmbraceSnippet& snippet,
                            const TSurroundTemplateContext& context) const {
    TMacroExpander expander;
    // Tags that name no context value stay in the output as written.
    expander.SetIgnoreUndefined(true);
    for (const auto& [name, value] : context.Values) expander.SetValue(name, value);
    // The lambda returns a copy: Expand clears and refills the expander's own output on each call,
    // so the prefix would otherwise be lost when the postfix is expanded. Empty text gives no
    // lines at all.
    auto expand = [&](const std::string& text) {
        if (text.empty()) return std::vector<std::string>{};
        return expander.Expand(SplitLines(text));
    };
    std::vector<std::string> prefix = expand(snippet.Prefix);
    std::vector<std::string> postfix = expand(snippet.Postfix);
    const std::vector<std::string>& selection = context.SelectedLines;

    // The multi-line style always takes the block layout, even for a single line.
    bool singleLine =
        snippet.Style == stsSingleLine || (snippet.Style == stsDefault && selection.size() <= 1);
    if (singleLine) {
        // The prefix joins the selection's first line and the postfix its last one; the lines
        // between stay as they are.
        std::vector<std::string> out = selection.empty() ? std::vector<std::string>{""} : selection;
        // A prefix of several lines is joined with line breaks into the first entry, so the result
        // keeps the selection's line count; prefix "(" and postfix ")" on "x" give "(x)", and an
        // empty selection gives "()".
        out.front().insert(0, JoinLines(prefix));
        out.back() += JoinLines(postfix);
        return out;
    }

    // The prefix and postfix take the indentation of the selection's least indented line; the
    // selection moves in by the snippet's indent levels.
    size_t base = std::string::npos;
    // base is the smallest count of leading blanks and tabs among non-blank lines: "    a" and "
    // b" give 2, and a selection of only blank lines gives 0.
    for (const auto& l : selection)
        if (!TrimView(l).empty()) base = std::min(base, l.find_first_not_of(" \t"));
    if (base == std::string::npos) base = 0;
    // outer copies those leading characters from the first line, tabs included, and is cut short
    // when that line is shorter.
    std::string outer = selection.empty()
                            ? ""
                            : selection.front().substr(0, std::min(base, selection.front().size()));
    // A negative indent counts as 0; indent 1 with BlockIndention 2 gives two spaces, so "  b"
    // becomes "    b" while the prefix and postfix lines start after two columns.
    std::string inner(static_cast<size_t>(std::max(snippet.Indent, 0) * context.BlockIndention),
                      ' ');
    std::vector<std::string> out;
    // Empty prefix and postfix lines get no indentation, and blank selection lines are kept
    // exactly as they are.
    for (const auto& l : prefix) out.push_back(l.empty() ? l : outer + l);
    for (const auto& l : selection) out.push_back(TrimView(l).empty() ? l : inner + l);
    for (const auto& l : postfix) out.push_back(l.empty() ? l : outer + l);
    return out;
}

} // namespace wf
