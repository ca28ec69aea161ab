/*
 * Converts between XML text and a small in-memory tree of elements that own their children, with
 * the document as the root element plus declaration fields and a document type. Saving walks the
 * tree through WriteElement into a TXMLWriter, which escapes text and fits it to the declared
 * encoding. Loading lets pugixml parse the text and copies its nodes into elements through
 * ReadElement; the new tree is built aside and moved in only after the whole parse and the
 * document-type check succeed, so a failed load changes nothing.
 */
#include "settings/xml_document.h"

#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "common/utf8.h"

#include <pugixml.hpp>

namespace wf {

TXMLElement::TXMLElement(std::string name) : name_(std::move(name)) {}

// Names are matched exactly, with case. A name already present gets its value replaced in its
// original position, so setting "b", then "a", then "b" again still writes b before a.
void TXMLElement::SetAttribute(const std::string& name, std::string value) {
    for (auto& [n, v] : attrs_)
        if (n == name) {
            v = std::move(value);
            return;
        }
    attrs_.emplace_back(name, std::move(value));
}

// Answers a copy of the value of the first exact match, or no value, which lets callers tell a
// missing attribute from an empty one.
std::optional<std::string> TXMLElement::Attribute(const std::string& name) const {
    for (const auto& [n, v] : attrs_)
        if (n == name) return v;
    return std::nullopt;
}

std::string TXMLElement::AttributeOr(const std::string& name,
                                     const std::string& defaultValue) const {
    return Attribute(name).value_or(defaultValue);
}

TXMLElement& TXMLElement::AddChild(std::string name) {
    // Children are held through unique_ptr, so the reference answered stays valid while later
    // children are added.
    children_.push_back(std::make_unique<TXMLElement>(std::move(name)));
    return *children_.back();
}

// Exact, case-sensitive match; later children of the same name are never found here.
TXMLElement* TXMLElement::FindChild(const std::string& name) const {
    for (const auto& c : children_)
        if (c->Name() == name) return c.get();
    return nullptr;
}

TXMLDocument::TXMLDocument(std::string rootName) : TXMLElement(std::move(rootName)) {}

std::string TXMLDocument::DocTypeName() const {
    // Takes the first word of the trimmed declaration, ending at whitespace or an internal subset:
    // "  QorHistory [ <!ENTITY x 'y'> ]" gives "QorHistory". With no such character the whole
    // trimmed text is answered.
    std::string_view d = TrimView(docType_);
    size_t end = d.find_first_of(" \t\r\n[");
    return std::string(d.substr(0, end));
}

namespace {

// Writes text in the document's encoding.
class TXMLWriter {
public:
    // Only the ASCII and single-byte Latin names are recognized, compared ignoring case; any other
    // or empty encoding keeps the full Unicode range and UTF-8 output.
    explicit TXMLWriter(const std::string& encoding) {
        if (SameText(encoding, "US-ASCII") || SameText(encoding, "ASCII"))
            maxCode_ = 0x7F;
        else if (SameText(encoding, "ISO-8859-1") || SameText(encoding, "windows-1252") ||
                 SameText(encoding, "latin1"))
            maxCode_ = 0xFF;
    }

    void Raw(std::string_view s) { out_ += s; }

    // Escaped text for attributes and plain character data.
    void Escaped(std::string_view s, bool attribute) {
        for (size_t i = 0; i < s.size();) {
            int len = 1;
            // Decode reports in `len` how many bytes the code point took, so the loop advances by
            // whole characters.
            char32_t cp = utf8::Decode(s, i, len);
            switch (cp) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            // A quote only ends an attribute value, so plain character data keeps it as written.
            case '"': out_ += attribute ? "&quot;" : "\""; break;
            case '\t':
            case '\r':
            case '\n':
                // In an attribute a parser would turn tab and line breaks into spaces, so they are
                // written as character references to survive a round trip; in character data they
                // are kept.
                if (attribute)
                    out_ += Format("&#x%x;", unsigned(cp));
                else
                    Char(cp);
                break;
            default:
                // Other control characters, and characters the encoding cannot hold, become hex
                // references: with US-ASCII, "é" (U+00E9) is written "&#xe9;".
                if (cp < 0x20 || cp > maxCode_)
                    out_ += Format("&#x%x;", unsigned(cp));
                else
                    Char(cp);
            }
            i += static_cast<size_t>(len);
        }
    }

