#pragma once
// The analyzer's reports: the uses list, the cycles list and the export in the LDP import format.
// Each fills a list of lines and writes it to a file.
#include "analysis/dependency_analyzer.h"

#include <string>
#include <vector>

namespace wf {

class TDependencyReport {
public:
    virtual ~TDependencyReport() = default;
    // Fills Lines and writes them to the file; false with `error` when writing fails.
    bool Generate(TUnitDependencyAnalyzer& analyzer, const std::string& fileName,
                  std::string& error);
    // Fills Lines only.
    virtual void Fill(TUnitDependencyAnalyzer& analyzer) = 0;
    std::string Text() const;

    std::vector<std::string> Lines;
};

// The file names of all found units, then the names of the units without file; each part
// sorted without duplicates.
class TUsesReport : public TDependencyReport {
public:
    void Fill(TUnitDependencyAnalyzer& analyzer) override;
};

// "Cycles for %s (%d)", the cycle texts and an empty line, for each found unit in a cycle.
class TCyclesReport : public TDependencyReport {
public:
    void Fill(TUnitDependencyAnalyzer& analyzer) override;
};

// An XML document with root "ldi": one "element" per found unit with "uses" children.
class TLDPReport : public TDependencyReport {
public:
    void Fill(TUnitDependencyAnalyzer& analyzer) override;
    static constexpr const char* kSystem = "Wayfinder unit dependency analyzer";
};

} // namespace wf
