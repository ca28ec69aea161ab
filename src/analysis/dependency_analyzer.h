#pragma once
// Finds every unit a project uses, directly or indirectly, by reading only the uses clauses the
// compiler would see, resolves each unit name to a file along the project's search path, and
// builds the dependency graph that the cycle finders, reports and matrix work on.
#include "analysis/dependency_module.h"
#include "analysis/file_lookup.h"
#include "analysis/project_context.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wf {

class TPascalPreprocessor;
struct LoadResult;

enum TAnalyzerState : uint8_t { asIdle = 0, asAnalyzing = 1, asFindingCycles = 2 };

struct CaseInsensitiveNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class TUnitDependencyAnalyzer {
public:
    using TProgressEvent = std::function<void(TUnitDependencyAnalyzer&)>;
    using TFinishedEvent = std::function<void(TUnitDependencyAnalyzer&)>;

    TUnitDependencyAnalyzer();
    explicit TUnitDependencyAnalyzer(std::unique_ptr<IPathExpander> expander);
    ~TUnitDependencyAnalyzer();

    // The user's project; each analysis works on a copy with the search path resolved.
    TProjectContext& Project() { return project_; }
    const TProjectContext& WorkingProject() const { return working_; }

    // Reads the project from its root file. Does nothing while busy.
    void Analyze();
    // Stops reading after the current file.
    void Abort() { abort_ = true; }
    // Resets the project to its defaults and forgets the units.
    void Clear();
    // Marks every unit that lies in some cycle (mark 2); done at most once per analysis.
    void FindCycles();
    bool CyclesComputed() const { return cyclesComputed_; }
    void MarkAllUnits(uint8_t mark, bool set);

    size_t UnitCount() const { return units_.Count(); }
    TDependencyModule& Units(size_t i) const { return units_[i]; }
    const TUnitDependencyList& UnitList() const { return units_; }
    TDependencyModule* FindUnit(std::string_view name) const { return units_.Find(name); }
    TDependencyModule* RootModule() const { return root_; }

    // Units naming `name` in their interface uses, and in their implementation uses, in list order.
    void UsersOf(std::string_view name, std::vector<TDependencyModule*>& interfaceUsers,
                 std::vector<TDependencyModule*>& implementationUsers) const;

    // Search path entries that name no folder; not errors of any unit.
    const std::vector<std::string>& SearchPathErrors() const { return searchPathErrors_; }
    // Units whose conditional compilation broke, so that their uses may be wrong.
    int ConditionErrorCount() const;

    TAnalyzerState State() const { return state_; }
    int NotFoundCount() const { return notFound_; }
    int ErrorCount() const { return withErrors_; }
    // Units read so far, or the position of the cycle search while finding cycles.
    int ProgressCount() const { return progress_; }
    int ProgressTotal() const { return progressTotal_; }

    // "Units: %d - Not found: %d - Errors: %d", or "No root source file defined".
    std::string StatusText() const;

    TProgressEvent OnProgress;
    TFinishedEvent OnFinished;

    // Runs `read(i)` for every i below `count`, possibly on several threads, and `take(i)` on
    // the calling thread for i = 0, 1, 2... once read(i) is done. Units are read with it one
    // wave of the queue at a time, so the result is the same whatever it does. The default runs
    // one after the other; a program that may start threads installs a parallel one.
    // The search folders are listed with it too.
    TOrderedRunner RunOrdered;

    // Extensions tried for a unit name, in order. Delphi units are ".pas"; Free Pascal code bases
    // also use ".pp".
    std::vector<std::string> UnitExtensions = {".pas", ".pp"};

    // The full name of an existing file (a name with extension): the project folder first, then
    // each search folder. Empty when there is none.
    std::string FindFile(const std::string& fileName);
    // The file of a unit: its name, then each namespace prefix in order. `prefix` gets the prefix
    // that found it (empty for none).
    std::string FindUnitFile(const std::string& unitName, std::string& prefix);

private:
    // Forgets the units, the queue and the counts of the last analysis.
    void ResetResults();
    TDependencyModule* AddModule(std::string name, std::string fileName);
    struct TReading;
    // Reads a unit's uses clauses; touches nothing shared but the file lookup (safe on any
    // thread) and the include cache, so that several units can be read at once.
    void ReadModule(const TDependencyModule& module, TReading& reading);
    bool ReadClause(TPascalPreprocessor& pp, TReading& reading, bool implementation);
    // Adds what was read to the module and its dependencies to the queue, in the order read.
    void TakeReading(TDependencyModule& module, TReading& reading);
    std::string AddDependency(const std::string& unitName, const std::string& inFile);
    // Finds and reads an include file; `error` tells why not.
    bool ResolveInclude(const std::string& name, std::string& fileName, std::string& text,
                        const std::string& includingFile, std::string& error);
    void LinkUnits();
    void Notify();

    TProjectContext project_;
    TProjectContext working_;
    std::unique_ptr<IPathExpander> expander_;
    TUnitDependencyList units_;
    std::deque<TDependencyModule*> queue_;
    std::vector<std::string> searchPathErrors_;
    TDependencyModule* root_ = nullptr;
    TDependencyModule* current_ = nullptr; // module being read
    std::map<std::string, std::string, CaseInsensitiveNameLess> prefixedNames_;
    TFileLookup files_;
    // Include files by their name on disk, read once: many units include the same ones. The
    // lock guards the map only; a file is read under its entry's flag, outside it.
    struct TIncludeFile;
    std::mutex includesLock_;
    std::unordered_map<std::string, std::shared_ptr<TIncludeFile>> includes_;
    std::string projectFolderOnDisk_; // the project folder in its spelling on disk
    TAnalyzerState state_ = asIdle;
    std::atomic<bool> abort_ = false;
    bool cyclesComputed_ = false;
    bool analyzed_ = false;
    int notFound_ = 0;
    int withErrors_ = 0;
    int progress_ = 0;
    int progressTotal_ = 0;
};

} // namespace wf
