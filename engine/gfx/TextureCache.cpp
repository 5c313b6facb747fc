/*
 * Finds, loads and shares textures under their resolved paths. A request is answered from
 * textures_, from a decoding that prefetch() started, or by a fresh load, on the calling thread or
 * on the single worker. The maps of textures, prefetches and waiting call-backs belong to the main
 * thread and have no lock; mutex_ guards jobs_, busy_ and stopping_. The worker hands its result
 * back by posting a task to MainThreadQueue, and finish() then caches the texture and runs the
 * call-back.
 */
#include "engine/gfx/TextureCache.h"

#include "engine/core/EngineContext.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/gfx/DecodedImageCache.h"
#include "engine/gfx/ImageDensity.h"
#include "engine/io/AssetReport.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

void logFailure(const std::string& path, const std::string& why) {
    // Reports the path as requested, since the resolved key is empty for a file that was not
    // found.
    reportFileProblem(path, "texture %s could not be loaded: %s", path.c_str(), why.c_str());
}

// Loads one file, its pixels decoded at once when `decode`, else only its header; any thread.
// nullptr with `error` set on failure.
RefPtr<Texture2D> load(const std::string& key, bool decode, std::string& error) {
    if (key.empty()) {
        error = "file not found";
        return nullptr;
    }
    // Built by hand, not through the release pool, which belongs to the main thread.
    Texture2D* texture = new Texture2D();
    RefPtr<Texture2D> owner;
    // Either call leaves the reason in `error` when it fails, and `owner` then stays empty.
    if (decode ? texture->initWithDecodedImageFile(key, &error) : texture->initWithImageFile(key, &error)) {
        // The density comes from the resolved name: for a file marked @2x, 200 pixels count as 100
        // content units.
        texture->setDensity(ImageDensity::ofName(key));
        owner.reset(texture);
    }
    // Gives up the reference that came with `new`. On success `owner` holds its own and the
    // texture lives on; on failure this destroys it.
    texture->release();
    return owner;
}

}  // namespace

TextureCache& TextureCache::shared() {
    return EngineContext::current().get<TextureCache>();
}

TextureCache::TextureCache() {
    // Constructed first, so they outlive the worker that uses them.
    MainThreadQueue::shared();
    FileUtils::shared();
    DecodedImageCache::shared();
}

TextureCache::~TextureCache() {
    dropPrefetched();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Done after the lock is released, because the worker needs the mutex to wake up and leave. No
    // thread exists if nothing was ever queued.
    if (worker_.joinable()) worker_.join();
}

// ---- loading ---------------------------------------------------------------------------------

std::string TextureCache::keyFor(const std::string& path, float drawScale) const {
    return ImageDensity::resolve(path, drawScale);
}

void TextureCache::setPixelCacheFolder(const std::string& folder) {
    DecodedImageCache::shared().setFolder(folder);
}

void TextureCache::prefetch(const std::string& path, float drawScale) {
    // Without decoding, a load is only a header: nothing worth a thread.
    if (!decodeOnLoad_) return;
    const std::string key = keyFor(path, drawScale);
    // A missing file is passed over silently here; the addImage() that follows reports it.
    if (key.empty() || textures_.count(key) || prefetched_.count(key)) return;
    // The task captures the key by value and touches none of the cache's members, so it needs no
    // lock while the main thread goes on using the maps.
    prefetched_[key] = std::async(std::launch::async, [key] {
        Decoded decoded;
        decoded.texture = load(key, true, decoded.error);
        return decoded;
    });
}

bool TextureCache::takePrefetched(const std::string& key, Decoded& out) {
    auto it = prefetched_.find(key);
    if (it == prefetched_.end()) return false;
    // Blocks until the decoding is done. A future gives its result once, so the entry is erased
    // next, after a failure too, and a later request loads afresh.
    out = it->second.get();
    prefetched_.erase(it);
    if (out.texture) textures_[key] = out.texture;
    return true;
}

void TextureCache::dropPrefetched() {
    prefetched_.clear();  // waits for decodings still running
}

Texture2D* TextureCache::addImage(const std::string& path, float drawScale) {
    // The path as given is tried first: it finds textures stored by addTexture() under a free name
    // and skips resolving. The second look uses the resolved name, such as a density variant of
    // the file.
    auto cached = textures_.find(path);
    if (cached != textures_.end()) return cached->second.get();
    const std::string key = keyFor(path, drawScale);
    cached = textures_.find(key);
    if (cached != textures_.end()) return cached->second.get();
    Decoded prefetched;
    if (takePrefetched(key, prefetched)) {
        if (!prefetched.texture) logFailure(path, prefetched.error);
        // The pointer is borrowed: `prefetched` goes away on return and the reference in textures_
        // keeps the texture alive.
        return prefetched.texture.get();
    }
    std::string error;
    RefPtr<Texture2D> texture = load(key, decodeOnLoad_, error);
    if (!texture) {
        logFailure(path, error);
        return nullptr;
    }
    // Only successes are cached, so a failed path is tried again, and logged again, at the next
    // call.
    textures_[key] = texture;
    return texture.get();
}

