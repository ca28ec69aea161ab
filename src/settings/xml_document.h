#pragma once
// The small XML model of the data files: elements with a name, attributes, text and children;
// the document is the root element plus its declaration and document type. Readers check the
// document type before they trust a file.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wf {

class TXMLElement {
public:
    explicit TXMLElement(std::string name = {});
    virtual ~TXMLElement() = default;
    TXMLElement(const TXMLElement&) = delete;
    TXMLElement& operator=(const TXMLElement&) = delete;
    TXMLElement(TXMLElement&&) = default;
    TXMLElement& operator=(TXMLElement&&) = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Character data of the element (its text children, joined).
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // Attributes keep the order in which they were first set.
    void SetAttribute(const std::string& name, std::string value);
    std::optional<std::string> Attribute(const std::string& name) const;
    std::string AttributeOr(const std::string& name, const std::string& defaultValue) const;
    const std::vector<std::pair<std::string, std::string>>& Attributes() const { return attrs_; }

    TXMLElement& AddChild(std::string name);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    TXMLElement& Child(int index) const { return *children_.at(index); }
    // The first child of that name, or null.
    TXMLElement* FindChild(const std::string& name) const;

private:
    std::string name_, text_;
    std::vector<std::pair<std::string, std::string>> attrs_;
    std::vector<std::unique_ptr<TXMLElement>> children_;
};

class TXMLDocument : public TXMLElement {
public:
    explicit TXMLDocument(std::string rootName = {});

    std::string Version() const { return version_; }
    void SetVersion(std::string v) { version_ = std::move(v); }
    // Empty: no encoding written, and the text is UTF-8.
    std::string Encoding() const { return encoding_; }
    void SetEncoding(std::string e) { encoding_ = std::move(e); }
    std::string Standalone() const { return standalone_; }
    void SetStandalone(std::string s) { standalone_ = std::move(s); }
    // What stands between "<!DOCTYPE " and ">", e.g. "QorHistory"; empty for none.
    std::string DocType() const { return docType_; }
    void SetDocType(std::string d) { docType_ = std::move(d); }
    // The name the document type declares (its first word).
    std::string DocTypeName() const;

    // The document in its written form. Characters the encoding cannot hold become "&#x..;";
    // with a single-byte encoding ("ISO-8859-1", "US-ASCII", "windows-1252") the result holds
    // bytes of that encoding.
    std::string SaveToString() const;
    bool SaveToFile(const std::string& fileName, std::string& error) const;

    // Replaces this document's content. Answers false with a message for text that is not a
    // well-formed document or whose document type is not `expectedDocType` (when given).
    bool LoadFromString(const std::string& text, std::string& error,
                        const std::string& expectedDocType = {});
    bool LoadFromFile(const std::string& fileName, std::string& error,
                      const std::string& expectedDocType = {});

private:
    std::string version_ = "1.0", encoding_ = "UTF-8", standalone_, docType_;
};

} // namespace wf
