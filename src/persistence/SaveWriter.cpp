#include "persistence/SaveWriter.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/base/Base64.h"
#include "engine/storage/Storage.h"

namespace {

struct Job {
    SaveData record;
    CloudSaveStore::Place place;
};

// The record it replaces becomes a backup when it decodes; the catalogue checks belong to the frame
// thread, and restoring a backup makes them anyway.
bool Decodes(const std::string& stored) {
    try {
        SaveData::Decode(stored);
        return true;
    } catch (const SaveRecordError&) {
        return false;
    }
}

std::optional<std::string> Write(const Job& job) {
    try {
        CloudSaveStore::StoreAt(job.place, eng::Base64::Encode(job.record.ToJsonText()), Decodes);
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

class Writer {
public:
    Writer() {
        // A store is not closed under a write.
        closing_ = eng::Storage::Closing.Subscribe([this](eng::Storage&) { Wait(); });
        // A program that ends without Shutdown stops the writer here, in its destructor, before what a
        // write uses is taken apart: the record reader's tables are made here, before the writer, so they
        // go after it.
        for (const char* shape : {R"({"items":[{}]})", R"({"crafts":[{}]})", R"({"skills":[{}]})"}) try {
                SaveData::FromJsonText(shape);
            } catch (const SaveRecordError&) {
            }
    }
    ~Writer() {
        eng::Storage::Closing.Unsubscribe(closing_);
        Shutdown(false);
    }
    /// Writes what is waiting, then ends the thread. With `restart`, the next record starts a new one;
    /// without, later records are written where they are made.
    void Shutdown(bool restart) {
        std::unique_lock lock(mu_);
        stop_ = true;
        cv_.notify_all();
        std::thread t = std::move(thread_);
        lock.unlock();
        if (t.joinable()) t.join();
        lock.lock();
        writerId_ = {};
        stop_ = !restart;
    }
    bool Running() {
        std::lock_guard lock(mu_);
        return writerId_ != std::thread::id{};
    }

    void Submit(Job job) {
        std::unique_lock lock(mu_);
        if (stop_) {
            lock.unlock();
            WriteHere(job);
            return;
        }
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Loop(); });
            writerId_ = thread_.get_id();
        }
        pending_ = std::move(job);  // one still waiting is older: the newest record holds all of it
        cv_.notify_all();
    }
    void WriteHere(const Job& job) {
        auto result = Write(job);
        std::lock_guard lock(mu_);
        results_.push_back(std::move(result));
    }
    void Wait() {
        std::unique_lock lock(mu_);
        if (std::this_thread::get_id() == writerId_) return;
        cv_.wait(lock, [&] { return !pending_ && !busy_; });
    }
    std::vector<std::optional<std::string>> TakeResults() {
        std::lock_guard lock(mu_);
        return std::exchange(results_, {});
    }

private:
    void Loop() {
        std::unique_lock lock(mu_);
        for (;;) {
            cv_.wait(lock, [&] { return stop_ || pending_; });
            if (!pending_) return;
            Job job = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            auto result = Write(job);
            lock.lock();
            busy_ = false;
            results_.push_back(std::move(result));
            cv_.notify_all();
        }
    }

    std::mutex mu_;
    std::condition_variable cv_;
    std::optional<Job> pending_;
    bool busy_ = false, stop_ = false;
    std::vector<std::optional<std::string>> results_;
    std::thread thread_;
    std::thread::id writerId_;
    eng::SubscriptionId closing_{};
};

Writer& TheWriter() {
    static Writer w;
    return w;
}

}  // namespace

void SaveWriter::Submit(SaveData record, const CloudSaveStore::Place& place) {
    Job job{std::move(record), place};
    if (background)
        TheWriter().Submit(std::move(job));
    else
        TheWriter().WriteHere(job);
}

void SaveWriter::Wait() {
    TheWriter().Wait();
}

void SaveWriter::Shutdown() {
    TheWriter().Shutdown(true);
}

bool SaveWriter::Running() {
    return TheWriter().Running();
}

std::vector<std::optional<std::string>> SaveWriter::TakeResults() {
    return TheWriter().TakeResults();
}
