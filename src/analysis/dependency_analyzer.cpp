/*
 * Builds a project's unit dependency graph. Starting from the root file, it finds each unit's
 * source, reads its uses (or contains) clauses through the preprocessor, and queues every unit it
 * has not yet seen. Units are read wave by wave: reads may run at once, each into its own
 * TReading, while taking the readings, which changes shared state, happens in queue order. Once
 * the queue drains, LinkUnits turns the name lists into pointers, which FindCycles walks. state_
 * keeps Analyze, Clear and FindCycles from starting while another of them runs.
 */
#include "analysis/dependency_analyzer.h"

#include "analysis/cycle_finders.h"
#include "analysis/preprocessor.h"
#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"

namespace wf {

// What reading a unit found, in the order found: its own errors and the units its clauses name.
struct TUnitDependencyAnalyzer::TReading {
    struct TEvent {
        // An error (with a place when `HasPlace`), or a unit of a uses clause.
        bool IsError = false;
        bool HasPlace = false;
        // Set for preprocessor errors; each one adds to the module's ConditionErrors.
        bool ConditionError = false;
        // True when the unit came from the implementation uses clause.
        bool Implementation = false;
        std::string Text; // the error, or the unit name
        // The quoted file of an "in" part; empty when the unit was named alone.
        std::string InFile;
        TDependencyModule::TErrorPlace Place;
    };
    bool Unreadable = false;
    std::vector<TEvent> Events;

