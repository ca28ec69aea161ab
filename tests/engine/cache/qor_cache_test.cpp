// The IDE side of the cache: editor and project events, renames, the known-modules file, type
// lookups across modules, the inherited-methods walk, the unit resolver and package types.
#include "cache_test_support.h"

#include "common/exceptions.h"
#include "engine/cache/code_item_model.h"

#include <filesystem>
#include <unistd.h>

namespace wf::test {
namespace {

class QorCacheTest : public ::testing::Test {
protected:
    // Tests change platform settings after this, mostly before calling Make; the zero open delay
    // here means project files need no timer unless a test sets its own delay.
    void SetUp() override {
        EnsurePascalRegistered();
        platform.options.ProjectOpenDelay = 0;
        platform.switches.FileSyncCheck = false;
        platform.switches.CreateThread = false; // models come from synchronous parses here
    }
    // Shutdown comes before reset so the cache ends its session while still whole, and pumping the
    // queue afterwards runs whatever is still posted to it. A test that never called Make leaves
    // cache null, hence the check.
    void TearDown() override {
        if (cache) cache->Shutdown();
        cache.reset();
        queue.Pump();
    }
    // Builds the cache over the shared platform and queue and starts it;
    // KnownModulesFileKeepsTypesBetweenSessions calls it a second time, after dropping the first
    // cache, to begin a fresh session.
    TQorModuleCache& Make() {
        cache = std::make_unique<TQorModuleCache>(platform, queue);
        cache->Start();
        return *cache;
    }
    // Writes a unit and loads it into the cache, parsed.
    TModuleInfo* Load(const std::string& unit, const std::string& types) {
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
        // returning void; a failed lookup or parse is recorded and the possibly null m is still
        // returned.
        TModuleInfo* m = cache->GetModule(dir.Write(unit + ".pas", UnitText(unit, types)));
        EXPECT_TRUE(m && cache->EnsureParsed(*m));
        return m;
    }
    TClassItem* Class(TModuleInfo* m, const std::string& name) {
        return dynamic_cast<TClassItem*>(m->Model()->FindType(name, kTypeKinds));
    }
    // Looks only at method children of cls; the result is null when none has the name or the child
    // found is not a TProcItem.
    TProcItem* Method(TClassItem* cls, const std::string& name) {
        return dynamic_cast<TProcItem*>(cls->FindChild(name, Kinds(ckMethod)));
    }

