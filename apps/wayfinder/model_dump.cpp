#include "model_dump.h"

#include "common/format.h"
#include "engine/model/proc_items.h"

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

std::string Position(const TCodeItem& item) {
    if (item.LineNr() < 0) return "(no position)";
    return Format("%d:%d..%d:%d", item.LineNr() + 1, item.ItemStartPos(), item.EndLine() + 1,
                  item.EndPos());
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

void DumpItem(const TCodeItem& item, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    std::string decl = item.GetDeclaration();
    for (char& c : decl)
        if (c == '\r' || c == '\n') c = ' ';
    out += KindText(item.Kind());
    out += ' ';
    out += decl;
    if (item.Visibility() != scDefault) {
        out += "  [";
        out += VisibilityText(item.Visibility());
        out += ']';
    }
    out += "  @";
    out += Position(item);
    out += LinkText(item);
    out += '\n';
    item.ForEachChild([&](const TCodeItem* c) { DumpItem(*c, depth + 1, out); });
}

nlohmann::ordered_json ItemJson(const TCodeItem& item) {
    nlohmann::ordered_json j;
    j["kind"] = KindText(item.Kind());
    j["name"] = item.Name();
    j["visibility"] = std::string(VisibilityText(item.Visibility()));
    j["declaration"] = item.GetDeclaration();
    j["line"] = item.LineNr() < 0 ? -1 : item.LineNr() + 1;
    j["col"] = item.ItemStartPos();
    j["endLine"] = item.LineNr() < 0 ? -1 : item.EndLine() + 1;
    j["endCol"] = item.EndPos();
    if (InKinds(kRoutineKinds, item.Kind())) {
        const auto& proc = static_cast<const TProcItem&>(item);
        auto link = [](const TProcItem* p) -> nlohmann::ordered_json {
            if (!p) return nullptr;
            return {{"name", p->QualifiedName()},
                    {"line", p->LineNr() < 0 ? -1 : p->LineNr() + 1},
                    {"col", p->ItemStartPos()}};
        };
        j["implementation"] = link(proc.ImplItem());
        j["declarationItem"] = link(proc.DeclItem());
    }
    TPropertyList props;
    item.WriteProperties(props);
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (auto& [name, value] : props) p[name] = value;
    j["properties"] = std::move(p);
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    item.ForEachChild([&](const TCodeItem* c) { children.push_back(ItemJson(*c)); });
    j["children"] = std::move(children);
    return j;
}

} // namespace

std::string DumpModelText(const TModuleItem& module, const TMessagesItem& messages) {
    std::string out;
    DumpItem(module, 0, out);
    if (messages.MsgCount() > 0) {
        out += "messages:\n";
        for (const auto& m : messages.MessageList())
            out += Format("  %s: %s\n", SeverityText(m.Severity), m.Text);
    }
    return out;
}

nlohmann::ordered_json DumpModelJson(const TModuleItem& module, const TMessagesItem& messages) {
    nlohmann::ordered_json j;
    j["module"] = ItemJson(module);
    nlohmann::ordered_json msgs = nlohmann::ordered_json::array();
    for (const auto& m : messages.MessageList())
        msgs.push_back({{"text", m.Text},
                        {"line", m.Line},
                        {"col", m.Col},
                        {"severity", SeverityText(m.Severity)}});
    j["messages"] = std::move(msgs);
    return j;
}

} // namespace wf::cli
