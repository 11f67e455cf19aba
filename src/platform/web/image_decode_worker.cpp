/*
 * A job queue served by one thread: Submit fills m_queue, Run takes jobs one at a time and decodes
 * them with the mutex released, and TakeDone collects from m_done. Seen under m_mutex, a job is
 * queued, in hand or done, and Cancel checks those three places.
 */
#include "platform/web/image_decode_worker.h"

#include <algorithm>
#include <span>

#include <fmt/format.h>

#include "platform/render/texture.h"
#include "platform/storage/files.h"

namespace sp {

ImageDecodeWorker::~ImageDecodeWorker() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

// The id must not be 0, which m_inHand uses for no job: WaitIdle would take the worker for idle
// while such a job was being decoded.
void ImageDecodeWorker::Submit(std::uint64_t id, std::string bytes, std::string savePath) {
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(Job{id, std::move(bytes), std::move(savePath)});
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  }
  m_wake.notify_one();
}

void ImageDecodeWorker::Cancel(std::uint64_t id) {
  std::unique_lock lock(m_mutex);
  std::erase_if(m_queue, [id](const Job& j) { return j.id == id; });
  std::erase_if(m_done, [id](const Result& r) { return r.id == id; });
  if (m_inHand != id) return;
  // The decode is not interrupted and may still write its file; the flag makes Run discard the
  // result, and the wait lasts until that is done.
  m_dropInHand = true;
  m_idle.wait(lock, [&] { return m_inHand != id; });
}

bool ImageDecodeWorker::TakeDone(Result& out) {
  std::lock_guard lock(m_mutex);
  if (m_done.empty()) return false;
  out = std::move(m_done.front());
  m_done.pop_front();
  return true;
}

void ImageDecodeWorker::WaitIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [&] { return m_queue.empty() && m_inHand == 0; });
}

void ImageDecodeWorker::Run() {
  std::unique_lock lock(m_mutex);
  while (true) {
    m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
    if (m_stop) return;
    Job job = std::move(m_queue.front());
    m_queue.pop_front();
    m_inHand = job.id;
    // Reset for each job, so cancelling the previous one does not drop this one.
    m_dropInHand = false;
    lock.unlock();
    Result result = Decode(job);
    lock.lock();
    if (!m_dropInHand) m_done.push_back(std::move(result));
    // Cleared under the same lock as the push, so once WaitIdle returns the results can be taken.
    m_inHand = 0;
    m_idle.notify_all();
  }
}

ImageDecodeWorker::Result ImageDecodeWorker::Decode(Job& job) {
  Result r;
  r.id = job.id;
  std::string why;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(job.bytes.data()), job.bytes.size());
  if (!ImageDecoder::Decode(bytes, r.image, &why)) {
    r.error = "the body is not a PNG or JPEG image: " + why;
  } else if (r.image.width < 1 || r.image.height < 1 || r.image.width > Texture::kMaxSize || r.image.height > Texture::kMaxSize) {
    r.error = fmt::format("the image is {} x {} pixels, outside 1..{}", r.image.width, r.image.height, Texture::kMaxSize);
    r.image = {};
  } else if (!job.savePath.empty()) {
    // Reached only after a good decode within the size limits, so an error page sent in place of a
    // picture is not cached.
    Files::WriteBytes(job.savePath, bytes);  // a failure is logged; the picture is good all the same
  }
  return r;
}

}  // namespace sp