    // Declared first, so it is destroyed last, after the queue, platform and cache below it.
    TTempFolder dir;
    TTestQueue queue;
    TTestPlatform platform;
    // Null until Make; TearDown only shuts it down when set.
    std::unique_ptr<TQorModuleCache> cache;
};

// An opened file becomes a module. Editing a parsed module marks it changed and moves it to the
// front of the module list. Closing an editor keeps the parsed state or goes back to disk
// depending on whether changes were left unsaved.
TEST_F(QorCacheTest, EditorEventsReachTheModules) {
    Make();
    std::string a = dir.Write("A.pas", UnitText("A", "")),
                b = dir.Write("B.pas", UnitText("B", ""));
    cache->FileOpened(a);
    cache->FileOpened(b);
    ASSERT_EQ(cache->ModuleCount(), 2);
    TModuleInfo* mb = cache->FindModule(b);
    cache->EnsureParsed(*mb);

    cache->EditorModified(b);
    EXPECT_EQ(mb->State(), misChanged);
    EXPECT_EQ(cache->Modules().Item(0), mb) << "the edited module goes first";

    // Parsed again, so the close without unsaved changes starts from a current module.
    cache->EnsureParsed(*mb);
    cache->EditorClosed(b, /*hadUnsavedChanges=*/false);
    EXPECT_EQ(mb->State(), misCurrent);
    // A second close of the same file, now reporting unsaved changes, drops the parsed state that
    // the first close kept.
    cache->EditorClosed(b, /*hadUnsavedChanges=*/true);
    EXPECT_EQ(mb->State(), misStale) << "read again from disk";

    // With editor loading off, an opened file adds no module, so the count stays at the two from
    // before.
    platform.options.LoadEditorFiles = false;
    cache->FileOpened(dir.Write("C.pas", UnitText("C", "")));
    EXPECT_EQ(cache->ModuleCount(), 2);
}

// A rename moves the cached module to a name chosen per case. A project file rename keeps the
// cached file's own extension with the new base name. A form file rename follows the source editor
// registered for the new name. A unit rename takes the new name as it is.
TEST_F(QorCacheTest, RenamesFollowProjectsAndSourceEditors) {
    struct TCase {
        const char* CachedFile;
        const char* OldName;
        const char* NewName;
        const char* SourceOfNew; // the new module's source editor file, when open
        const char* Expected;
    };
    const TCase cases[] = {
        {"Proj.dpr", "Proj.bdsproj", "Renamed.bdsproj", "", "Renamed.dpr"},
        {"Form1.pas", "Form1.dfm", "Main.dfm", "Main.pas", "Main.pas"},
        {"Unit1.pas", "Unit1.pas", "Unit2.pas", "", "Unit2.pas"},
    };
    Make();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.OldName);
        // Every cached file gets the same program text; only its name matters to the rename.
        std::string cached = dir.Write(c.CachedFile, "program P;\nbegin\nend.\n");
        TModuleInfo* m = cache->GetModule(cached);
        ASSERT_NE(m, nullptr);
        // Only the form case registers an editor, keyed by the new file name, whose SourceFile is
        // the unit the rename should end on.
        if (*c.SourceOfNew)
            platform.editors[dir.File(c.NewName)].SourceFile = dir.File(c.SourceOfNew);
        cache->ModuleRenamed(dir.File(c.OldName), dir.File(c.NewName));
        EXPECT_EQ(m->ModuleName(), dir.File(c.Expected));
    }
}

// With a 1000 tick open delay nothing loads when the cache starts. The queue has to advance the
// whole delay, not 999, before the timer loads the open editor buffer and each project file that
// exists on disk.
TEST_F(QorCacheTest, ProjectFilesArriveAfterTheProjectOpenDelay) {
    platform.options.ProjectOpenDelay = 1000;
    platform.options.LoadProjectFiles = true;
    // Gone.pas is only a path and is never written, so it must be skipped when the project files
    // load.
    platform.projectFiles = {dir.Write("P1.pas", UnitText("P1", "")),
                             dir.Write("P2.pas", UnitText("P2", "")), dir.File("Gone.pas")};
    // Open.pas exists only as an editor buffer, yet it still becomes a module.
    platform.Edit(dir.File("Open.pas"), UnitText("Open", ""));
    Make();
    EXPECT_EQ(cache->ModuleCount(), 0);
    EXPECT_TRUE(cache->ProjectOpenTimerActive());
    queue.Advance(999);
    EXPECT_EQ(cache->ModuleCount(), 0);
    queue.Advance(1);
    EXPECT_EQ(cache->ModuleCount(), 3) << "the open buffer and the two project files on disk";
    EXPECT_NE(cache->FindModule(dir.File("Open.pas")), nullptr);
    EXPECT_EQ(cache->FindModule(dir.File("Gone.pas")), nullptr);
}

