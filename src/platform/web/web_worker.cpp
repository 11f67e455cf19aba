/*
 * Runs decodes, file saves and folder deletes one at a time on a single thread, in the order they
 * were queued. Push adds a job and wakes Run, which does the work with the mutex released; only
 * decodes leave a Result, which TakeDone hands over. The mutex guards both queues and the flags
 * that Cancel and WaitIdle watch.
 */
#include "platform/web/web_worker.h"

#include <algorithm>
#include <span>

#include <fmt/format.h>

#include "platform/render/texture.h"
#include "platform/storage/files.h"

namespace sp {

WebWorker::~WebWorker() {
  // Saves and deletes still queued are done: a cache file must not be lost at a quit.
  WaitIdle();
  {
    // Set under the lock, so Run cannot miss it between testing its condition and going to sleep.
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void WebWorker::Decode(std::uint64_t id, std::string bytes, std::string savePath, int maxSide) {
  Push(Job{Kind::Decode, id, std::move(bytes), std::move(savePath), maxSide});
}

void WebWorker::Save(std::string path, std::string bytes) { Push(Job{Kind::Save, 0, std::move(bytes), std::move(path)}); }

void WebWorker::DeleteFolder(std::string path) { Push(Job{Kind::DeleteFolder, 0, {}, std::move(path)}); }

void WebWorker::Push(Job job) {
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(job));
    // Started under the lock, so two first callers cannot both create a thread; the new one waits
    // in Run until the lock is released.
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  }
  m_wake.notify_one();
}

void WebWorker::Cancel(std::uint64_t id) {
  std::unique_lock lock(m_mutex);
  // A decode is either queued, finished or in hand, and all three are dealt with under one lock so
  // it cannot slip from one to the next unseen. The kind is checked because saves and deletes
  // carry id 0.
  std::erase_if(m_queue, [id](const Job& j) { return j.kind == Kind::Decode && j.id == id; });
  std::erase_if(m_done, [id](const Result& r) { return r.id == id; });
  if (m_inHand != id) return;
  m_dropInHand = true;
  // The wait releases the mutex, which Run needs to finish the job. The file may still be written
  // meanwhile, but m_dropInHand keeps the result out of m_done.
  m_idle.wait(lock, [&] { return m_inHand != id; });
}

bool WebWorker::TakeDone(Result& out) {
  std::lock_guard lock(m_mutex);
  if (m_done.empty()) return false;
  out = std::move(m_done.front());
  m_done.pop_front();
  return true;
}

void WebWorker::WaitIdle() {
  std::unique_lock lock(m_mutex);
  // An empty queue is not enough, since Run takes a job off before doing it; m_busy covers that
  // job, whatever its kind.
  m_idle.wait(lock, [&] { return m_queue.empty() && !m_busy; });
}

void WebWorker::Run() {
  std::unique_lock lock(m_mutex);
  while (true) {
    m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
    // Reached only with m_stop set and nothing queued, so jobs left at a stop are still run first.
    if (m_queue.empty()) return;  // stopping
    Job job = std::move(m_queue.front());
    m_queue.pop_front();
    m_busy = true;
    m_inHand = job.kind == Kind::Decode ? job.id : 0;
    m_dropInHand = false;
    lock.unlock();
    Result result;
    if (job.kind == Kind::Decode) result = DecodeNow(job);
    else if (job.kind == Kind::Save) Files::WriteText(job.path, job.bytes);  // a failure is logged
    else Files::DeleteDirectory(job.path);
    lock.lock();
    if (job.kind == Kind::Decode && !m_dropInHand) m_done.push_back(std::move(result));
    m_busy = false;
    m_inHand = 0;
    m_idle.notify_all();
  }
}

WebWorker::Result WebWorker::DecodeNow(Job& job) {
  Result r;
  r.id = job.id;
  std::string why;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(job.bytes.data()), job.bytes.size());
  const auto claimed = ImageDecoder::ReadSize(bytes);
  // One side over the limit is enough: with maxSide 1024, a 5000 x 10 header is refused. An
  // unreadable size goes on to Decode, which gets the same limit.
  if (claimed && (claimed->width > job.maxSide || claimed->height > job.maxSide)) {
    r.error = fmt::format("the image claims {} x {} pixels, over the {} px a side allowed", claimed->width, claimed->height, job.maxSide);
  } else if (!ImageDecoder::Decode(bytes, r.image, &why, job.maxSide)) {
    r.error = "the body is not a PNG or JPEG image: " + why;
  } else if (r.image.width < 1 || r.image.height < 1 || r.image.width > Texture::kMaxSize || r.image.height > Texture::kMaxSize) {
    r.error = fmt::format("the image is {} x {} pixels, outside 1..{}", r.image.width, r.image.height, Texture::kMaxSize);
    // Drops the pixels, so a refused image is not handed on along with its error.
    r.image = {};
  } else if (!job.path.empty()) {
    Files::WriteBytes(job.path, bytes);  // a failure is logged; the picture is good all the same
  }
  return r;
}

}  // namespace sp