void TextureCache::addImageAsync(const std::string& path, const Callback<void(Texture2D*)>& done) {
    const unsigned long ticket = ++nextTicket_;
    // Registered before any work is handed out. The call-back itself stays on the main thread;
    // just the ticket travels with the job.
    waiting_[ticket] = done;
    const std::string key = keyFor(path);
    Decoded prefetched;
    if (takePrefetched(key, prefetched)) {
        MainThreadQueue::shared().post([this, key, path, prefetched, ticket] {
            finish(key, path, prefetched.texture.get(), prefetched.error, ticket);
        });
        return;
    }
    auto cached = textures_.find(key);
    if (cached != textures_.end()) {
        // The task holds its own reference, so the texture survives being removed from the cache
        // before the task runs.
        RefPtr<Texture2D> texture = cached->second;
        MainThreadQueue::shared().post(
            [this, key, path, texture, ticket] { finish(key, path, texture.get(), "", ticket); });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The decode setting is copied into the job, so switching it later neither affects queued
        // loads nor is read by the worker.
        jobs_.push_back(Job{key, path, ticket, decodeOnLoad_});
        // The thread starts with the first job and then serves until the destructor stops it.
        if (!worker_.joinable()) worker_ = std::thread(&TextureCache::workerLoop, this);
    }
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping wins over queued jobs: they are dropped, not finished.
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set in the same locked stretch as the pop, so waitForWorker() never sees an empty queue
        // while a job is still in hand.
        busy_ = true;
        // Loading runs unlocked; otherwise addImageAsync() would block the main thread for a whole
        // decode.
        lock.unlock();
        std::string error;
        RefPtr<Texture2D> texture = load(job.key, job.decode, error);
        // Moved, never copied: the texture's count must not be touched here once the main thread
        // may run the task.
        MainThreadQueue::shared().post([this, job, texture = std::move(texture), error] {
            finish(job.key, job.requested, texture.get(), error, job.ticket);
        });
        lock.lock();
        // Cleared after the post, so when waitForWorker() returns the completions are already in
        // the main thread's queue.
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

// Main thread. A texture cached under the key meanwhile wins over `decoded`, so a path never has
// two textures.
void TextureCache::finish(const std::string& key, const std::string& requested, Texture2D* decoded,
                          const std::string& error, unsigned long ticket) {
    Texture2D* texture = nullptr;
    // Two requests for one uncached path make two jobs; the second completion finds the first
    // one's texture here and its own copy is let go.
    auto cached = textures_.find(key);
    if (cached != textures_.end()) {
        texture = cached->second.get();
    } else if (decoded) {
        textures_[key] = decoded;
        texture = decoded;
    } else {
        logFailure(requested, error);
    }
    auto waiting = waiting_.find(ticket);
    // A cancelled request has no entry any more, but its texture was cached above all the same.
    if (waiting == waiting_.end()) return;
    Callback<void(Texture2D*)> done = std::move(waiting->second);
    // Moved out and erased before the call, because the call-back may itself start or cancel loads
    // and so change waiting_.
    waiting_.erase(waiting);
    if (done) done(texture);
}

void TextureCache::cancelAsync(const void* target) {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->second.hasTarget(target)) {
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::waitForWorker() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Both conditions are needed: the queue is already empty while the last job is still loading.
    // Returns at once when nothing was queued.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

// ---- the cache -------------------------------------------------------------------------------

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    // Resolves for a scale of 1, so a variant chosen for another drawScale may be found only by
    // its own file path.
    if (it == textures_.end()) it = textures_.find(keyFor(path));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    // Refusing an empty key matters to finish(), which looks up "" for files that were not found.
    if (texture && !key.empty()) textures_[key] = texture;
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(path) == 0) textures_.erase(keyFor(path));
}

void TextureCache::removeOtherDensities(const std::string& key) {
    const std::string plain = ImageDensity::plainName(key);
    // With a key marked @2x, the unmarked name goes here and the loop drops the other variants,
    // skipping the key itself.
    if (plain != key) textures_.erase(plain);
    for (float density : ImageDensity::kDensities) {
        const std::string variant = ImageDensity::variantName(plain, density);
        if (variant != key) textures_.erase(variant);
    }
}

void TextureCache::removeAllTextures() {
    // Prefetches and queued loads are left alone, so textures still on their way are cached when
    // they arrive.
    textures_.clear();
}

}  // namespace engine