// Types of a parsed module are written to the known-modules file when the session ends. The next
// cache reads them back and answers type lookups from that file without loading any module.
TEST_F(QorCacheTest, KnownModulesFileKeepsTypesBetweenSessions) {
    platform.knownModulesFile = dir.File("data/BDS12_known_modules.xml");
    Make();
    TModuleInfo* a = Load("A", "  IFoo = interface end;\n  TImpl = class(TBase, IFoo) end;\n");
    std::string aFile = a->ModuleName();
    // Shutting down and dropping the cache ends the session, so the file read below holds what
    // this session knew.
    cache->Shutdown();
    cache.reset();

    std::string xml = ReadFileText(platform.knownModulesFile);
    EXPECT_NE(xml.find("<modulecache>"), std::string::npos);
    EXPECT_NE(xml.find("language=\"pascal\""), std::string::npos);
    // TImpl's declared list, TBase then IFoo, is split into an ancestor attribute and an
    // interfaces attribute.
    EXPECT_NE(xml.find("<class name=\"TImpl\" interfaces=\"IFoo\" ancestor=\"TBase\""),
              std::string::npos)
        << xml;
    // An interface with no declared ancestor still carries the attribute, left empty.
    EXPECT_NE(xml.find("<interface name=\"IFoo\" ancestor=\"\""), std::string::npos) << xml;

    Make();
    // The fresh cache has loaded no module, so every answer below comes from the file.
    EXPECT_EQ(cache->ModuleCount(), 0);
    // Name matching ignores case, and the full module path from the first session comes back.
    EXPECT_EQ(cache->FindModuleOfType(lanPascal, "timpl", kTypeKinds), aFile);
    // The extra true argument gives the bare file name instead of the full path.
    EXPECT_EQ(cache->FindModuleOfType(lanPascal, "TImpl", kTypeKinds, true), "A.pas");
    TTypeLocationList hits;
    cache->TypeLocations("IFoo", tlmImplementor, lanPascal, kTypeKinds, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Name, "TImpl");
    EXPECT_EQ(hits[0].ModuleName, aFile);
}

TEST_F(QorCacheTest, TypeLookupsAcrossCachedModules) {
    Make();
    TModuleInfo* a = Load("A", "  TBase = class end;\n  IFoo = interface end;\n"
                               "  IBar = interface(IFoo) end;\n"
                               "  TImpl = class(TBase, IFoo)\n  type\n    TNested = class end;\n"
                               "  end;\n");
    TModuleInfo* b = Load("B", "  TChild = class(TBase) end;\n  TRec = record end;\n");
    auto names = [](const TTypeLocationList& list) {
        std::vector<std::string> out;
        for (auto& h : list)
            out.push_back(h.Name + "@" + h.ModuleName.substr(h.ModuleName.size() - 5));
        return out;
    };
    struct TCase {
        const char* Name;
        TTypeLocationMode Mode;
        TCodeItemKinds Kinds;
        std::vector<std::string> Expected;
    };
    // TBase is a class, so asking for its descendants among interfaces finds nothing. IBar is the
    // only interface inheriting IFoo, and TImpl implements IFoo, listing it after its ancestor.
    const TCase cases[] = {
        {"tbase", tlmName, kTypeKinds, {"TBase@A.pas"}},
        {"TBase", tlmDescendant, kTypeKinds, {"TImpl@A.pas", "TChild@B.pas"}},
        {"TBase", tlmDescendant, Kinds(ckInterface), {}},
        {"IFoo", tlmDescendant, Kinds(ckInterface), {"IBar@A.pas"}},
        {"IFoo", tlmImplementor, kTypeKinds, {"TImpl@A.pas"}},
    };
    for (const TCase& c : cases) {
        TTypeLocationList hits;
        cache->TypeLocations(c.Name, c.Mode, lanPascal, c.Kinds, hits);
        EXPECT_EQ(names(hits), c.Expected) << c.Name << " mode " << int(c.Mode);
    }
    // Kind filters apply to single lookups too: TRec is found as a record, and asked for as a
    // class it gives an empty module name.
    EXPECT_EQ(cache->FindModuleOfType(lanPascal, "TRec", Kinds(ckRecord)), b->ModuleName());
    EXPECT_EQ(cache->FindModuleOfType(lanPascal, "TRec", Kinds(ckClass)), "");
    std::vector<std::string> classes = cache->ListTypes(lanPascal, Kinds(ckClass));
    // Classes come listed with A's before B's, each module's in declaration order.
    EXPECT_EQ(classes, (std::vector<std::string>{"TBase", "TImpl", "TChild"})) << "no nested types";
    (void)a;
}