    // A CDATA section; "]]>" and characters outside the encoding close and reopen it.
    void CData(std::string_view s) {
        out_ += "<![CDATA[";
        for (size_t i = 0; i < s.size();) {
            // "]]>" would end the section early, so it is split across two sections: the text
            // "a]]>b" is written "a]]]]><![CDATA[>b" inside the outer markers.
            if (s.substr(i, 3) == "]]>") {
                out_ += "]]]]><![CDATA[>";
                i += 3;
                continue;
            }
            int len = 1;
            char32_t cp = utf8::Decode(s, i, len);
            // A reference cannot stand inside CDATA, so the section is closed, the reference
            // written, and a new section opened; tab, CR and LF stay literal.
            if (cp > maxCode_ || (cp < 0x20 && cp != '\t' && cp != '\r' && cp != '\n'))
                out_ += Format("]]>&#x%x;<![CDATA[", unsigned(cp));
            else
                Char(cp);
            i += static_cast<size_t>(len);
        }
        out_ += "]]>";
    }

    std::string Take() { return std::move(out_); }

private:
    void Char(char32_t cp) {
        // With a single-byte encoding every code point reaching here is at most maxCode_, so it
        // fits one byte of that value; otherwise it is encoded as UTF-8.
        if (maxCode_ == 0xFF || maxCode_ == 0x7F)
            out_ += static_cast<char>(cp);
        else
            utf8::Append(out_, cp);
    }
    std::string out_;
    char32_t maxCode_ = 0x10FFFF;
};

// Text holding markup characters or line breaks goes into CDATA instead of being escaped, so it
// stays readable and keeps its line breaks literally.
bool NeedsCData(std::string_view text) {
    return text.find_first_of("<>&\r\n") != std::string_view::npos;
}

void WriteElement(TXMLWriter& w, const TXMLElement& e, int depth) {
    // Two spaces per level; lines end with CR LF.
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    w.Raw(indent);
    w.Raw("<");
    // Element and attribute names are written as they are, without escaping.
    w.Raw(e.Name());
    for (const auto& [name, value] : e.Attributes()) {
        w.Raw(" ");
        w.Raw(name);
        w.Raw("=\"");
        w.Escaped(value, true);
        w.Raw("\"");
    }
    // An element with neither children nor text is written self-closed, as <name/>.
    if (e.ChildCount() == 0 && e.Text().empty()) {
        w.Raw("/>\r\n");
        return;
    }
    w.Raw(">");
    // Text comes right after the opening tag and before any children, so text that was interleaved
    // with children is written as one run in front of them.
    if (!e.Text().empty()) {
        if (NeedsCData(e.Text()))
            w.CData(e.Text());
        else
            w.Escaped(e.Text(), false);
    }
    if (e.ChildCount() > 0) {
        w.Raw("\r\n");
        for (int i = 0; i < e.ChildCount(); ++i) WriteElement(w, e.Child(i), depth + 1);
        // The closing tag of an element with children goes on its own line at the element's
        // indent.
        w.Raw(indent);
    }
    w.Raw("</");
    w.Raw(e.Name());
    w.Raw(">\r\n");
}

void ReadElement(const pugi::xml_node& node, TXMLElement& e) {
    e.SetName(node.name());
    // Attributes arrive in document order; a repeated name would keep the first position and the
    // last value.
    for (const pugi::xml_attribute& a : node.attributes()) e.SetAttribute(a.name(), a.value());
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
        case pugi::node_pcdata:
        // Text and CDATA children are joined in order; comments, processing instructions and other
        // node kinds are dropped.
        case pugi::node_cdata: text += child.value(); break;
        // Child elements recurse, so the depth of the tree is bounded only by the stack.
        case pugi::node_element: ReadElement(child, e.AddChild(child.name())); break;
        default: break;
        }
    }
    e.SetText(std::move(text));
}

} // namespace

