// bake OUTPUT_DIR: writes every model, texture, sprite, sound and the sample catalogue of the game.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "bake_steps.h"
#include "job_list.h"
#include "output_dir.h"

int main(int argc, char** argv) {
  using namespace sp::bake;
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--preview")) {
    std::fprintf(stderr, "usage: bake OUTPUT_DIR [--preview]\n");
    return 2;
  }
  SetPreview(argc == 3);
  const auto start = std::chrono::steady_clock::now();
  try {
    OutputDir out(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (ec) {
      std::fprintf(stderr, "bake: cannot create the output folder %s: %s\n", argv[1], ec.message().c_str());
      return 1;
    }
    JobList jobs;
    // Longest jobs first, so the threads finish together.
    AddCatalogue(jobs, out);
    AddCharacters(jobs, out);
    AddBuyers(jobs, out);
    AddGoods(jobs, out);
    AddSounds(jobs, out);
    AddUiSprites(jobs, out);
    AddScreenSprites(jobs, out);
    AddDecals(jobs, out);
    AddBrushes(jobs, out);
    AddPalette(jobs, out);
    jobs.Run(std::max(2u, std::thread::hardware_concurrency()));

    // Files an earlier bake wrote that this one no longer makes are removed; nothing else is touched.
    const std::filesystem::path manifestPath = std::filesystem::path(argv[1]) / "manifest.json";
    nlohmann::json manifest = nlohmann::json::object();
    for (const auto& [path, size] : out.Written()) manifest[path] = size;
    if (std::ifstream old(manifestPath); old) {
      const nlohmann::json previous = nlohmann::json::parse(old, nullptr, false);
      if (previous.is_object())
        for (const auto& [path, size] : previous.items())
          if (!manifest.contains(path) && path.find("..") == std::string::npos)
            std::filesystem::remove(std::filesystem::path(argv[1]) / path, ec);
    }
    // Written last: its presence tells the build that the folder is complete.
    out.Write("manifest.json", manifest.dump(1) + "\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bake: failed: %s\n", e.what());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("bake: wrote %s in %.2f s\n", argv[1], seconds);
  return 0;
}