// InheritedMethods climbs the ancestor chain across modules and stops at the first class with
// matching methods. TMid's Other never matches, so TBase answers for TTop.
TEST_F(QorCacheTest, InheritedMethodsWalkUpToTheFirstAncestorThatHasThem) {
    Make();
    Load("Base", "  TBase = class\n    constructor Create;\n    constructor Load(S: string);\n"
                 "    destructor Destroy; override;\n    procedure Paint; virtual;\n"
                 "    function Count: Integer; virtual;\n  end;\n");
    Load("Mid", "  TMid = class(TBase)\n    procedure Other;\n  end;\n");
    TModuleInfo* top =
        Load("Top", "  TTop = class(TMid)\n    constructor CreateNew;\n"
                    "    destructor Destroy; override;\n    procedure Paint; override;\n"
                    "    procedure Count;\n  end;\n");
    TClassItem* cls = Class(top, "TTop");
    ASSERT_NE(cls, nullptr);
    auto inherited = [&](const std::string& method) {
        TCodeItemList list;
        // cls and the method found in it go in, and the matches collect in list.
        cache->CodeItemModel().InheritedMethods(*cls, *Method(cls, method), list);
        std::vector<std::string> out;
        for (TCodeItem* c : list) out.push_back(c->Owner()->Name() + "." + c->Name());
        return out;
    };
    EXPECT_EQ(inherited("Paint"), std::vector<std::string>{"TBase.Paint"});
    // A constructor matches every constructor of the ancestor whatever their names, so CreateNew
    // gives both Create and Load.
    EXPECT_EQ(inherited("CreateNew"), (std::vector<std::string>{"TBase.Create", "TBase.Load"}));
    EXPECT_EQ(inherited("Destroy"), std::vector<std::string>{"TBase.Destroy"});
    // TTop.Count is a procedure, yet it matches TBase's function Count.
    EXPECT_EQ(inherited("Count"), std::vector<std::string>{"TBase.Count"})
        << "procedures and functions are one category";

    TCodeItemList members;
    CodeItemModel().InheritedMembers(*cls, members); // through the installed model
    // Six is TMid's Other plus TBase's five members.
    ASSERT_EQ(members.size(), 6u);
    EXPECT_EQ(members[0]->Name(), "Other") << "nearest ancestor first";
}

// TX and TY name each other as ancestor, and both walks must end rather than loop.
TEST_F(QorCacheTest, AncestorCycleEndsTheWalk) {
    Make();
    Load("X", "  TX = class(TY)\n    procedure Run;\n  end;\n");
    TModuleInfo* y = Load("Y", "  TY = class(TX)\n    procedure Run;\n  end;\n");
    TClassItem* cls = Class(y, "TY");
    TCodeItemList list;
    cache->CodeItemModel().InheritedMethods(*cls, *Method(cls, "Run"), list);
    ASSERT_EQ(list.size(), 1u);
    // The method walk stops at TX, the first ancestor that has Run.
    EXPECT_EQ(list[0]->Owner()->Name(), "TX");
    TCodeItemList members;
    cache->CodeItemModel().InheritedMembers(*cls, members);
    EXPECT_EQ(members.size(), 2u) << "TX, then TY itself, then the name repeats";
}