std::string TXMLDocument::SaveToString() const {
    TXMLWriter w(encoding_);
    // An empty version is written as "1.0", while empty encoding and standalone leave their
    // attributes out.
    w.Raw(Format("<?xml version=\"%s\"%s%s?>\r\n", version_.empty() ? "1.0" : version_,
                 encoding_.empty() ? "" : Format(" encoding=\"%s\"", encoding_),
                 standalone_.empty() ? "" : Format(" standalone=\"%s\"", standalone_)));
    // The stored document type is written verbatim between "<!DOCTYPE " and ">".
    if (!docType_.empty()) w.Raw("<!DOCTYPE " + docType_ + ">\r\n");
    WriteElement(w, *this, 0);
    return w.Take();
}

bool TXMLDocument::SaveToFile(const std::string& fileName, std::string& error) const {
    return WriteFileAtomic(fileName, SaveToString(), error, {.RemoveLeftovers = true});
}

bool TXMLDocument::LoadFromString(const std::string& text, std::string& error,
                                  const std::string& expectedDocType) {
    pugi::xml_document doc;
    // Line breaks are kept as written: the system's texts join lines with CR LF.
    unsigned options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_declaration |
                       pugi::parse_doctype | pugi::parse_pi | pugi::parse_comments;
    pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (!result) {
        // The offset is in bytes into `text`, as pugixml reports it.
        error = Format("not a well-formed XML document (%s at offset %d)", result.description(),
                       int(result.offset));
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "the XML document has no root element";
        return false;
    }
    // Without a declaration the encoding loads as empty, which is read as UTF-8, while a freshly
    // constructed document starts with "UTF-8".
    std::string docType, version = "1.0", encoding, standalone;
    for (const pugi::xml_node& n : doc.children()) {
        if (n.type() == pugi::node_doctype) docType = n.value();
        if (n.type() == pugi::node_declaration) {
            version = n.attribute("version").as_string("1.0");
            encoding = n.attribute("encoding").as_string();
            standalone = n.attribute("standalone").as_string();
        }
    }
    // A scratch document is used only to take the name from the raw document type.
    TXMLDocument parsed;
    parsed.docType_ = docType;
    // An empty `expectedDocType` skips the check; otherwise the declared name must match ignoring
    // case, so "qorhistory" passes for "QorHistory".
    if (!expectedDocType.empty() && !SameText(parsed.DocTypeName(), expectedDocType)) {
        error = Format("the document type is \"%s\", expected \"%s\"", parsed.DocTypeName(),
                       expectedDocType);
        return false;
    }
    // Build the new content aside so a failed load leaves this document as it was.
    TXMLDocument fresh(root.name());
    // ReadElement fills the fresh root's name, attributes, text and children from the parsed root.
    ReadElement(root, fresh);
    *static_cast<TXMLElement*>(this) = std::move(static_cast<TXMLElement&>(fresh));
    // The move above replaces only the element part: name, attributes, text and children. The
    // declaration fields are copied one by one after it.
    version_ = version;
    encoding_ = encoding;
    standalone_ = standalone;
    docType_ = docType;
    return true;
}

bool TXMLDocument::LoadFromFile(const std::string& fileName, std::string& error,
                                const std::string& expectedDocType) {
    std::string bytes;
    // On failure the reason from ReadFileBytes is wrapped with the file name.
    if (!ReadFileBytes(fileName, bytes, error)) {
        error = Format("cannot read %s: %s", fileName, error);
        return false;
    }
    if (!LoadFromString(bytes, error, expectedDocType)) {
        // Parse and document-type messages are prefixed with the file name.
        error = Format("%s: %s", fileName, error);
        return false;
    }
    return true;
}

} // namespace wf