    void AddError(std::string text) {
        TEvent& e = Events.emplace_back();
        e.IsError = true;
        e.Text = std::move(text);
    }
};

// An include file shared by concurrent readers: the once_flag lets the first reader load it while
// the others wait for that result.
struct TUnitDependencyAnalyzer::TIncludeFile {
    std::once_flag Read;
    LoadResult Loaded;
};

bool CaseInsensitiveNameLess::operator()(const std::string& a, const std::string& b) const {
    return CompareText(a, b) < 0;
}

TUnitDependencyAnalyzer::TUnitDependencyAnalyzer()
    : TUnitDependencyAnalyzer(std::make_unique<TEnvironmentPathExpander>()) {}

TUnitDependencyAnalyzer::TUnitDependencyAnalyzer(std::unique_ptr<IPathExpander> expander)
    : expander_(std::move(expander)) {}

TUnitDependencyAnalyzer::~TUnitDependencyAnalyzer() = default;

void TUnitDependencyAnalyzer::Notify() {
    if (OnProgress) OnProgress(*this);
}

// Example: "Units: 12 - Not found: 2 - Errors: 1".
std::string TUnitDependencyAnalyzer::StatusText() const {
    if (project_.RootFile().empty()) return "No root source file defined";
    return Format("Units: %d - Not found: %d - Errors: %d", static_cast<int>(units_.Count()),
                  notFound_, withErrors_);
}

// Counts units, not errors: a unit with several condition errors adds one.
int TUnitDependencyAnalyzer::ConditionErrorCount() const {
    int count = 0;
    for (const auto& m : units_)
        if (m->ConditionErrors > 0) ++count;
    return count;
}

void TUnitDependencyAnalyzer::Clear() {
    // Ignored unless idle, so results are never cleared under a running analysis or cycle search.
    if (state_ != asIdle) return;
    project_.Clear();
    working_.Clear();
    ResetResults();
    analyzed_ = false;
}

// Project settings and the file cache are left alone; Analyze clears files_ itself.
void TUnitDependencyAnalyzer::ResetResults() {
    units_.Clear();
    queue_.clear();
    searchPathErrors_.clear();
    prefixedNames_.clear();
    root_ = current_ = nullptr;
    notFound_ = withErrors_ = progress_ = progressTotal_ = 0;
    cyclesComputed_ = false;
}

void TUnitDependencyAnalyzer::MarkAllUnits(uint8_t mark, bool set) {
    for (const auto& m : units_) {
        if (set)
            m->Marks |= mark;
        else
            m->Marks &= static_cast<uint8_t>(~mark);
    }
}

void TUnitDependencyAnalyzer::Analyze() {
    if (state_ != asIdle) return;
    ResetResults();
    files_.Clear();
    abort_ = false;
    state_ = asAnalyzing;
    Notify();

    // Works on a copy of the project settings, so the search path and prefixes resolved here leave
    // project_ unchanged.
    working_ = project_;
    std::vector<std::string> missingFolders;
    working_.ResolveSearchPath(*expander_, &missingFolders, &files_);
    files_.SetSearchFolders(working_.SearchFolders());
    files_.ListSearchFolders(RunOrdered);
    for (const auto& folder : missingFolders)
        searchPathErrors_.push_back(Format("Search path folder \"%s\" not found.", folder));
    // The project folder as spelled on disk, or empty. FindFile searches it before the search
    // folders for plain names.
    projectFolderOnDisk_ = working_.ProjectFolder().empty()
                               ? std::string()
                               : files_.FindFolder(MakeAbsolutePath(working_.ProjectFolder(), {}));

    if (!project_.RootFile().empty()) {
        const std::string rootPath = MakeAbsolutePath(project_.RootFile(), {});
        std::string rootFile = files_.FindFile(rootPath);
        // The root is added even when its file is missing, so it still appears, with an error;
        // AddModule queues it only when found.
        root_ = AddModule(WithoutExtension(FileNameOf(rootPath)), rootFile);
        if (rootFile.empty())
            root_->Errors.push_back(Format("Root file \"%s\" not found.", project_.RootFile()));

        // One wave of the queue at a time: its units are read (perhaps at once), and taken in
        // queue order, which appends the next wave as reading them one by one would.
        while (!queue_.empty() && !abort_) {
            // A snapshot of the queue. Units added while this wave is taken go into the emptied
            // queue and form the next wave.
            std::vector<TDependencyModule*> wave(queue_.begin(), queue_.end());
            queue_.clear();
            std::vector<TReading> readings(wave.size());
            auto read = [&](size_t i) {
                // Each read writes only its own slot of readings. Taking, which adds units and
                // changes counters, runs in queue order.
                if (!abort_) ReadModule(*wave[i], readings[i]);
            };
            auto take = [&](size_t i) {
                if (abort_) return;
                TakeReading(*wave[i], readings[i]);
                readings[i] = TReading{};
                ++progress_;
            };
            RunInOrder(RunOrdered, wave.size(), read, take);
        }
        // An abort can leave units queued; they are dropped here unread. The include cache lasts
        // for one analysis only.
        queue_.clear();
        includes_.clear();
    }
    // Linking runs even after an abort, so the units read so far are connected.
    LinkUnits();
    for (const auto& m : units_)
        if (!m->Errors.empty()) ++withErrors_;
    analyzed_ = true;
    Notify();
    // Back to idle before OnFinished is called, so the callback may start FindCycles.
    state_ = asIdle;
    if (OnFinished) OnFinished(*this);
}

TDependencyModule* TUnitDependencyAnalyzer::AddModule(std::string name, std::string fileName) {
    TDependencyModule* module = units_.Add(std::move(name), std::move(fileName));
    // Only units with a file are queued; missing ones count as not found and are never read.
    if (module->Found())
        queue_.push_back(module);
    else
        ++notFound_;
    progressTotal_ = static_cast<int>(units_.Count());
    if (units_.Count() % 4 == 0) Notify();
    return module;
}

void TUnitDependencyAnalyzer::LinkUnits() {
    for (const auto& m : units_) {
        m->InterfaceUnits.clear();
        m->ImplementationUnits.clear();
        // Names with no module in units_ are skipped, so a pointer list can be shorter than its
        // name list.
        for (const auto& n : m->InterfaceUses)
            if (auto* u = units_.Find(n)) m->InterfaceUnits.push_back(u);
        for (const auto& n : m->ImplementationUses)
            if (auto* u = units_.Find(n)) m->ImplementationUnits.push_back(u);
    }
}

std::string TUnitDependencyAnalyzer::FindFile(const std::string& fileName) {
    const std::string name = ToNativeSeparators(fileName);
    // Names with a folder part are made absolute against the project folder, then each search
    // folder, in that order, and the first existing file wins.
    if (name.find('/') == std::string::npos) {
        // The common case: a plain name looked up in folders whose spelling is known.
        const std::string lower = LowerCase(name);
        if (!projectFolderOnDisk_.empty())
            if (auto f = files_.FindInFolder(projectFolderOnDisk_, name, lower); !f.empty())
                return f;
        return files_.FindInSearchFolders(name, lower);
    }
    if (!working_.ProjectFolder().empty()) {
        std::string f = files_.FindFile(MakeAbsolutePath(name, working_.ProjectFolder()));
        if (!f.empty()) return f;
    }
    for (const auto& folder : working_.SearchFolders()) {
        std::string f = files_.FindFile(MakeAbsolutePath(name, folder));
        if (!f.empty()) return f;
    }
    return {};
}

std::string TUnitDependencyAnalyzer::FindUnitFile(const std::string& unitName,
                                                  std::string& prefix) {
    prefix.clear();
    auto findWithExtensions = [&](const std::string& base) -> std::string {
        // For each base name, extensions are tried in UnitExtensions order and the first one found
        // wins.
        for (const auto& ext : UnitExtensions)
            if (auto f = FindFile(base + ext); !f.empty()) return f;
        return {};
    };
    if (auto f = findWithExtensions(unitName); !f.empty()) return f;
    // Before dcmpDelphi2005Win32, no prefix is tried.
    if (working_.Compiler().CompilerVersion() < dcmpDelphi2005Win32) return {};
    for (const auto& p : working_.ResolvedPrefixes()) {
        // Example: with the prefix "System.", a unit "Classes" can be found as "System.Classes",
        // and prefix becomes "System.".
        if (auto f = findWithExtensions(p + unitName); !f.empty()) {
            prefix = p;
            return f;
        }
    }
    return {};
}

void TUnitDependencyAnalyzer::ReadModule(const TDependencyModule& module, TReading& reading) {
    LoadResult loaded = LoadTextFile(module.FileName);
    // A file that cannot be loaded or decoded gives one error and no uses; the module is marked
    // unreadable when the reading is taken.
    if (!loaded.decoded) {
        reading.AddError(Format("Error reading file %s: \"%s\"", module.FileName, loaded.error));
        reading.Unreadable = true;
        return;
    }
    // A .dpk package lists its units after "contains"; every other file lists them after "uses".
    const bool package = SameText(ExtensionOf(module.FileName), ".dpk");
    const std::string_view keyword = package ? "CONTAINS" : "USES";

    TPascalPreprocessor pp(std::move(loaded.decoded->text), module.FileName);
    // Each file starts from the project's compiler state, so defines made in one unit do not leak
    // into another.
    pp.Context().Assign(working_.Compiler());
    pp.ReturnUnhandledDirectives = false;
    // Each error records the file, line and column where it happened, which may lie inside an
    // include file.
    pp.OnError = [&reading, &pp](const std::string& msg) {
        TReading::TEvent& e = reading.Events.emplace_back();
        e.IsError = e.HasPlace = e.ConditionError = true;
        e.Text = msg;
        e.Place = {pp.CurrentFileName(), pp.LineNr(), pp.Col()};
    };
    // A failed include lookup becomes an error of this unit; the preprocessor is told only whether
    // the file was found.
    pp.OnInclude = [this, &pp, &reading](const std::string& name, TIncludedFile& file) {
        std::string error;
        bool found = ResolveInclude(name, file.FileName, file.Text, pp.CurrentFileName(), error);
        if (!error.empty()) reading.AddError(std::move(error));
        return found;
    };

    bool inImplementation = false;
    bool afterImplementation = false; // the next identifier decides whether a clause follows
    while (!abort_ && pp.NextToken() != ttNone) {
        if (pp.TokenKind() != ttIdent) continue;
        const std::string_view token = pp.Token();
        // Only the first IMPLEMENTATION counts. After it, the next identifier must be the keyword,
        // or reading ends.
        if (!inImplementation && SameText(token, "IMPLEMENTATION")) {
            inImplementation = afterImplementation = true;
            continue;
        }
        if (SameText(token, keyword)) {
            // A clause that fails to parse ends reading, and so does the implementation clause.
            // After an interface clause, reading goes on until IMPLEMENTATION.
            if (!ReadClause(pp, reading, inImplementation) || inImplementation) return;
            continue;
        }
        // The implementation's uses clause can only come first: nothing after it adds a unit.
        if (afterImplementation) return;
    }
}

bool TUnitDependencyAnalyzer::ReadClause(TPascalPreprocessor& pp, TReading& reading,
                                         bool implementation) {
    for (;;) {
        std::string name;
        if (!pp.ReadQualifiedIdent(name)) return false;
        std::string inFile;
        // An "in" part must be a quoted string; its unquoted text becomes InFile.
        if (pp.TokenKind() == ttIdent && SameText(pp.Token(), "IN")) {
            if (pp.NextToken() != ttString) return false;
            if (!UnquotePascal(pp.Token(), inFile)) return false;
            pp.NextToken();
        }
        // An "as" part is accepted when an identifier follows, and otherwise ignored.
        if (pp.TokenKind() == ttIdent && SameText(pp.Token(), "AS")) {
            if (pp.NextToken() != ttIdent) return false;
            pp.NextToken();
        }
        // The unit is recorded before its separator is checked, so a clause that ends badly still
        // keeps its last name.
        TReading::TEvent& e = reading.Events.emplace_back();
        e.Implementation = implementation;
        e.Text = std::move(name);
        e.InFile = std::move(inFile);
        if (pp.TokenKind() != ttSymbol) return false;
        if (pp.Token() == ",") continue;
        // Any other symbol ends the clause as a failure, which stops reading the file.
        return pp.Token() == ";";
    }
}

void TUnitDependencyAnalyzer::TakeReading(TDependencyModule& module, TReading& reading) {
    module.Unreadable = module.Unreadable || reading.Unreadable;
    for (TReading::TEvent& e : reading.Events) {
        if (e.IsError) {
            // ErrorPlaces is keyed by the error's index in Errors, so the place is stored before
            // the push, while size() equals that index.
            if (e.HasPlace) module.ErrorPlaces[module.Errors.size()] = std::move(e.Place);
            module.Errors.push_back(std::move(e.Text));
            if (e.ConditionError) ++module.ConditionErrors;
            continue;
        }
        // current_ names the module whose uses AddDependency is adding.
        current_ = &module;
        TNameList& target = e.Implementation ? module.ImplementationUses : module.InterfaceUses;
        // The stored name is the module's own, which an alias or a prefix may have changed from
        // the name written in the clause.
        target.Add(AddDependency(e.Text, e.InFile));
    }
}

std::string TUnitDependencyAnalyzer::AddDependency(const std::string& unitName,
                                                   const std::string& inFile) {
    // An "in" file ties the unit to a path relative to the project folder; neither aliases nor
    // prefixes apply.
    if (!inFile.empty()) {
        const std::string path = MakeAbsolutePath(inFile, working_.ProjectFolder());
        std::string file = files_.FindFile(path);
        TDependencyModule* known = units_.Find(unitName);
        if (known) {
            // A unit already known under another file gets an error but keeps its first file.
            if (known->FileName != (file.empty() ? path : file))
                known->Errors.push_back(
                    Format("Attempt to redefine with unit \"%s in %s\" from project uses clause",
                           unitName, path));
            return known->Name;
        }
        TDependencyModule* added = AddModule(unitName, file);
        // A missing "in" file still adds the unit, counted as not found, with an error naming the
        // path.
        if (file.empty()) added->Errors.push_back(Format("Unit file \"%s\" not found.", path));
        return added->Name;
    }

    std::string name = working_.ResolveAlias(unitName);
    // Aliases apply first, then a prefix found earlier for that name, so each name is searched on
    // disk only once.
    if (auto it = prefixedNames_.find(name); it != prefixedNames_.end()) name = it->second;
    TDependencyModule* module = units_.Find(name);
    if (!module) {
        std::string prefix;
        std::string file = FindUnitFile(name, prefix);
        if (!prefix.empty()) {
            std::string prefixed = prefix + name;
            prefixedNames_[name] = prefixed;
            name = std::move(prefixed);
            // The prefixed name may already belong to a module added under that spelling.
            module = units_.Find(name);
        }
        // Added even without a file, so units that are not found are still listed and counted.
        if (!module) module = AddModule(name, std::move(file));
    }
    return module->Name;
}

bool TUnitDependencyAnalyzer::ResolveInclude(const std::string& name, std::string& fileName,
                                             std::string& text, const std::string& includingFile,
                                             std::string& error) {
    std::string wanted = ToNativeSeparators(name);
    if (ExtensionOf(wanted).empty()) wanted += ".pas";
    // The including file's folder is tried first, then the usual unit search.
    std::string file = files_.FindFile(MakeAbsolutePath(wanted, FolderOf(includingFile)));
    if (file.empty()) file = FindFile(wanted);
    if (file.empty()) {
        error = Format("Include file \"%s\" not found.", name);
        return false;
    }
    std::shared_ptr<TIncludeFile> include;
    {
        // The lock guards only the map; the load runs outside it, under the entry's own once_flag.
        std::lock_guard guard(includesLock_);
        auto& cached = includes_[file];
        if (!cached) cached = std::make_shared<TIncludeFile>();
        include = cached;
    }
    // A failed load is cached too, so later includes of the same file get the same error without
    // reading it again.
    std::call_once(include->Read, [&] { include->Loaded = LoadTextFile(file); });
    const LoadResult* loaded = &include->Loaded;
    if (!loaded->decoded) {
        error = Format("Error reading include file %s: \"%s\"", file, loaded->error);
        return false;
    }
    fileName = std::move(file);
    // The text is copied, because the cached entry stays shared with later includers.
    text = loaded->decoded->text;
    return true;
}

void TUnitDependencyAnalyzer::UsersOf(std::string_view name,
                                      std::vector<TDependencyModule*>& interfaceUsers,
                                      std::vector<TDependencyModule*>& implementationUsers) const {
    interfaceUsers.clear();
    implementationUsers.clear();
    // A unit that names the unit in both clauses is listed only as an interface user.
    for (const auto& m : units_) {
        if (m->InterfaceUses.Contains(name))
            interfaceUsers.push_back(m.get());
        else if (m->ImplementationUses.Contains(name))
            implementationUsers.push_back(m.get());
    }
}

void TUnitDependencyAnalyzer::FindCycles() {
    // Runs at most once per analysis, and only when idle after a finished one; results stay in
    // each unit's umInCycle mark.
    if (state_ != asIdle || cyclesComputed_ || !analyzed_) return;
    state_ = asFindingCycles;
    progress_ = 0;
    progressTotal_ = static_cast<int>(units_.Count());
    TGlobalCycleFinder finder(units_);
    finder.OnProgress = [this](int position) {
        progress_ = position;
        Notify();
    };
    finder.Run();
    cyclesComputed_ = true;
    state_ = asIdle;
    Notify();
}

} // namespace wf
