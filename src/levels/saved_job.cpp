/*
 * Keeps one unfinished job on disk so that it can be continued. AddCanvas and SetChoice fill a
 * SavedJob, Write stores it as a text file plus a PNG and a label file per canvas, and Read gives
 * back a checked job for RestoreCanvas. Each Write names its files with a new generation number,
 * and the text file, written last, decides which generation counts. Read takes a job whole or not
 * at all: a failed check discards the folder.
 */
#include "levels/saved_job.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/paint/paint_canvas.h"
#include "platform/render/image_decoder.h"
#include "platform/render/png_encoder.h"
#include "platform/render/texture.h"
#include "platform/storage/files.h"

namespace sp {

namespace {
constexpr const char* kMagic = "sprayshop-job";
constexpr const char* kJobFile = "job.txt";
constexpr int kLevels = 2;  // the dress-up level and the workshop

// Catches a file changed or cut short behind the job's back; not a defence against tampering.
uint64_t Fnv1a(const uint8_t* data, size_t size) {
  // A stored job holds sums made with these constants, so changing them makes it fail its check.
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

// File names come from the generation and the canvas's place, never from the job file's text.
std::string PngName(int generation, size_t i) { return fmt::format("{}-{}.png", generation, i); }
// Generation 3, canvas 0 gives 3-0.labels beside 3-0.png.
std::string LabelsName(int generation, size_t i) { return fmt::format("{}-{}.labels", generation, i); }

// Names stand in the job file as single words, so a space would shift the fields after it. The
// cast matters: isalnum is undefined for negative char values.
bool ValidName(const std::string& name) {
  return !name.empty() && name.size() <= 64 &&
         std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Gives 0 when there is no readable job file, so the first Write uses generation 1. Magic and
// version are not checked, so a job of another version still counts.
int CurrentGeneration(const std::string& dir) {
  std::string error;
  auto text = Files::Exists(dir + "/" + kJobFile) ? Files::ReadText(dir + "/" + kJobFile, &error) : std::nullopt;
  if (!text) return 0;
  std::istringstream in(*text);
  std::string magic, key;
  int version = 0, generation = 0;
  in >> magic >> version >> key >> generation;
  return key == "generation" ? std::max(generation, 0) : 0;
}

std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& png, int width, int height) {
  auto pixels = Texture::Create(width, height);
  if (!pixels || !pixels->LoadImage(png) || pixels->width() != width || pixels->height() != height) return nullptr;
  return pixels;
}

// Fail stores the reason in why and returns an empty result, so a check can refuse and explain in
// one return.
struct Reader {
  std::string dir;
  std::string why{};

  std::optional<SavedJob> Read(const std::string& text) {
    std::istringstream in(text);
    std::string magic;
    int version = 0;
    if (!(in >> magic >> version) || magic != kMagic) return Fail("not a saved job");
    if (version != SavedJob::kVersion) return Fail(fmt::format("version {}, this build reads {}", version, SavedJob::kVersion));
    SavedJob job;
    int generation = -1;
    bool level = false, player = false, step = false;
    std::string key;
    // Entries may come in any order, except that generation must precede the canvases. A repeated
    // level, player or step overwrites the earlier one.
    while (in >> key) {
      if (key == "generation") {
        if (!(in >> generation)) return Fail("a bad generation");
      } else if (key == "level") {
        // A value that is no number leaves the flag false and the stream failed, which ends the
        // loop; the missing-entries check then refuses the job.
        level = bool(in >> job.level);
      } else if (key == "player") {
        player = bool(in >> job.playerIndex);
      } else if (key == "step") {
        step = bool(in >> job.step);
      } else if (key == "choice") {
        std::string name;
        int value = 0;
        if (!(in >> name >> value) || !ValidName(name)) return Fail("a bad choice");
        job.SetChoice(name, value);
      } else if (key == "canvas") {
        std::string name, pngHash, labelsHash;
        int width = 0, height = 0;
        // The 8192 limit bounds the sizes computed later: 8192 x 8192 is 67108864 label bytes.
        if (!(in >> name >> width >> height >> pngHash >> labelsHash) || !ValidName(name) || width <= 0 || height <= 0 ||
            width > 8192 || height > 8192)
          return Fail("a bad canvas line");
        if (generation < 0) return Fail("a canvas before the generation");
        if (!ReadCanvas(job, generation, name, width, height, pngHash, labelsHash)) return std::nullopt;
      } else {
        return Fail(fmt::format("an unknown entry '{}'", key));
      }
    }
    if (generation < 0 || !level || !player || !step) return Fail("missing entries");
    // Levels 0 and 1 pass. Character and step have no upper limit here, so whoever uses the job
    // has to check them.
    if (job.level < 0 || job.level >= kLevels || job.playerIndex < 0 || job.step < 0) return Fail("an unknown level, character or step");
    return job;
  }

  bool ReadCanvas(SavedJob& job, int generation, const std::string& name, int width, int height, const std::string& pngHash,
                  const std::string& labelsHash) {
    // The count of canvases read so far is the file number, so the canvas lines must keep the
    // order in which Write numbered them.
    const size_t i = job.canvases.size();
    std::string error;
    // Regular files of a size the canvas can have: a FIFO or a huge file in their place never stalls the start.
    auto png = Files::ReadRegularFile(dir + "/" + PngName(generation, i), PngEncoder::MaxBytes(width, height), &error);
    auto labels = png ? Files::ReadRegularFile(dir + "/" + LabelsName(generation, i), size_t(width) * size_t(height), &error) : std::nullopt;
    if (!png || !labels) return Fail(fmt::format("canvas {}: {}", name, error)).has_value();
    if (fmt::format("{:016x}", Fnv1a(png->data(), png->size())) != pngHash ||
        fmt::format("{:016x}", Fnv1a(labels->data(), labels->size())) != labelsHash)
      return Fail(fmt::format("canvas {} does not match its checksum", name)).has_value();
    // The size the PNG claims is compared first, so a wrong one is refused before decoding. The
    // decoded pixels are dropped; RestoreCanvas decodes again.
    const auto claimed = ImageDecoder::ReadSize(*png);
    if (!claimed || claimed->width != width || claimed->height != height || !Decode(*png, width, height))
      return Fail(fmt::format("canvas {} does not decode at {}x{}", name, width, height)).has_value();
    // The read above sets only an upper limit, so a short file can get this far. Labels take one
    // byte per pixel: 4x2 needs 8.
    if (labels->size() != size_t(width) * size_t(height)) return Fail(fmt::format("canvas {} has the wrong label size", name)).has_value();
    job.canvases.push_back({name, width, height, std::move(*png), std::move(*labels)});
    return true;
  }

  std::optional<SavedJob> Fail(std::string reason) {
    why = std::move(reason);
    return std::nullopt;
  }
};
}  // namespace

int SavedJob::Choice(const std::string& name, int otherwise) const {
  for (const auto& [n, v] : choices)
    if (n == name) return v;
  return otherwise;
}

// Keeps one value per name, so Choice can stop at the first match.
void SavedJob::SetChoice(const std::string& name, int value) {
  for (auto& [n, v] : choices)
    if (n == name) {
      v = value;
      return;
    }
  choices.emplace_back(name, value);
}

void SavedJob::AddCanvas(const std::string& name, PaintCanvas* canvas) {
  std::shared_ptr<Texture> painted = canvas ? canvas->paintTexture(0) : nullptr;
  const uint8_t* labels = painted ? canvas->labels(0) : nullptr;
  // A canvas without paint or labels is left out silently; RestoreCanvas then returns false for
  // its name.
  if (!painted || !labels) return;
  canvases.push_back({name, painted->width(), painted->height(), painted->EncodeToPNG(),
                      std::vector<uint8_t>(labels, labels + size_t(painted->width()) * size_t(painted->height()))});
}

bool SavedJob::RestoreCanvas(const std::string& name, PaintCanvas* canvas) const {
  const auto it = std::find_if(canvases.begin(), canvases.end(), [&](const SavedCanvas& c) { return c.name == name; });
  std::shared_ptr<Texture> painted = canvas ? canvas->paintTexture(0) : nullptr;
  if (it == canvases.end() || !painted || !canvas->labels(0)) return false;
  // Pixels and labels go back one to one over the whole texture, so the sizes must agree exactly.
  if (painted->width() != it->width || painted->height() != it->height) return false;
  const std::shared_ptr<Texture> pixels = Decode(it->png, it->width, it->height);
  if (!pixels || it->labels.size() != size_t(it->width) * size_t(it->height)) return false;
  return canvas->PutPixels({0, 0, it->width, it->height}, pixels->rawData(), it->labels.data(), 0);
}

std::string SavedJob::Folder() { return Device::persistentDataPath() + "/SavedJob"; }

bool SavedJob::Write(const SavedJob& job) {
  const std::string dir = Folder();
  if (!Files::CreateDirectory(dir)) return false;
  // A new number keeps these files apart from those the current job file names. With generation 4
  // stored, 5-0.png and so on are written, and a failure midway leaves 4 complete; the next try
  // uses 5 again.
  const int generation = CurrentGeneration(dir) + 1;
  std::string text = fmt::format("{} {}\ngeneration {}\nlevel {}\nplayer {}\nstep {}\n", kMagic, kVersion, generation, job.level,
                                 job.playerIndex, job.step);
  for (const auto& [name, value] : job.choices) text += fmt::format("choice {} {}\n", name, value);
  for (size_t i = 0; i < job.canvases.size(); ++i) {
    const SavedCanvas& c = job.canvases[i];
    const std::vector<uint8_t>& png = c.png;
    if (png.empty()) {
      Log::Error("The saved job's canvas {} could not be encoded; the earlier saved job stays.", c.name);
      return false;
    }
    if (!Files::WriteBytes(dir + "/" + PngName(generation, i), png) || !Files::WriteBytes(dir + "/" + LabelsName(generation, i), c.labels))
      return false;
    text += fmt::format("canvas {} {} {} {:016x} {:016x}\n", c.name, c.width, c.height, Fnv1a(png.data(), png.size()),
                        Fnv1a(c.labels.data(), c.labels.size()));
  }
  // The job file names this generation's files, so its rename is what replaces the earlier job.
  if (!Files::WriteText(dir + "/" + kJobFile, text)) return false;
  // The dash belongs to the prefix: 5- keeps 5-0.png but not 50-0.png. Older files go only after
  // the new job file is in place.
  const std::string mine = fmt::format("{}-", generation);
  for (const std::string& file : Files::ListFiles(dir))
    if (file != kJobFile && file.rfind(mine, 0) != 0) Files::DeleteFile(dir + "/" + file);
  return true;
}

std::optional<SavedJob> SavedJob::Read() {
  const std::string dir = Folder();
  if (!Files::Exists(dir + "/" + kJobFile)) {
    // Canvases without a job file are a write cut short before its commit.
    if (Files::Exists(dir)) Files::DeleteDirectory(dir);
    return std::nullopt;
  }
  Reader reader{dir};
  std::string error;
  auto text = Files::ReadText(dir + "/" + kJobFile, &error);
  std::optional<SavedJob> job = text ? reader.Read(*text) : reader.Fail(error);
  if (job) return job;
  Log::Warning("The saved job in {} cannot be continued ({}); it was discarded.", dir, reader.why);
  // Without this the same unusable job would be read and refused again next time.
  Discard();
  return std::nullopt;
}

void SavedJob::Discard() {
  const std::string dir = Folder();
  // Removes the whole folder, so nothing else should be stored in it.
  if (Files::Exists(dir)) Files::DeleteDirectory(dir);
}

}  // namespace sp
