#pragma once
// One cached module and the list of them in priority order.
//
// Who touches what: the cache's critical section guards the state, the snapshot, the pending
// model and messages, the lock count and owner, and the list itself; the refresh thread reads
// only the snapshot and writes only the pending fields. The current model and messages, the
// file age and the delay timer belong to the main thread.
#include "engine/cache/cache_platform.h"
#include "engine/cache/ref_counted.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wf {

enum TModuleState : uint8_t {
    misStale = 0,   // to be queued
    misChanged = 1, // edited, waiting for the delay
    misQueued = 2,  // snapshot taken
    misParsing = 3,
    misParsed = 4, // pending model waiting to be applied
    misCurrent = 5,
    misRemoved = 7, // final
};

using TMessageList = std::vector<TMessageDetails>;

// File ages: nanoseconds of the file's modification time; -1 when unknown. Editor buffers
// report values below -1 (see ICachePlatform::EditorFileAge).
inline constexpr int64_t kUnknownFileAge = -1;

class TModuleCache;
class TFileModuleCache;
class TModuleRefreshThread;

class TModuleInfo : public TRefCountedObject {
public:
    TModuleInfo(int32_t key, TSourceLanguageKind language);

    int32_t Key() const { return key_; }
    TSourceLanguageKind Language() const { return language_; }
    TModuleState State() const { return state_.load(std::memory_order_acquire); }
    // The current model; never null. Valid until the next swap, which never happens while the
    // module is locked.
    TModuleItem* Model() const { return model_.get(); }
    const TMessageList& Messages() const { return messages_; }
    const TMessageList& MetricsMessages() const { return metricsMessages_; }
    int32_t LockCount() const { return lockCount_; }
    uint32_t LockOwner() const { return lockOwner_; }
    bool IsLocked() const { return lockCount_ > 0; }
    int64_t FileAge() const { return fileAge_; }
    bool EncodingError() const { return encodingError_; }
    bool HasDelayTimer() const { return delayTimer_ != 0; }

    // The module's name (the file name for file modules).
    virtual std::string ModuleName() const { return {}; }
    virtual void SetModuleName(const std::string& name) {}

protected:
    ~TModuleInfo() override;

private:
    friend class TModuleCache;
    friend class TFileModuleCache;
    friend class TModuleInfoList;
    friend class TModuleRefreshThread;

    std::string snapshot_;
    TMessageList messages_;
    TMessageList metricsMessages_;
    int32_t key_;
    int32_t lockCount_ = 0;
    uint32_t lockOwner_ = 0;
    std::unique_ptr<TModuleItem> model_;
    std::unique_ptr<TModuleItem> pendingModel_;
    TMessageList pendingMessages_;
    TMessageList pendingMetricsMessages_;
    // Written under the critical section only; read without it by the parser's cancel test.
    std::atomic<TModuleState> state_{misStale};
    TCacheTimerId delayTimer_ = 0;
    int64_t fileAge_ = kUnknownFileAge;
    bool encodingError_ = false;
    bool inList_ = false;
    TSourceLanguageKind language_;
};

// A module read from a file; its name is the file name.
class TQorModuleInfo : public TModuleInfo {
public:
    TQorModuleInfo(int32_t key, TSourceLanguageKind language, std::string fileName)
        : TModuleInfo(key, language), fileName_(std::move(fileName)) {}
    std::string ModuleName() const override { return fileName_; }
    void SetModuleName(const std::string& name) override { fileName_ = name; }

private:
    std::string fileName_;
};

// The modules in priority order: the refresh thread looks at index 0 first. The list holds one
// reference on each module; removing an entry sets its state to removed and releases it.
class TModuleInfoList {
public:
    TModuleInfoList() = default;
    TModuleInfoList(const TModuleInfoList&) = delete;
    TModuleInfoList& operator=(const TModuleInfoList&) = delete;
    ~TModuleInfoList() { Clear(); }

    int Count() const { return static_cast<int>(items_.size()); }
    TModuleInfo* Item(int index) const { return items_.at(static_cast<size_t>(index)); }
    // Takes over the caller's reference.
    void Add(TModuleInfo* module);
    void Delete(int index);
    void Clear();
    void Move(int from, int to);
    int IndexOf(const TModuleInfo* module) const;
    // Compared without regard to case.
    TModuleInfo* FindByName(const std::string& name) const;
    TModuleInfo* FindByKey(int32_t key) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TModuleInfo*> items_;
};

} // namespace wf