// FindDelegate matches case-insensitively and hands back a copy that is a separate object from the
// model's item and has no owner. DelegateNames covers both the method pointer and the plain
// function type, in declaration order. After Clear nothing is found.
TEST_F(QorCacheTest, DelegatesAreFoundByNameAsCopies) {
    Make();
    TModuleInfo* m = Load("Events", "  TNotify = procedure(Sender: TObject) of object;\n"
                                    "  TFunc = function: Integer;\n");
    auto found = CodeItemModel().FindDelegate("tnotify", lanPascal);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Kind(), ckDelegate);
    // found owns the copy; comparing raw pointers shows it is not the item stored in the model.
    EXPECT_NE(found.get(), m->Model()->FindType("TNotify", kDelegateKinds));
    EXPECT_EQ(found->Owner(), nullptr);
    std::vector<std::string> names = CodeItemModel().DelegateNames(lanPascal);
    EXPECT_EQ(names, (std::vector<std::string>{"TNotify", "TFunc"}));
    cache->Clear();
    EXPECT_EQ(CodeItemModel().FindDelegate("TNotify", lanPascal), nullptr);
}

// ExpandEntry replaces $(BDS) with the registry's IDE RootDir and other $(NAME) forms with
// platform variables. It turns backslashes into slashes, resolves relative entries against baseDir
// and ends every result with a slash. An unknown variable yields an empty string.
TEST_F(QorCacheTest, LibraryPathEntriesExpand) {
    platform.variables = {{"MYLIB", "/opt/mylib/"}};
    platform.registry["IDE"] = {{"RootDir", "/opt/ide"}};
    platform.baseDir = "/home/dev/project";
    TIDELibPathResolver resolver(platform);
    struct TCase {
        const char* Entry;
        const char* Expected;
    };
    // For example, ..\shared resolved against /home/dev/project climbs one level to /home/dev and
    // gives /home/dev/shared/.
    const TCase cases[] = {
        {"$(BDS)\\lib\\win32", "/opt/ide/lib/win32/"},
        {"$(MYLIB)\\source", "/opt/mylib/source/"},
        {"$(UNKNOWN)\\x", ""},
        {"..\\shared", "/home/dev/shared/"},
        {"\\abs\\dir", "/abs/dir/"},
        {"/already/", "/already/"},
    };
    for (const TCase& c : cases) EXPECT_EQ(resolver.ExpandEntry(c.Entry), c.Expected) << c.Entry;
}

// Directories joins the library path entries and then the browsing path; an empty BrowsingPath in
// the environment gives way to the registry's Browsing Path value. FindUnitFile checks the
// directories in that order and matches unit names against file names without regard to case.
TEST_F(QorCacheTest, ResolverSearchesLibraryThenBrowsingPathAndFallsBackToTheRegistry) {
    std::string lib = dir.Write("lib/Forms.pas", "unit Forms; interface implementation end.");
    dir.Write("browse/Forms.pas", "");
    dir.Write("browse/graphics.pas", "");
    // LibraryPath has a leading space, an empty entry and a second entry differing from the first
    // only in case; only the trimmed first entry shows up in Directories.
    platform.environment = {{"LibraryPath", " " + dir.File("lib") + " ; ;" + dir.File("LIB")},
                            {"BrowsingPath", ""}};
    platform.registry["IDE\\Library\\Win32"] = {{"Browsing Path", dir.File("browse")}};
    TIDELibPathResolver resolver(platform);
    EXPECT_EQ(resolver.Directories(),
              (std::vector<std::string>{dir.File("lib") + "/", dir.File("browse") + "/"}));
    // lib comes first, so its Forms.pas wins over the empty one in browse.
    EXPECT_EQ(resolver.FindUnitFile("Forms"), lib);
    // Graphics matches the lower-case graphics.pas.
    EXPECT_EQ(resolver.FindUnitFile("Graphics"), dir.File("browse/graphics.pas"));
    EXPECT_EQ(resolver.FindUnitFile("Nowhere"), "");

    // With no registry data, rebuilding reports it once through the platform's messages.
    platform.registry.clear();
    resolver.Rebuild();
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"No library information found in registry"});
}

// Serves a fixed list on every call, letting a test feed the cache package types that no folder
// would produce.
class TListProvider : public IPackageTypeProvider {
public:
    explicit TListProvider(std::vector<TPackageType> types) : types_(std::move(types)) {}
    std::vector<TPackageType> Types() override { return types_; }

private:
    std::vector<TPackageType> types_;
};

