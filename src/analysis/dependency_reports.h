#pragma once
// The analyzer's reports: the uses list, the cycles list and the export in the LDP import format.
// Each produces lines, written to a file as they come or kept in a list.
#include "analysis/dependency_analyzer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class TDependencyReport {
public:
    virtual ~TDependencyReport() = default;
    using TLineSink = std::function<void(std::string_view line)>;

    // Writes the lines to the file as they are produced (Lines stays as it was); false with
    // `error` when writing fails.
    bool Generate(TUnitDependencyAnalyzer& analyzer, const std::string& fileName,
                  std::string& error);
    // Fills Lines only.
    void Fill(TUnitDependencyAnalyzer& analyzer);
    std::string Text() const;

    std::vector<std::string> Lines;

protected:
    // Hands every line of the report to `sink`, in order.
    virtual void Produce(TUnitDependencyAnalyzer& analyzer, const TLineSink& sink) = 0;
};

// The file names of all found units, then the names of the units without file; each part
// sorted without duplicates.
class TUsesReport : public TDependencyReport {
protected:
    void Produce(TUnitDependencyAnalyzer& analyzer, const TLineSink& sink) override;
};

// "Cycles for %s (%d)", the cycle texts and an empty line, for each found unit in a cycle. The
// report can be far larger than the project (a path per cycle through each unit); only one unit's
// part is held at a time.
class TCyclesReport : public TDependencyReport {
protected:
    void Produce(TUnitDependencyAnalyzer& analyzer, const TLineSink& sink) override;
};

// An XML document with root "ldi": one "element" per found unit with "uses" children.
class TLDPReport : public TDependencyReport {
public:
    static constexpr const char* kSystem = "Wayfinder unit dependency analyzer";

protected:
    void Produce(TUnitDependencyAnalyzer& analyzer, const TLineSink& sink) override;
};

} // namespace wf
