/*
 * Sets up a catalogue test: a local server offers a small catalogue, a data folder is prepared,
 * and the game runs in a harness against both. Tests fill the server and the folder first, then
 * call Start, which creates the component and records its events in the fixture. Stop ends the
 * game, and PreferenceRows calls it before reading the saved database. The other file helpers work
 * directly on the data folder.
 */
#include "catalogue/catalogue_fixture.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
#include "platform/render/png_encoder.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"

namespace sp::test {

// All four channels get the value 180, so the image is one flat, partly transparent grey.
std::string SmallPng(int w, int h) {
  std::vector<uint8_t> rgba(size_t(w * h * 4), 180);
  auto png = PngEncoder::Encode(rgba.data(), w, h, true);
  return std::string(png.begin(), png.end());
}

// The entries differ on purpose: one with a video, one JPEG name without a video, one icon with a
// query, and the game's own entry.
std::string StandardCatalogue(int updated) {
  return "{\n  \"updated\": " + std::to_string(updated) +
         ",\n  \"moreGamesList\": [\n"
         "    {\"id\": \"com.test.alpha\", \"imgURL\": \"imgs/a.png\", \"videoURL\": \"videos/a.mp4\"},\n"
         "    {\"id\": \"com.test.beta\", \"imgURL\": \"imgs/b.jpg\"},\n"
         "    {\"id\": \"com.test.gamma\", \"imgURL\": \"imgs/c.png?v=2\", \"videoURL\": \"videos/c.mp4\"},\n"
         "    {\"id\": \"com.sprayshop.game\", \"imgURL\": \"imgs/game.png\", \"videoURL\": \"videos/game.mp4\"}\n"
         "  ]\n}\n";
}

void CatalogueTest::SetUp() {
  ASSERT_TRUE(server.ok());
  dataDir = outer / "data";
  std::filesystem::create_directories(dataDir);
}

void CatalogueTest::TearDown() { Stop(); }

void CatalogueTest::ServeStandard(int updated) {
  server.SetFile("/app/jsons/android.json", StandardCatalogue(updated));
  // c.png is registered without the query that the catalogue gives it. b.jpg gets PNG bytes too,
  // so its name and content disagree.
  for (const char* icon : {"/app/imgs/a.png", "/app/imgs/b.jpg", "/app/imgs/c.png", "/app/imgs/game.png"}) server.SetFile(icon, SmallPng());
  for (const char* video : {"/app/videos/a.mp4", "/app/videos/c.mp4", "/app/videos/game.mp4"}) server.SetFile(video, std::string(50000, 'v'));
}

// Call before Start: the values are written through a separate Preferences object, closed again
// before the game opens the same folder.
void CatalogueTest::Seed(const std::map<std::string, std::string>& strings, const std::map<std::string, int>& ints) {
  Preferences p;
  ASSERT_TRUE(p.Open(dataDir));
  for (auto& [k, v] : strings) p.SetString(k, v);
  for (auto& [k, v] : ints) p.SetInt(k, v);
  p.Close();
}

void CatalogueTest::WriteDataFile(const std::string& relative, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(dataDir + "/" + relative).parent_path());
  ASSERT_TRUE(Files::WriteText(dataDir + "/" + relative, bytes));
}

// A missing file and an empty one both give ""; DataFileExists tells them apart.
std::string CatalogueTest::ReadDataFile(const std::string& relative) const {
  return Files::ReadText(dataDir + "/" + relative).value_or("");
}

bool CatalogueTest::DataFileExists(const std::string& relative) const { return std::filesystem::exists(dataDir + "/" + relative); }

MoreGamesSever* CatalogueTest::Start(const std::string& nowIso, double stallSeconds, const std::string& base) {
  HarnessOptions o;
  o.scene = "Level0";
  o.dataDir = dataDir;
  o.now = Clock::ParseIso8601(nowIso);
  o.seed = 7;
  o.catalogueUrl = base.empty() ? server.base() + "/app/" : base;
  harness = std::make_unique<Harness>(o);
  EXPECT_TRUE(harness->started()) << harness->error();
  SceneObject* object = SceneObject::Create("MoreGamesSever");
  // Kept inactive while the stall time and both listeners are set, so they are in place before the
  // component becomes active and can raise events.
  object->SetActive(false);
  sever = object->AddComponent<MoreGamesSever>();
  sever->m_stallSeconds = stallSeconds;
  sever->loadAllImgsCompletedEvent.Add(this, [this] { ++allIconsEvents; });
  sever->loadVideoCompletedEvent.Add(this, [this](const std::string& path, const std::string& id) { videoEvents.emplace_back(path, id); });
  object->SetActive(true);
  return sever;
}

void CatalogueTest::Stop() {
  harness.reset();
  sever = nullptr;
}

std::map<std::string, std::string> CatalogueTest::PreferenceRows() {
  // The running game is shut down first, so `sever` is null afterwards and a test must call Start
  // again to go on.
  Stop();
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dataDir + "/preferences.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &st, nullptr);
    // `st` stays null when the query cannot be prepared, for instance without the table, and the
    // result is then empty.
    while (st && sqlite3_step(st) == SQLITE_ROW)
      rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

std::set<std::string> CatalogueTest::FilesUnderData() const {
  std::set<std::string> out;
  std::error_code ec;
  // With the error code, a missing data folder gives an empty set instead of an exception.
  for (auto& e : std::filesystem::recursive_directory_iterator(dataDir, ec))
    if (e.is_regular_file()) out.insert(std::filesystem::relative(e.path(), dataDir).string());
  return out;
}

}  // namespace sp::test