// Package types answer for types no loaded module declares, but only while UsePackageInfo is on
// and a provider is set.
TEST_F(QorCacheTest, PackageTypesAnswerWhatNoModuleKnows) {
    std::string unit =
        dir.Write("pkg/Vcl.Controls.pas", UnitText("Vcl.Controls", "  TControl = class end;\n"));
    platform.options.UsePackageInfo = true;
    Make();
    EXPECT_EQ(cache->FindModuleOfType(lanPascal, "TControl", kTypeKinds), "")
        << "no package folders: no package types";

    // The folder provider reads the units under pkg, so TControl is answered with the path of
    // Vcl.Controls.pas.
    cache->SetPackageTypeProvider(std::make_shared<TFolderPackageTypeProvider>(
        platform.files, std::vector<std::string>{dir.File("pkg")}));
    EXPECT_EQ(cache->FindModuleOfType(lanPascal, "TControl", kTypeKinds), unit);
    std::vector<std::string> listed = cache->ListTypes(lanPascal, Kinds(ckClass));
    EXPECT_EQ(listed, std::vector<std::string>{"TControl"});
    // Turning the option off hides the provider's types again without removing the provider.
    platform.options.UsePackageInfo = false;
    EXPECT_EQ(cache->FindModuleOfType(lanPascal, "TControl", kTypeKinds), "");

    platform.options.UsePackageInfo = true;
    cache->SetPackageTypeProvider(std::make_shared<TListProvider>(
        std::vector<TPackageType>{{"TBad", ckClass, "not a unit", ""}}));
    try {
        cache->FindModuleOfType(lanPascal, "TBad", kTypeKinds);
        ADD_FAILURE() << "no exception";
    } catch (const EVlmToolsException& e) {
        EXPECT_STREQ(e.what(),
                     "Trapped illegal module name not a unit in package module for type TBad");
    }
}

// Folders that are missing or unreadable are skipped while package types are listed, and each
// produces one message, in the order the folders were given.
TEST_F(QorCacheTest, PackageFoldersThatCannotBeReadAreReported) {
    dir.Write("pkg/Vcl.Controls.pas", UnitText("Vcl.Controls", "  TControl = class end;\n"));
    dir.Write("shut/Vcl.Forms.pas", UnitText("Vcl.Forms", "  TForm = class end;\n"));
    const bool root = ::geteuid() == 0; // root reads every folder
    // Removing all permissions makes shut unreadable for anyone but root.
    if (!root) std::filesystem::permissions(dir.File("shut"), std::filesystem::perms::none);
    platform.options.UsePackageInfo = true;
    Make();
    cache->SetPackageTypeProvider(std::make_shared<TFolderPackageTypeProvider>(
        platform.files,
        std::vector<std::string>{dir.File("pkg"), dir.File("missing"), dir.File("shut")}));
    const std::vector<std::string> readable =
        root ? std::vector<std::string>{"TControl", "TForm"} : std::vector<std::string>{"TControl"};
    EXPECT_EQ(cache->ListTypes(lanPascal, Kinds(ckClass)), readable);
    // Permissions are restored before the ASSERT below, so a failing check does not leave the
    // folder unreadable when the temporary folder is removed.
    if (!root) std::filesystem::permissions(dir.File("shut"), std::filesystem::perms::owner_all);
    // Only the message prefix is fixed and the rest comes from the failed read, hence rfind with
    // position 0 below, which returns 0 only for a prefix match.
    std::vector<std::string> expected = {"cannot read folder " + dir.File("missing") + ": "};
    if (!root) expected.push_back("cannot read folder " + dir.File("shut") + ": ");
    ASSERT_EQ(platform.messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(platform.messages[i].rfind(expected[i], 0), 0u) << platform.messages[i];
}

} // namespace
} // namespace wf::test
