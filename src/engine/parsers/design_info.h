#pragma once
// Design information of modules that link a form file ({$R *.dfm} / {$R *.nfm}).
#include "engine/model/module_item.h"
#include "engine/model/source_region.h"

#include <string>
#include <string_view>

namespace wf {

// Records where the form is linked; extractors fill in what they read from the form.
class TDFMModuleDesignInfo : public TModuleDesignInfo {
public:
    TDFMModuleDesignInfo(int32_t directiveLine, std::string formExtension)
        : directiveLine_(directiveLine), formExtension_(std::move(formExtension)) {}
    std::string_view KindName() const override { return "form"; }
    // 0-based line of the {$R *.dfm} directive.
    int32_t DirectiveLine() const { return directiveLine_; }
    // "dfm" or "nfm", lower case.
    const std::string& FormExtension() const { return formExtension_; }

    // True when a directive text (between the delimiters) links a form file: it ends with
    // " *.dfm" or " *.nfm" in any case. `ext` receives the extension.
    static bool IsFormDirective(std::string_view directiveText, std::string& ext);

private:
    int32_t directiveLine_;
    std::string formExtension_;
};

// Reads the design information of a module's form; one class per language.
class TDesignInfoExtractorBase {
public:
    virtual ~TDesignInfoExtractorBase() = default;
    // Fills the module's design information from the form text; false when nothing was read.
    virtual bool Extract(TModuleItem& module, std::string_view formText) { return false; }
};

} // namespace wf
